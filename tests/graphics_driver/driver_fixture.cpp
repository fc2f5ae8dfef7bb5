/*
 * Stores a printer whose driver directory is the build's own or a temporary altered one, opens it,
 * and prints documents through it into memory. A setup value says how the directory differs; the
 * printer object then supplies the handle and default settings for a print run. The run opens a
 * document, passes its pages on in order and collects the bytes in an output object that hands
 * them over only on finish. Two text helpers edit paper lines of the EPD and suit the setup's edit
 * function.
 */
#include "driver_fixture.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "files.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "shared/epd.h"
#include "shared/job_settings.h"

namespace qdtest {

namespace fs = std::filesystem;

DriverSetup EditedEpd(std::function<std::string(std::string)> edit) {
  DriverSetup setup;
  setup.editEpd = std::move(edit);
  return setup;
}

DriverSetup Without(std::vector<std::string> files) {
  DriverSetup setup;
  setup.without = std::move(files);
  return setup;
}

DriverSetup WithTestSpoolModule() {
  DriverSetup setup;
  setup.testSpoolModule = true;
  return setup;
}

DriverPrinter::DriverPrinter(const DriverSetup& setup) {
  const std::string build = DriverDirectory();
  driverDirectory_ = build;
  // With an empty setup the printer runs straight on the build's directory and nothing is created.
  const bool copy = setup.editEpd || !setup.without.empty() || setup.testSpoolModule;
  if (copy) {
    driverDirectory_ = dir_.File("driver");
    fs::create_directory(driverDirectory_);
    for (const auto& entry : fs::directory_iterator(build)) {
      const std::string name = entry.path().filename().string();
      if (std::find(setup.without.begin(), setup.without.end(), name) != setup.without.end()) {
        continue;
      }
      if (name == "QD5293.epd" && setup.editEpd) {
        WriteFileBytes(driverDirectory_ + "/" + name,
                       setup.editEpd(ReadFileBytes(entry.path().string())));
      } else {
        // Links leave the build's files untouched. The edited EPD is written as a new file
        // instead, because writing through a link would change the build's own.
        fs::create_symlink(entry.path(), driverDirectory_ + "/" + name);
      }
    }
    if (setup.testSpoolModule) {
      fs::copy_file(std::string(QD_TEST_MODULE_DIR) + "/test_spool_module.so",
                    driverDirectory_ + "/test_spool_module.so");
    }
  }
  platform::PrinterRecord record{"Driver Printer", "QD5293",      driverDirectory_,
                                 "QD5293.epd",     "QD5293km.so", "RB3817ui.so"};
  if (setup.testSpoolModule) {
    std::u16string module = u"test_spool_module.so";
    const auto* bytes = reinterpret_cast<const BYTE*>(module.c_str());
    // The string value includes its terminating null: 20 characters plus one, at two bytes each,
    // give 42 bytes.
    record.data["SPLUserModePrinterDriver"] = {
        REG_SZ, std::vector<BYTE>(bytes, bytes + (module.size() + 1) * 2)};
  }
  // The record must be stored before it can be opened by name. If either step throws, the
  // destructor does not run, but no handle is open yet.
  if (!platform::SavePrinter(record, nullptr)) throw std::runtime_error("cannot store printer");
  std::u16string name = platform::ToUtf16(record.name);
  if (!OpenPrinterW(name.data(), &handle_, nullptr)) {
    throw std::runtime_error("cannot open the printer");
  }
}

DriverPrinter::~DriverPrinter() { ClosePrinter(handle_); }

// The name must match the one the constructor stored. The model is needed only while the defaults
// are filled in.
DriverDevmode DriverPrinter::Settings() const {
  std::u16string name = u"Driver Printer";
  EpdInfo* model = CreateEpdInfo(handle_, name.c_str(), EPD_READ_ALL);
  DriverDevmode record{};
  SetDefaultDEVMODE(&record, model, TRUE);
  DestroyEpdInfo(model);
  return record;
}

namespace {

// Lines count only once the "Physical:" heading has been seen; from there to the end of the text,
// each PaperSize line with this id is replaced, or dropped when numbers is null.
std::string EditPhysicalLine(const std::string& epd, int id, const std::string* numbers) {
  std::istringstream in(epd);
  std::string out;
  std::string line;
  bool physical = false;
  bool found = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string keyword;
    int value = 0;
    words >> keyword;
    if (keyword == "Physical:") physical = true;
    if (physical && keyword == "PaperSize" && (words >> value) && value == id) {
      found = true;
      if (numbers == nullptr) continue;
      // getline keeps the carriage return, so a rebuilt line brings its own and ends in CR LF.
      line = "    PaperSize " + std::to_string(id) + " " + *numbers + "\r";
    }
    out += line + "\n";
  }
  // Without this a test could go on with unedited text.
  if (!found) throw std::runtime_error("the EPD has no Physical line for " + std::to_string(id));
  return out;
}

}  // namespace

std::string ReplacePhysicalPaper(const std::string& epd, int id, const std::string& numbers) {
  return EditPhysicalLine(epd, id, &numbers);
}

std::string RemovePhysicalPaper(const std::string& epd, int id) {
  return EditPhysicalLine(epd, id, nullptr);
}

namespace {

// The job's output, kept in memory.
class MemoryOutput : public platform::JobOutput {
 public:
  explicit MemoryOutput(std::vector<BYTE>* bytes) : bytes_(bytes) {}
  bool Write(const void* data, size_t count) override {
    const auto* p = static_cast<const BYTE*>(data);
    pending_.insert(pending_.end(), p, p + count);
    return true;
  }
  // Bytes reach the caller's vector only here, so a discarded job leaves it as it was.
  bool Finish(std::string*) override {
    *bytes_ = std::move(pending_);
    return true;
  }
  void Discard() override { pending_.clear(); }
  std::string LastError() const override { return {}; }

 private:
  std::vector<BYTE>* bytes_;
  std::vector<BYTE> pending_;
};

}  // namespace

Printed PrintDocument(const DriverPrinter& printer, const DriverDevmode& settings,
                      const std::vector<PageDrawing>& pages, const std::u16string& name) {
  // Declared before the document, so the vector that the output object points to outlives it.
  Printed result;
  auto document =
      platform::DocumentDriver::Open(printer.handle(), BytesOf(settings), &result.error);
  if (document == nullptr) return result;
  if (!document->StartDocument(name, std::make_unique<MemoryOutput>(&result.output), {},
                               &result.error)) {
    return result;
  }
  for (const PageDrawing& page : pages) {
    // The first failure ends the run with ok still false.
    if (!document->StartPage(&result.error) || !document->EndPage(page, &result.error)) {
      return result;
    }
  }
  result.ok = document->EndDocument(&result.error);
  return result;
}

}  // namespace qdtest
