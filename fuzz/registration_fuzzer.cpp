// The registration-file readers of the user-mode flavour, as a printer reads them: the input
// is both the stamp file and the colour file beside the printer's data file (in a temporary
// driver directory, left read-only as the user interface may find them), read entry by entry
// and whole, and through the default job settings record built from them.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_printer.h"
#include "fuzz_support.h"
#include "shared/epd.h"
#include "shared/job_settings.h"
#include "shared/registration_files.h"

namespace {

HANDLE gPrinter = nullptr;
const EpdInfo* gModel = nullptr;
std::string gStampFile;
std::string gColorFile;

void WriteReadOnly(const std::string& path, const uint8_t* data, size_t size) {
  qdfuzz::WriteFile(path, data, size);
  chmod(path.c_str(), 0444);
}

// A part read from the file is the file's bytes when the file holds all of it, else zeros.
bool ReadAsFileHolds(qdfuzz::Buffer& part, size_t offset, const uint8_t* data, size_t size) {
  if (offset + part.size() <= size)
    return std::memcmp(part.data(), data + offset, part.size()) == 0;
  for (DWORD i = 0; i < part.size(); ++i) {
    if (part.data()[i] != 0) return false;
  }
  return true;
}

void ReadStamps(const uint8_t* data, size_t size) {
  const WCHAR* name = EpdModuleFileName(gModel, EpdModule::RegistStampModule);
  qdfuzz::Buffer entry(sizeof(StampInfo));
  QD_FUZZ_CHECK(ReadWatermarkData(gPrinter, name, entry.data(), STAMP_READ_DEFAULT) == 1);
  QD_FUZZ_CHECK(ReadAsFileHolds(entry, 0, data, size));
  qdfuzz::Buffer table(STAMP_FILE_SIZE);
  QD_FUZZ_CHECK(ReadWatermarkData(gPrinter, name, table.data(), STAMP_READ_ALL) == 1);
  QD_FUZZ_CHECK(ReadAsFileHolds(table, 0, data, size));
  QD_FUZZ_CHECK(ReadWatermarkData(gPrinter, name, entry.data(), 3) == 0);
}

void ReadColors(const uint8_t* data, size_t size) {
  const WCHAR* name = EpdModuleFileName(gModel, EpdModule::RegistColorModule);
  constexpr size_t kEntry = sizeof(CustomColorData);
  const struct {
    DWORD kind;
    size_t offset;
  } entries[] = {{COLOR_READ_DEFAULT, DEFAULT_COLOR_ENTRY * kEntry},
                 {COLOR_READ_PRESET, DEFAULT_COLOR_ENTRY * kEntry},
                 {COLOR_READ_UNREGISTERED, UNREGISTERED_COLOR_ENTRY * kEntry}};
  for (const auto& e : entries) {
    qdfuzz::Buffer entry(kEntry);
    QD_FUZZ_CHECK(ReadCustomColorData(gPrinter, name, entry.data(), e.kind) == 1);
    QD_FUZZ_CHECK(ReadAsFileHolds(entry, e.offset, data, size));
  }
  qdfuzz::Buffer table(COLOR_FILE_SIZE);
  QD_FUZZ_CHECK(ReadCustomColorData(gPrinter, name, table.data(), COLOR_READ_ALL) == 1);
  QD_FUZZ_CHECK(ReadAsFileHolds(table, 0, data, size));
  QD_FUZZ_CHECK(ReadCustomColorData(gPrinter, name, table.data(), 5) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  const qdfuzz::FuzzPrinter& printer = qdfuzz::TempPrinter();
  gPrinter = printer.handle;
  gModel = printer.model;
  gStampFile = printer.File("QD5293stamp.dat");
  gColorFile = printer.File("QD5293color.dat");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteReadOnly(gStampFile, data, size);
  WriteReadOnly(gColorFile, data, size);
  ReadStamps(data, size);
  ReadColors(data, size);
  DriverDevmode record;
  QD_FUZZ_CHECK(SetDefaultDEVMODE(&record, gModel, 1) == 1);
  QD_FUZZ_CHECK(IsPrivateDevmodeValid(&record.dmPrivate));
  QD_FUZZ_CHECK(record.dmPrivate.CustomColorMode == UNREGISTERED_COLOR_NUMBER);
  return 0;
}
