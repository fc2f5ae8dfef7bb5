/*
 * Stores a test printer, opens it by name, and builds device models and caller buffers for the
 * tests.
 */
#include "printer_fixture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "files.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"

namespace qdtest {

std::string TestPrinter::DriverDirectoryPath() { return DriverDirectory(); }

TestPrinter::TestPrinter(const std::string& driverDirectory) {
  // Storing must come before opening, which looks the printer up by name. home_ is a member, so
  // the temporary home is already set up here and outlives the ClosePrinter call in the
  // destructor.
  if (!platform::SavePrinter(
          {kName, "QD5293", driverDirectory, "QD5293.epd", "QD5293km.so", "RB3817ui.so"},
          nullptr)) {
    throw std::runtime_error("cannot store the test printer");
  }
  std::u16string name = platform::ToUtf16(kName);
  if (!OpenPrinterW(name.data(), &handle_, nullptr)) {
    throw std::runtime_error("cannot open the test printer");
  }
}

TestPrinter::~TestPrinter() { ClosePrinter(handle_); }

EpdPtr TestPrinter::Model() const {
  std::u16string name = platform::ToUtf16(kName);
  return EpdPtr(CreateEpdInfo(handle_, name.c_str(), EPD_READ_ALL));
}

std::vector<BYTE> CallerBytes(const DriverDevmode& record) {
  const size_t size = size_t{record.dmPublic.dmSize} + record.dmPublic.dmDriverExtra;
  std::vector<BYTE> bytes(size);
  // A declared size beyond the structure leaves zeros at the end; a smaller one cuts the record.
  std::memcpy(bytes.data(), &record, std::min(size, sizeof record));
  return bytes;
}

}  // namespace qdtest
