// The default job settings record and the settling of a caller's record against it.
#include "shared/job_settings.h"

#include <cstddef>
#include <cstring>

#include "platform/winspool.h"
#include "shared/devmode_conversion.h"
#include "shared/driver_services.h"
#include "shared/job_settings_values.h"
#include "shared/registration_files.h"

const DEVHTINFO DefDevHTInfo2 = {
    HT_FLAG_HAS_BLACK_DYE,
    HT_PATSIZE_6x6_M,
    0,
    {
        {6810, 3050, 0},      // red
        {2260, 6550, 0},      // green
        {1810, 500, 0},       // blue
        {2000, 2450, 0},      // cyan
        {5210, 2100, 0},      // magenta
        {4750, 5100, 0},      // yellow
        {3324, 3474, 10000},  // alignment white
        10000,
        10000,
        10000,  // red, green, blue gamma
        1422,
        952,  // magenta and yellow in the cyan dye
        787,
        495,  // cyan and yellow in the magenta dye
        324,
        248,  // cyan and magenta in the yellow dye
    },
};

namespace {

constexpr DWORD kDefaultFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH |
                                 DM_COPIES | DM_DEFAULTSOURCE | DM_COLOR | DM_DUPLEX;
// The low four bits sum to 0x000F, and copies 0x0100, source 0x0200, colour 0x0800 and duplex
// 0x1000 make up 0x1B00. Scale and TrueType option get fixed values and are not announced.
static_assert(kDefaultFields == 0x1B0F);

// Equal to the mode above by value only: this one is compared with BaseColor of a custom colour
// record, the other with ColorMode.
constexpr BYTE kMonochromeBaseColor = 5;

// An empty list accepts nothing, so the caller's value is then refused.
bool InList(const ListItem* head, LONG value) {
  for (const ListItem* item = head; item != nullptr; item = item->next) {
    if (item->Value == value) return true;
  }
  return false;
}

// Both ends belong to the range.
bool InRange(const EditRange& range, LONG value) {
  return value >= range.Min && value <= range.Max;
}

// dmPaperWidth and dmPaperLength are tenths of a millimetre; the model's ranges hundredths.
bool CustomSizeAccepted(const EpdInfo* model, SHORT width, SHORT length) {
  // A width of 2100 (210 mm) is compared as 21000. Without a model no custom size is accepted.
  return model != nullptr && InRange(model->WidthMm, LONG{width} * 10) &&
         InRange(model->LengthMm, LONG{length} * 10);
}

}  // namespace

