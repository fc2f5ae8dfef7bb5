/*
 * Builds up a printer in order: a temporary home, the open printer, its model, then the default
 * settings taken from that model. The destructor lets them go in reverse order, the home directory
 * last.
 */
#include "bench_printer.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/printer_store.h"
#include "platform/winspool.h"
#include "shared/job_settings.h"

namespace qdbench {

BenchPrinter::BenchPrinter() {
  char pattern[] = "/tmp/qd5293-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary home");
  home_ = pattern;
  setenv("QD5293_HOME", home_.c_str(), 1);
  platform::PrinterRecord record{"Bench Printer", "QD5293",      QD_BENCH_DRIVER_DIR,
                                 "QD5293.epd",    "QD5293km.so", "RB3817ui.so"};
  const std::u16string module = u"RB3817um.so";
  const auto* bytes = reinterpret_cast<const BYTE*>(module.c_str());
  // The value keeps its terminating zero: 11 characters and the zero make 24 bytes.
  record.data["SPLUserModePrinterDriver"] = {
      REG_SZ, std::vector<BYTE>(bytes, bytes + (module.size() + 1) * sizeof(char16_t))};
  printer_ = platform::OpenUnlistedPrinter(record);
  // The destructor does not run when the constructor throws, so each failure from here on undoes
  // the earlier steps itself.
  if (printer_ == nullptr) {
    std::filesystem::remove_all(home_);
    throw std::runtime_error("cannot open the printer");
  }
  model_ = CreateEpdInfo(printer_, u"Bench Printer", EPD_READ_ALL);
  if (model_ == nullptr || !SetDefaultDEVMODE(&defaults_, model_, FALSE)) {
    if (model_ != nullptr) DestroyEpdInfo(model_);
    ClosePrinter(printer_);
    std::filesystem::remove_all(home_);
    throw std::runtime_error("no default settings");
  }
}

BenchPrinter::~BenchPrinter() {
  DestroyEpdInfo(model_);
  ClosePrinter(printer_);
  std::filesystem::remove_all(home_);
}

}  // namespace qdbench
