#include "module/device_capabilities.h"

#include <cstring>

#include "module/caller_records.h"
#include "module/entry_points.h"
#include "platform/kernel32.h"
#include "platform/printer_interface.h"
#include "shared/job_settings.h"

namespace {

// A paper extent as the platform's POINT: width, then length, in tenths of a millimetre.
struct Extent {
  LONG width;
  LONG length;
};
static_assert(sizeof(Extent) == 8);

DWORD CountItems(const ListItem* head) {
  DWORD n = 0;
  for (const ListItem* item = head; item != nullptr; item = item->next) ++n;
  return n;
}

void WriteCodes(const ListItem* head, void* output) {
  auto* codes = static_cast<WORD*>(output);
  for (const ListItem* item = head; item != nullptr; item = item->next) {
    *codes++ = static_cast<WORD>(item->Value);
  }
}

// Each item's label into a slot of slotUnits units, of which it fills the first half: a
// label that does not end there is cut one unit short of it and terminated.
void WriteNames(const ListItem* head, void* output, size_t slotUnits) {
  auto* slot = static_cast<WCHAR*>(output);
  const size_t units = slotUnits / 2;
  for (const ListItem* item = head; item != nullptr; item = item->next, slot += slotUnits) {
    size_t n = 0;
    for (; n + 1 < units && item->Label[n] != 0; ++n) slot[n] = item->Label[n];
    for (; n < units; ++n) slot[n] = 0;
  }
}

// The device's ranges are hundredths of a millimetre; the extents that the custom size check
// accepts are given in tenths: the smallest that is not below the minimum, the largest that is
// not above the maximum.
LONG TenthsAtLeast(LONG hundredths) {
  return hundredths > 0 ? (hundredths + 9) / 10 : hundredths / 10;
}
LONG TenthsAtMost(LONG hundredths) {
  return hundredths < 0 ? (hundredths - 9) / 10 : hundredths / 10;
}

constexpr QueryFunction kQueryTable[] = {
    QueryFields,            // DC_FIELDS
    QueryPapers,            // DC_PAPERS
    QueryPaperSize,         // DC_PAPERSIZE
    QueryMinExtent,         // DC_MINEXTENT
    QueryMaxExtent,         // DC_MAXEXTENT
    QueryBins,              // DC_BINS
    QueryDuplex,            // DC_DUPLEX
    QuerySize,              // DC_SIZE
    QueryExtra,             // DC_EXTRA
    QueryVersion,           // DC_VERSION
    QueryDriver,            // DC_DRIVER
    QueryBinNames,          // DC_BINNAMES
    QueryEnumResolutions,   // DC_ENUMRESOLUTIONS
    QueryFileDependencies,  // DC_FILEDEPENDENCIES
    QueryTrueType,          // DC_TRUETYPE
    QueryPaperNames,        // DC_PAPERNAMES
    QueryOrientation,       // DC_ORIENTATION
    QueryCopies,            // DC_COPIES
    QueryBinAdjust,         // DC_BINADJUST
    QueryBinAdjust,         // DC_EMF_COMPLIANT
    QueryBinAdjust,         // DC_DATATYPE_PRODUCED
    QueryEnumResolutions,   // DC_COLLATE
};
static_assert(sizeof kQueryTable / sizeof kQueryTable[0] == DC_COLLATE);

}  // namespace

QueryFunction QueryFunctionOf(WORD index) {
  if (index < DC_FIELDS || index > DC_COLLATE) return nullptr;
  return kQueryTable[index - DC_FIELDS];
}

DWORD NumberPapers(const EpdInfo* model) { return CountItems(model->PaperSizeList); }
DWORD NumberBins(const EpdInfo* model) { return CountItems(model->PrintSourceList); }

DWORD QueryFields(const DriverDevmode* settings, const EpdInfo*, void*) {
  return settings->dmPublic.dmFields;
}

DWORD QueryPapers(const DriverDevmode*, const EpdInfo* model, void* output) {
  if (output != nullptr) WriteCodes(model->PaperSizeList, output);
  return NumberPapers(model);
}

