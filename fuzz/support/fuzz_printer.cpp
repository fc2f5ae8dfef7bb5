/*
 * Copies the EPD from the source tree into the process's temporary area and reads a model from the
 * copy, either through a printer handle kept for the whole process or straight from an opened text
 * file. SetUp must have run, since both ways build their paths from the temporary directory.
 */
#include "fuzz_printer.h"

#include <sys/stat.h>

#include "fuzz_support.h"
#include "platform/printer_store.h"
#include "shared/driver_services.h"

namespace qdfuzz {

const FuzzPrinter& TempPrinter() {
  // The lambda runs on the first call only. Later callers share the same handle and model, so none
  // of them may destroy the model.
  static const FuzzPrinter printer = [] {
    FuzzPrinter p;
    p.directory = TempPath("driver");
    mkdir(p.directory.c_str(), 0755);
    const std::string epd = ReadSourceFile("devicedata/QD5293.epd");
    WriteFile(p.File("QD5293.epd"), reinterpret_cast<const uint8_t*>(epd.data()), epd.size());
    p.handle = platform::OpenUnlistedPrinter(
        {"Fuzz Printer", "QD5293", p.directory, "QD5293.epd", "QD5293km.so", "RB3817ui.so"});
    QD_FUZZ_CHECK(p.handle != nullptr);
    const std::u16string name = Utf16("Fuzz Printer");
    p.model = CreateEpdInfo(p.handle, name.c_str(), EPD_READ_ALL);
    QD_FUZZ_CHECK(p.model != nullptr);
    return p;
  }();
  return printer;
}

EpdInfo* ParseShippedEpd(LONG sections) {
  const std::string epd = ReadSourceFile("devicedata/QD5293.epd");
  const std::string path = TempPath("shipped.epd");
  WriteFile(path, reinterpret_cast<const uint8_t*>(epd.data()), epd.size());
  const std::u16string widePath = Utf16(path);
  HANDLE file = OpenTextFile(widePath.c_str());
  QD_FUZZ_CHECK(file != nullptr);
  EpdInfo* model = FillEpdInfo(file, sections);
  CloseTextFile(file);
  QD_FUZZ_CHECK(model != nullptr);
  return model;
}

}  // namespace qdfuzz