BOOL SetDefaultDEVMODE(DriverDevmode* record, const EpdInfo* model, BOOL useStored) {
  if (record == nullptr || model == nullptr) return 0;
  if (useStored == 1 && GetPrinterInfoLevel2(model->hPrinter, record)) return 1;
  std::memset(record, 0, sizeof *record);

  DEVMODEW& pub = record->dmPublic;
  const DEVMODEW& modelPublic = model->DefaultDevmode.dmPublic;
  static_assert(sizeof pub.dmDeviceName == sizeof model->PrinterName);
  std::memcpy(pub.dmDeviceName, model->PrinterName, sizeof pub.dmDeviceName);
  pub.dmSpecVersion = DM_SPECVERSION_220;
  pub.dmDriverVersion = psDriverVersions.CurrentVersion;
  pub.dmSize = DRIVER_PUBLIC_SIZE;
  pub.dmDriverExtra = DRIVER_PRIVATE_SIZE;
  pub.dmFields = kDefaultFields;
  pub.dmOrientation = modelPublic.dmOrientation;
  pub.dmPaperSize = modelPublic.dmPaperSize;
  pub.dmPaperLength = modelPublic.dmPaperLength;
  pub.dmPaperWidth = modelPublic.dmPaperWidth;
  pub.dmScale = 100;
  pub.dmCopies = modelPublic.dmCopies;
  pub.dmDefaultSource = modelPublic.dmDefaultSource;
  pub.dmColor = modelPublic.dmColor;
  pub.dmDuplex = modelPublic.dmDuplex;
  pub.dmTTOption = DMTT_BITMAP;

  PrivateDevmode& p = record->dmPrivate;
  const PrivateDevmode& d = model->DefaultDevmode.dmPrivate;
  p.Signature = DEVMODE_SIGNATURE;
  p.PaperSize = d.PaperSize;
  p.PrintPaper = d.PrintPaper;
  p.Resolution = modelPublic.dmPrintQuality;  // where the model keeps the "Resolution" default
  p.PaperMedia = d.PaperMedia;
  p.SizeUnit = d.SizeUnit;
  p.CustomPaperWidthMm = d.CustomPaperWidthMm;
  p.CustomPaperLengthMm = d.CustomPaperLengthMm;
  p.CustomPaperWidthInch = d.CustomPaperWidthInch;
  p.CustomPaperLengthInch = d.CustomPaperLengthInch;
  p.Layout = d.Layout;
  p.Layout2Order = d.Layout2Order;
  p.Layout4Order = d.Layout4Order;
  p.LayoutFrame = d.LayoutFrame;
  p.Binding = d.Binding;
  p.BindingValue = d.BindingValue;
  p.ColorMode = d.ColorMode;
  p.CustomColorMode = UNREGISTERED_COLOR_NUMBER;
  p.ColorLevel = d.ColorLevel;
  p.BGUCR = d.BGUCR;
  constexpr size_t kFlagBytes =
      offsetof(PrivateDevmode, SpecialText) + sizeof(LONG) - offsetof(PrivateDevmode, Smoothing);
  static_assert(kFlagBytes == 6 * sizeof(LONG));
  std::memcpy(&p.Smoothing, &d.Smoothing, kFlagBytes);
  p.TagPaper = d.TagPaper;
  p.TagPaperSource = d.TagPaperSource;
  p.PaperChange = d.PaperChange;
  std::memcpy(p.PaperChangeMessage, d.PaperChangeMessage, sizeof p.PaperChangeMessage);
  p.UserInfomation = d.UserInfomation;
  std::memcpy(p.UserInfomationMessage, d.UserInfomationMessage, sizeof p.UserInfomationMessage);
  p.Fine = d.Fine;
  p.DuplexUnit = d.DuplexUnit;
  p.Compress = d.Compress;

  const WCHAR* stampFile = EpdModuleFileName(model, EpdModule::RegistStampModule);
  const WCHAR* colorFile = EpdModuleFileName(model, EpdModule::RegistColorModule);
  ReadWatermarkData(model->hPrinter, stampFile, &p.StampData, STAMP_READ_DEFAULT);
  p.StampBaseNumber = p.StampData.Number;
  ReadCustomColorData(model->hPrinter, colorFile, &p.CustomColor1, COLOR_READ_DEFAULT);
  p.CustomColor1.Number = DEFAULT_COLOR_ENTRY;
  ReadCustomColorData(model->hPrinter, colorFile, &p.CustomColor2, COLOR_READ_PRESET);
  ReadCustomColorData(model->hPrinter, colorFile, &p.CustomColor3, COLOR_READ_UNREGISTERED);
  // The unregistered record starts with the adjustments of the one in effect.
  constexpr size_t kAdjustmentBytes =
      sizeof(CustomColorData) - offsetof(CustomColorData, Lightness);
  static_assert(kAdjustmentBytes == 24);
  std::memcpy(&p.CustomColor3.Lightness, &p.CustomColor1.Lightness, kAdjustmentBytes);

  p.DevHTInfo = DefDevHTInfo2;
  p.SignatureEnd = DEVMODE_SIGNATURE;
  p.DuplexMemoryDisplay = 1;
  return 1;
}

// Checking both ends also catches a private part whose layout or length differs, since the second
// signature would then not be where it is expected.
BOOL IsPrivateDevmodeValid(const PrivateDevmode* record) {
  return record != nullptr && record->Signature == DEVMODE_SIGNATURE &&
         record->SignatureEnd == DEVMODE_SIGNATURE;
}