// One extent per paper that has one: the custom size is the settings' own; a standard size
// is its first physical paper; a size without one writes nothing (the next moves up).
DWORD QueryPaperSize(const DriverDevmode* settings, const EpdInfo* model, void* output) {
  if (output != nullptr) {
    auto* extent = static_cast<Extent*>(output);
    for (const ListItem* item = model->PaperSizeList; item != nullptr; item = item->next) {
      if (item->Value == DMPAPER_USER) {
        *extent++ = {settings->dmPublic.dmPaperWidth, settings->dmPublic.dmPaperLength};
      } else if (const PhysicalPaper* paper = GetPaperInfo(model, item->Value)) {
        *extent++ = {paper->Width, paper->Length};
      }
    }
  }
  return NumberPapers(model);
}

// The answer is the number of paper sizes; the extent is only written.
DWORD QueryMinExtent(const DriverDevmode*, const EpdInfo* model, void* output) {
  const DWORD papers = NumberPapers(model);
  if (output != nullptr && papers > 0) {
    *static_cast<Extent*>(output) = {TenthsAtLeast(model->WidthMm.Min),
                                     TenthsAtLeast(model->LengthMm.Min)};
  }
  return papers;
}

DWORD QueryMaxExtent(const DriverDevmode*, const EpdInfo* model, void* output) {
  const DWORD papers = NumberPapers(model);
  if (output != nullptr && papers > 0) {
    *static_cast<Extent*>(output) = {TenthsAtMost(model->WidthMm.Max),
                                     TenthsAtMost(model->LengthMm.Max)};
  }
  return papers;
}

DWORD QueryBins(const DriverDevmode*, const EpdInfo* model, void* output) {
  if (output != nullptr) WriteCodes(model->PrintSourceList, output);
  return NumberBins(model);
}

DWORD QueryDuplex(const DriverDevmode* settings, const EpdInfo*, void*) {
  return settings->dmPrivate.DuplexUnit == 1 ? 1 : 0;
}

DWORD QuerySize(const DriverDevmode*, const EpdInfo*, void*) { return DRIVER_PUBLIC_SIZE; }
DWORD QueryExtra(const DriverDevmode*, const EpdInfo*, void*) { return DRIVER_PRIVATE_SIZE; }

DWORD QueryVersion(const DriverDevmode* settings, const EpdInfo*, void*) {
  return settings->dmPublic.dmSpecVersion;
}

DWORD QueryDriver(const DriverDevmode* settings, const EpdInfo*, void*) {
  return settings->dmPublic.dmDriverVersion;
}

DWORD QueryBinNames(const DriverDevmode*, const EpdInfo* model, void* output) {
  if (output != nullptr) WriteNames(model->PrintSourceList, output, CCHBINNAME);
  return NumberBins(model);
}

DWORD QueryEnumResolutions(const DriverDevmode*, const EpdInfo*, void*) { return 0; }

DWORD QueryFileDependencies(const DriverDevmode*, const EpdInfo*, void*) {
  return CAPABILITY_NOT_ANSWERED;
}

DWORD QueryTrueType(const DriverDevmode*, const EpdInfo*, void*) { return DCTT_BITMAP; }

DWORD QueryPaperNames(const DriverDevmode*, const EpdInfo* model, void* output) {
  if (output != nullptr) WriteNames(model->PaperSizeList, output, CCHPAPERNAME);
  return NumberPapers(model);
}

// Landscape is portrait turned by 90 degrees.
DWORD QueryOrientation(const DriverDevmode*, const EpdInfo*, void*) { return 90; }

DWORD QueryCopies(const DriverDevmode*, const EpdInfo* model, void*) {
  return static_cast<DWORD>(model->Copies.Max);
}

DWORD QueryBinAdjust(const DriverDevmode*, const EpdInfo*, void*) {
  return CAPABILITY_NOT_ANSWERED;
}

DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD index, void* output,
                            DEVMODEW* devmode) {
  EpdInfo* model = CreateEpdInfo(printer, deviceName, EPD_READ_ALL);
  if (model == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return CAPABILITY_NOT_ANSWERED;
  }
  DriverDevmode settings{};
  SetDefaultDEVMODE(&settings, model, 1);
  ValidateSetDEVMODE(&settings, devmode, DeclaredDevmodeBytes(devmode), model);
  QueryFunction query = QueryFunctionOf(index);
  const DWORD answer = query != nullptr ? query(&settings, model, output) : CAPABILITY_NOT_ANSWERED;
  DestroyEpdInfo(model);
  return answer;
}
