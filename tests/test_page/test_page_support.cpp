/*
 * Prints pages inside the test process and hands back the job's bytes, so that tests need no
 * output file. The constructor stores a printer record and opens it, and the later calls use that
 * handle. Settings turns a print mode into a devmode, Print runs a document with it, and a
 * MemoryOutput moves the data into the result when the job finishes. A failed job comes back with
 * ok false and the error text instead of an exception.
 */
#include "test_page_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "epd_test_support.h"
#include "files.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "shared/epd.h"
#include "shared/job_settings.h"
#include "test_page/test_page.h"

namespace testpage {

namespace {

constexpr const char* kPrinter = "Test Page Printer";

// The job's data kept in memory; they appear when the job finishes.
class MemoryOutput : public platform::JobOutput {
 public:
  // The vector is not owned and must outlive this object, because Finish writes through the
  // pointer.
  explicit MemoryOutput(std::vector<BYTE>* bytes) : bytes_(bytes) {}
  bool Write(const void* data, size_t count) override {
    const auto* p = static_cast<const BYTE*>(data);
    pending_.insert(pending_.end(), p, p + count);
    return true;
  }
  // Until this runs the target stays untouched, so a job that stops early leaves Printed::bytes
  // empty.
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

const std::vector<ModeCase>& AllModes() {
  // In the colour rows the odd modes have SpecialText 0, which is the set HasBlackTextPlane
  // accepts.
  static const std::vector<ModeCase> modes = {
      {0, 2, -2, 1}, {1, 2, -2, 0}, {2, 2, -1, 1},  {3, 2, -1, 0},  {4, 2, -4, 1},
      {5, 2, -4, 0}, {8, 1, -2, 0}, {12, 1, -4, 0}, {26, 1, -1, 0},
  };
  return modes;
}

// The mode number occurs once in AllModes, which keeps the test names unique as gtest demands.
std::string ModeName(const testing::TestParamInfo<ModeCase>& info) {
  return "Mode" + std::to_string(info.param.mode);
}

bool HasBlackTextPlane(SHORT mode) { return mode == 1 || mode == 3 || mode == 5; }
bool IsGreyMode(SHORT mode) { return mode == 12 || mode == 26; }
bool IsMonoMode(SHORT mode) { return mode == 8 || mode == 10; }

DriverSetPrinter::DriverSetPrinter() {
  platform::PrinterRecord record{kPrinter,     "QD5293",      qdtest::DriverDirectory(),
                                 "QD5293.epd", "QD5293km.so", "RB3817ui.so"};
  const std::u16string module = platform::ToUtf16("RB3817um.so");
  const auto* bytes = reinterpret_cast<const BYTE*>(module.c_str());
  // The size counts the terminating null and two bytes per UTF-16 unit: 11 characters give 24
  // bytes.
  record.data["SPLUserModePrinterDriver"] = {
      REG_SZ, std::vector<BYTE>(bytes, bytes + (module.size() + 1) * 2)};
  if (!platform::SavePrinter(record, nullptr)) throw std::runtime_error("cannot store the printer");
  std::u16string name = platform::ToUtf16(kPrinter);
  if (!OpenPrinterW(name.data(), &handle_, nullptr))
    throw std::runtime_error("cannot open the printer");
}

DriverSetPrinter::~DriverSetPrinter() { ClosePrinter(handle_); }

DriverDevmode DriverSetPrinter::Settings(const ModeCase& mode) const {
  std::u16string name = platform::ToUtf16(kPrinter);
  qdtest::EpdPtr model(CreateEpdInfo(handle_, name.c_str(), EPD_READ_ALL));
  DriverDevmode record{};
  SetDefaultDEVMODE(&record, model.get(), TRUE);
  // The mode's fields go in after the defaults, which would otherwise overwrite them.
  record.dmPublic.dmColor = mode.color;
  record.dmPrivate.Resolution = mode.resolution;
  record.dmPrivate.SpecialText = mode.specialText;
  return record;
}

Printed DriverSetPrinter::Print(const DriverDevmode& settings, bool rawSpool, int pages,
                                const PageDrawing& draw) {
  Printed out;
  auto document = platform::PrintDocument::Open(
      handle_, {reinterpret_cast<const BYTE*>(&settings), sizeof settings}, &out.error);
  if (document == nullptr) return out;
  // Read before the job starts, so the page size is known even if StartDocument fails.
  out.page = document->pageSize();
  out.dpi = document->dpiY();
  platform::JobOptions options;
  options.bypassSpoolModule = rawSpool;
  if (!document->StartDocument("test page", std::make_unique<MemoryOutput>(&out.bytes), options,
                               &out.error)) {
    return out;
  }
  for (int page = 0; page < pages; ++page) {
    if (!document->StartPage(&out.error)) return out;
    if (!draw(*document, page, &out.error)) {
      // The return skips EndDocument, so ok stays false and the error text set by draw is kept.
      document->Abort();
      return out;
    }
    if (!document->EndPage(&out.error)) return out;
  }
  out.ok = document->EndDocument(&out.error);
  return out;
}

Printed DriverSetPrinter::PrintTestPage(const DriverDevmode& settings, bool rawSpool) {
  return Print(settings, rawSpool, test_page::kPageCount, test_page::DrawTestPage);
}

}  // namespace testpage