// Returns 1 only with a full stored record copied out; on failure a non-null record is left
// zeroed, not as it was.
BOOL GetPrinterInfoLevel2(HANDLE printer, DriverDevmode* record) {
  if (record == nullptr) return 0;
  std::memset(record, 0, sizeof *record);
  DWORD needed = 0;
  // This first call passes no buffer and serves only to learn the size; its result is ignored and
  // needed is judged instead.
  GetPrinterInformation(printer, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2W)) return 0;
  auto* buffer = static_cast<BYTE*>(AllocateGlobalMemory(needed));
  if (buffer == nullptr) return 0;
  BOOL taken = 0;
  if (GetPrinterInformation(printer, buffer, needed, &needed)) {
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer);
    const auto* stored = reinterpret_cast<const BYTE*>(info->pDevMode);
    // The stored record must lie inside the answer and be one of this driver.
    if (stored != nullptr && stored >= buffer + sizeof(PRINTER_INFO_2W) &&
        stored <= buffer + needed) {
      // Bytes from the stored record to the end of the answer: with needed 3000 and the record at
      // offset 1000, room is 2000. It must be checked before any field of the record is read.
      const DWORD room = static_cast<DWORD>(buffer + needed - stored);
      const auto* storedRecord = reinterpret_cast<const DriverDevmode*>(stored);
      if (room >= sizeof(DriverDevmode) && DevmodeFitsBuffer(&storedRecord->dmPublic, room) &&
          storedRecord->dmPublic.dmSize == DRIVER_PUBLIC_SIZE &&
          storedRecord->dmPublic.dmDriverExtra == DRIVER_PRIVATE_SIZE &&
          IsPrivateDevmodeValid(&storedRecord->dmPrivate)) {
        // Copied before the buffer is freed, as stored points into it.
        std::memcpy(record, stored, sizeof *record);
        taken = 1;
      }
    }
  }
  FreeGlobalMemory(buffer);
  return taken;
}

// The result points into the caller's buffer and lives no longer than that. Extra private bytes
// beyond this driver's size are tolerated here, whereas a stored record must match exactly. Null
// makes ValidatePrivateDEVMODE keep the current private part.
const PrivateDevmode* CallerPrivateDevmode(const DEVMODEW* caller, DWORD callerBytes) {
  if (!DevmodeFitsBuffer(caller, callerBytes) || caller->dmSize != DRIVER_PUBLIC_SIZE ||
      caller->dmDriverExtra < DRIVER_PRIVATE_SIZE) {
    return nullptr;
  }
  return reinterpret_cast<const PrivateDevmode*>(reinterpret_cast<const BYTE*>(caller) +
                                                 DRIVER_PUBLIC_SIZE);
}

