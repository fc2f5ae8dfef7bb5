// The job settings in force: the default record built from the device description and the
// registration files (or the printer's stored record), and the settling of a record handed in
// by a caller, whose buffer size comes with it (see devmode_conversion.h for when a caller's
// record is refused).
//
// A custom paper size asked for by a caller (dmPaperWidth, dmPaperLength in tenths of a
// millimetre) is accepted only as a pair: the width × 10 must lie within the model's WidthMm
// range and the length × 10 within LengthMm (both ranges in hundredths of a millimetre,
// bounds included). A dimension the caller does not announce keeps the record's current
// value. A pair outside the ranges keeps the record's current size; when it came with the
// custom paper code 256, that code is not taken either.
#pragma once

#include "platform/halftone.h"
#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"

// The halftone description of the device, the default of the record's DevHTInfo.
extern const DEVHTINFO DefDevHTInfo2;

// Builds the default record. With useStored 1 the printer's stored record (model->hPrinter),
// when it has one, is the result as it is. Returns 1, or 0 without a record or model.
BOOL SetDefaultDEVMODE(DriverDevmode* record, const EpdInfo* model, BOOL useStored);

// Copies the printer's stored job settings into record: 1 when the printer has a stored
// record of this driver (220-byte public part, 1048-byte private part with valid
// signatures), else 0 with the record cleared. Kernel mode asks EngGetPrinter, user mode
// GetPrinterW, each first for the size.
BOOL GetPrinterInfoLevel2(HANDLE printer, DriverDevmode* record);

// Settles record (the defaults) against the caller's record of callerBytes bytes: the public
// settings, then the private part, then the colour mode. Without a caller's record, or with
// one that is refused, the record stays as it is. Returns 0 without a record to fill, else 1.
BOOL ValidateSetDEVMODE(DriverDevmode* record, const DEVMODEW* caller, DWORD callerBytes,
                        const EpdInfo* model);
// Takes each public setting the caller announces in dmFields and that passes its check, then
// resets the public fields the driver does not use. Fields beyond the caller's dmSize count as
// not announced; a refused caller's record changes nothing.
void ValidatePublicDEVMODE(DEVMODEW* record, const DEVMODEW* caller, DWORD callerBytes,
                           const EpdInfo* model);
// Takes over the whole private part when the caller's has both signatures; keeps record's
// otherwise (also without a caller's private part).
void ValidatePrivateDEVMODE(PrivateDevmode* record, const PrivateDevmode* caller);
// The driver's private part of a caller's record: present only in a record that fits its
// buffer, with dmSize 220 and dmDriverExtra of at least 1048; else null.
const PrivateDevmode* CallerPrivateDevmode(const DEVMODEW* caller, DWORD callerBytes);
// True when both signatures of the private part hold.
BOOL IsPrivateDevmodeValid(const PrivateDevmode* record);
