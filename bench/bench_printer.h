// A printer of the build's driver directory, with RB3817um.so as its spool-side module, in a
// temporary platform home that goes with it: what the benchmarks print on.
#pragma once

#include <string>

#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"

namespace qdbench {

class BenchPrinter {
 public:
  // Throws when the home, the printer or its model cannot be had.
  BenchPrinter();
  ~BenchPrinter();
  BenchPrinter(const BenchPrinter&) = delete;
  BenchPrinter& operator=(const BenchPrinter&) = delete;

  HANDLE handle() const { return printer_; }
  const std::string& home() const { return home_; }
  // The printer's default job settings.
  const DriverDevmode& defaults() const { return defaults_; }
  // The printer's model, read whole; null once let go.
  const EpdInfo* model() const { return model_; }

 private:
  std::string home_;
  HANDLE printer_ = nullptr;
  EpdInfo* model_ = nullptr;
  DriverDevmode defaults_{};
};

}  // namespace qdbench