void ValidatePublicDEVMODE(DEVMODEW* record, const DEVMODEW* caller, DWORD callerBytes,
                           const EpdInfo* model) {
  if (record == nullptr || !DevmodeFitsBuffer(caller, callerBytes)) return;
  const size_t callerSize = caller->dmSize;
  auto holds = [&](size_t offset, size_t size) { return offset + size <= callerSize; };
  const DWORD fields = holds(offsetof(DEVMODEW, dmFields), sizeof(DWORD)) ? caller->dmFields : 0;
#define ANNOUNCED(bit, field) \
  ((fields & (bit)) != 0 && holds(offsetof(DEVMODEW, field), sizeof(DEVMODEW::field)))
#define HELD(field) holds(offsetof(DEVMODEW, field), sizeof(DEVMODEW::field))

  if (ANNOUNCED(DM_ORIENTATION, dmOrientation) &&
      (caller->dmOrientation == DMORIENT_PORTRAIT || caller->dmOrientation == DMORIENT_LANDSCAPE)) {
    record->dmOrientation = caller->dmOrientation;
  }

  const bool width = ANNOUNCED(DM_PAPERWIDTH, dmPaperWidth);
  const bool length = ANNOUNCED(DM_PAPERLENGTH, dmPaperLength);
  if ((width || length) && record->dmPaperSize == DMPAPER_USER) {
    SHORT w = width ? caller->dmPaperWidth : record->dmPaperWidth;
    SHORT l = length ? caller->dmPaperLength : record->dmPaperLength;
    if (CustomSizeAccepted(model, w, l)) {
      record->dmPaperWidth = w;
      record->dmPaperLength = l;
    }
  }

  if (ANNOUNCED(DM_PAPERSIZE, dmPaperSize) && model != nullptr &&
      InList(model->PaperSizeList, caller->dmPaperSize)) {
    SHORT w = HELD(dmPaperWidth) ? caller->dmPaperWidth : record->dmPaperWidth;
    SHORT l = HELD(dmPaperLength) ? caller->dmPaperLength : record->dmPaperLength;
    // A custom size comes with its dimensions, which must pass the custom-size check.
    if (caller->dmPaperSize != DMPAPER_USER || CustomSizeAccepted(model, w, l)) {
      record->dmPaperSize = caller->dmPaperSize;
      record->dmPaperWidth = w;
      record->dmPaperLength = l;
    }
  }

  record->dmScale = 100;

  if (ANNOUNCED(DM_COPIES, dmCopies) && model != nullptr &&
      InRange(model->Copies, caller->dmCopies)) {
    record->dmCopies = caller->dmCopies;
  }
  if (ANNOUNCED(DM_DEFAULTSOURCE, dmDefaultSource) && model != nullptr &&
      InList(model->PrintSourceList, caller->dmDefaultSource)) {
    record->dmDefaultSource = caller->dmDefaultSource;
  }
  if (ANNOUNCED(DM_COLOR, dmColor) &&
      (caller->dmColor == DMCOLOR_MONOCHROME || caller->dmColor == DMCOLOR_COLOR)) {
    record->dmColor = caller->dmColor;
  }
  if (ANNOUNCED(DM_DUPLEX, dmDuplex) && caller->dmDuplex >= DMDUP_SIMPLEX &&
      caller->dmDuplex <= DMDUP_HORIZONTAL) {
    record->dmDuplex = caller->dmDuplex;
  }
#undef ANNOUNCED
#undef HELD

  record->dmYResolution = 0;
  record->dmTTOption = DMTT_BITMAP;
  record->dmCollate = 0;
  auto* bytes = reinterpret_cast<BYTE*>(record);
  std::memset(bytes + offsetof(DEVMODEW, dmFormName), 0,
              sizeof(DEVMODEW) - offsetof(DEVMODEW, dmFormName));
}

void ValidatePrivateDEVMODE(PrivateDevmode* record, const PrivateDevmode* caller) {
  if (record == nullptr || !IsPrivateDevmodeValid(caller)) return;
  // Allows the two records to overlap or be the same one.
  std::memmove(record, caller, sizeof *record);
}

namespace {

// Brings ColorMode in line with dmColor. Custom modes (other values) follow the base colour of
// the custom record in effect.
void ReconcileColorMode(DriverDevmode* record) {
  BYTE& mode = record->dmPrivate.ColorMode;
  const bool monochromeBase = record->dmPrivate.CustomColor1.BaseColor == kMonochromeBaseColor;
  const bool preset = IsColourPreset(mode);
  if (record->dmPublic.dmColor == DMCOLOR_COLOR) {
    if (mode == COLOR_MODE_MONOCHROME || (!preset && monochromeBase)) {
      mode = COLOR_MODE_FIRST_PRESET;
    }
  } else {
    if (preset || (mode != COLOR_MODE_MONOCHROME && !monochromeBase)) mode = COLOR_MODE_MONOCHROME;
  }
}

}  // namespace

BOOL ValidateSetDEVMODE(DriverDevmode* record, const DEVMODEW* caller, DWORD callerBytes,
                        const EpdInfo* model) {
  if (record == nullptr) return 0;
  // An unusable caller record is no failure: the record stays as it was and counts as settled.
  if (!DevmodeFitsBuffer(caller, callerBytes)) return 1;
  ValidatePublicDEVMODE(&record->dmPublic, caller, callerBytes, model);
  ValidatePrivateDEVMODE(&record->dmPrivate, CallerPrivateDevmode(caller, callerBytes));
  // Has to come last, since it compares dmColor from the public part with ColorMode and
  // CustomColor1 from the private part, and the two may come from different sources.
  ReconcileColorMode(record);
  return 1;
}
