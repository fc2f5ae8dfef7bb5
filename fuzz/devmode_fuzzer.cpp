// Job settings records handed in by applications: settling a caller's record against the
// defaults and converting between record versions, with arbitrary records, sizes and modes.
//
// The input is the caller's record, read up to the size its header declares (dmSize +
// dmDriverExtra; the whole input when it declares more); the bytes after it, when there are
// any, are a second caller's record that serves as destination and as the caller's format.
// Without them the destination is the driver's default record. Every buffer is exactly as
// large as its caller says, so the address sanitizer sees any access beyond it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_printer.h"
#include "fuzz_support.h"
#include "shared/devmode_conversion.h"
#include "shared/epd.h"
#include "shared/job_settings.h"

namespace {

const EpdInfo* gModel = nullptr;
DriverDevmode gDefaults;

size_t DeclaredSize(const uint8_t* data, size_t size) {
  if (size < DEVMODE_HEADER_SIZE) return size;
  WORD publicSize = 0;
  WORD privateSize = 0;
  std::memcpy(&publicSize, data + offsetof(DEVMODEW, dmSize), sizeof publicSize);
  std::memcpy(&privateSize, data + offsetof(DEVMODEW, dmDriverExtra), sizeof privateSize);
  const size_t declared = size_t{publicSize} + privateSize;
  return declared > 0 && declared <= size ? declared : size;
}

bool InList(const ListItem* head, LONG value) {
  for (const ListItem* item = head; item != nullptr; item = item->next) {
    if (item->Value == value) return true;
  }
  return false;
}

bool InRange(const EditRange& range, LONG value) {
  return value >= range.Min && value <= range.Max;
}

void Settle(qdfuzz::Buffer& caller) {
  DriverDevmode record = gDefaults;
  QD_FUZZ_CHECK(ValidateSetDEVMODE(&record, caller.as<DEVMODEW>(), caller.size(), gModel) == 1);
  // Whatever the caller sends, the result is a whole record of this driver whose public
  // settings are all ones the device description allows.
  const DEVMODEW& pub = record.dmPublic;
  QD_FUZZ_CHECK(pub.dmSize == DRIVER_PUBLIC_SIZE);
  QD_FUZZ_CHECK(pub.dmDriverExtra == DRIVER_PRIVATE_SIZE);
  QD_FUZZ_CHECK(IsPrivateDevmodeValid(&record.dmPrivate));
  QD_FUZZ_CHECK(pub.dmOrientation == DMORIENT_PORTRAIT || pub.dmOrientation == DMORIENT_LANDSCAPE);
  QD_FUZZ_CHECK(InList(gModel->PaperSizeList, pub.dmPaperSize));
  if (pub.dmPaperSize == DMPAPER_USER) {
    QD_FUZZ_CHECK(InRange(gModel->WidthMm, LONG{pub.dmPaperWidth} * 10));
    QD_FUZZ_CHECK(InRange(gModel->LengthMm, LONG{pub.dmPaperLength} * 10));
  }
  QD_FUZZ_CHECK(InRange(gModel->Copies, pub.dmCopies));
  QD_FUZZ_CHECK(InList(gModel->PrintSourceList, pub.dmDefaultSource));
  QD_FUZZ_CHECK(pub.dmColor == DMCOLOR_MONOCHROME || pub.dmColor == DMCOLOR_COLOR);
  QD_FUZZ_CHECK(pub.dmDuplex >= DMDUP_SIMPLEX && pub.dmDuplex <= DMDUP_HORIZONTAL);
  QD_FUZZ_CHECK(pub.dmScale == 100 && pub.dmTTOption == DMTT_BITMAP);
  // The colour mode agrees with dmColor: a preset mode (1..4) only in colour, the monochrome
  // mode (5) only in black, a custom mode by the base colour of its record.
  const BYTE mode = record.dmPrivate.ColorMode;
  const bool preset = mode >= 1 && mode <= 4;
  const bool monochromeBase = record.dmPrivate.CustomColor1.BaseColor == 5;
  if (pub.dmColor == DMCOLOR_COLOR) {
    QD_FUZZ_CHECK(mode != 5 && (preset || !monochromeBase));
  } else {
    QD_FUZZ_CHECK(mode == 5 || (!preset && monochromeBase));
  }
}

void Convert(qdfuzz::Buffer& source, const uint8_t* destinationBytes, size_t destinationSize) {
  qdfuzz::Buffer destination(destinationBytes, destinationSize);
  const LONG copied = ConvertDevmode(source.as<DEVMODEW>(), source.size(),
                                     destination.as<DEVMODEW>(), destination.size());
  QD_FUZZ_CHECK(copied <= static_cast<LONG>(destination.size()));
}

void ConvertOut(const uint8_t* sourceBytes, size_t sourceSize, qdfuzz::Buffer& caller,
                size_t destinationSize) {
  qdfuzz::Buffer source(sourceBytes, sourceSize);
  qdfuzz::Buffer destination(destinationSize);
  ConvertDevmodeOut(source.as<DEVMODEW>(), source.size(), caller.as<DEVMODEW>(), caller.size(),
                    destination.as<DEVMODEW>(), destination.size());
  ConvertDevmodeOut(source.as<DEVMODEW>(), source.size(), nullptr, 0, destination.as<DEVMODEW>(),
                    destination.size());
  // The caller's record as its own destination.
  qdfuzz::Buffer same(caller.data(), caller.size());
  ConvertDevmodeOut(source.as<DEVMODEW>(), source.size(), same.as<DEVMODEW>(), same.size(),
                    same.as<DEVMODEW>(), same.size());
}

void CommonConvert(qdfuzz::Buffer& source, const uint8_t* destinationBytes,
                   size_t destinationSize) {
  for (DWORD mode : {CDM_CONVERT, CDM_CONVERT351, CDM_DRIVER_DEFAULT, DWORD{0x10}}) {
    qdfuzz::Buffer destination(destinationBytes, destinationSize);
    DWORD size = destination.size();
    const LONG result =
        CommonDrvConvertDevmode(nullptr, source.as<DEVMODEW>(), source.size(),
                                destination.as<DEVMODEW>(), &size, mode, &psDriverVersions);
    if (result == 1) QD_FUZZ_CHECK(size <= destination.size());
    // Asked for the size only.
    size = 0;
    CommonDrvConvertDevmode(nullptr, source.as<DEVMODEW>(), source.size(), nullptr, &size, mode,
                            &psDriverVersions);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  gModel = qdfuzz::ParseShippedEpd(EPD_READ_ALL);
  QD_FUZZ_CHECK(SetDefaultDEVMODE(&gDefaults, gModel, 0) == 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t first = DeclaredSize(data, size);
  const uint8_t* second = data + first;
  size_t secondSize = size - first;
  const auto* defaults = reinterpret_cast<const uint8_t*>(&gDefaults);
  if (secondSize == 0) {
    second = defaults;
    secondSize = sizeof gDefaults;
  }

  qdfuzz::Buffer caller(data, first);
  Settle(caller);
  Convert(caller, second, secondSize);
  qdfuzz::Buffer defaultRecord(defaults, sizeof gDefaults);
  Convert(defaultRecord, data, first);
  ConvertOut(defaults, sizeof gDefaults, caller, secondSize);
  ConvertOut(data, first, caller, secondSize);
  CommonConvert(caller, second, secondSize);
  return 0;
}
