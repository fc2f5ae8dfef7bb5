// The answers of DrvDeviceCapabilities, one function per capability index. Each answers from
// the job settings in force and the device description, and writes its items into output
// when one is given (sized by the count the same index answers without output).
#pragma once

#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"

using QueryFunction = DWORD (*)(const DriverDevmode* settings, const EpdInfo* model, void* output);

// The answer of an index that is not asked about.
inline constexpr DWORD CAPABILITY_NOT_ANSWERED = 0xFFFFFFFFu;

// The function of a capability index, or null for an index not in the table.
QueryFunction QueryFunctionOf(WORD index);

DWORD NumberPapers(const EpdInfo* model);
DWORD NumberBins(const EpdInfo* model);

DWORD QueryFields(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryPapers(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryPaperSize(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryMinExtent(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryMaxExtent(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryBins(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryDuplex(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QuerySize(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryExtra(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryVersion(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryDriver(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryBinNames(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryEnumResolutions(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryFileDependencies(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryTrueType(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryPaperNames(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryOrientation(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryCopies(const DriverDevmode* settings, const EpdInfo* model, void* output);
DWORD QueryBinAdjust(const DriverDevmode* settings, const EpdInfo* model, void* output);
