// Versions of the job settings record and the conversions between them.
//
// A record from outside (an application's, a caller's destination buffer) is always given
// together with the number of bytes its buffer holds. A record is read only up to the size it
// declares (dmSize + dmDriverExtra), and a record is refused when its buffer is shorter than
// that, or than the header that declares it (DEVMODE_HEADER_SIZE bytes), or when its dmSize
// is shorter than that header.
#pragma once

#include "platform/devmode.h"
#include "platform/types.h"
#include "shared/devmode.h"

// The driver's versions: current driver version and private size, earlier driver version and
// private size.
struct DriverVersionTable {
  WORD CurrentVersion;
  WORD CurrentPrivateSize;
  WORD EarlierVersion;
  WORD EarlierPrivateSize;
};
static_assert(sizeof(DriverVersionTable) == 8);

extern const DriverVersionTable psDriverVersions;

// dmSpecVersion of a public part by its size.
inline constexpr WORD DM_SPECVERSION_188 = 0x0320;
inline constexpr WORD DM_SPECVERSION_212 = 0x0400;
inline constexpr WORD DM_SPECVERSION_220 = 0x0401;
inline constexpr WORD EARLIER_PUBLIC_SIZE = 188;

// True when the record's buffer of bytes bytes holds the whole record it declares.
BOOL DevmodeFitsBuffer(const DEVMODEW* record, DWORD bytes);

// The dmSpecVersion of a record from the size of its public part: 188 → 0x0320, 212 → 0x0400,
// 220 → 0x0401, other sizes the record's own dmSpecVersion; 0 without a record. Reads the
// header only.
WORD CheckDevmodeVersion(const DEVMODEW* record);

// Copies the smaller public part and the smaller private part of source into destination,
// which keeps its own size and version fields (its dmSpecVersion becomes the version of its
// size). Returns the bytes copied, or -1 when either record is refused or has no version.
LONG ConvertDevmode(const DEVMODEW* source, DWORD sourceBytes, DEVMODEW* destination,
                    DWORD destinationBytes);

// Writes source into destination in the format of the caller's record (the smaller public
// and private sizes, with the versions that go with them); without a caller's record, copies
// source whole. Fails (last error ERROR_INVALID_PARAMETER, or ERROR_INSUFFICIENT_BUFFER when
// the destination cannot hold the result) when a record is refused.
BOOL ConvertDevmodeOut(const DEVMODEW* source, DWORD sourceBytes, const DEVMODEW* caller,
                       DWORD callerBytes, DEVMODEW* destination, DWORD destinationBytes);

// The conversion entry of the printer interface, by CDM_... mode. *size is the destination
// buffer's size on entry and the size written (or needed) on return. Returns 0 on failure
// (last error set), 1 when done, 2 when the caller must write the driver's default record
// (CDM_DRIVER_DEFAULT) and for modes it does not know, which write nothing.
LONG CommonDrvConvertDevmode(LPCWSTR printerName, const DEVMODEW* source, DWORD sourceBytes,
                             DEVMODEW* destination, LPDWORD size, DWORD mode,
                             const DriverVersionTable* versions);
