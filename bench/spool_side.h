// The spool side as the benchmarks drive it: a printer of the build's driver directory whose
// jobs go through RB3817um.so, in a temporary platform home, and a page of 24-bit band lines
// (blue-green-red, rows `stride` bytes apart) written as the graphics driver writes it: the
// record stream through EngWritePrinter, line by line, into a job output that only counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "bench_printer.h"
#include "platform/types.h"
#include "shared/devmode.h"

namespace qdbench {

struct ColourPage {
  const uint8_t* bytes = nullptr;
  size_t stride = 0;
  LONG width = 0;
  LONG length = 0;
};

class SpoolSide {
 public:
  SpoolSide();
  ~SpoolSide();
  SpoolSide(const SpoolSide&) = delete;
  SpoolSide& operator=(const SpoolSide&) = delete;

  // Prints the pages as one document at 600 dpi in print mode 4, bands of 136 lines; returns
  // the printer data's size. Throws when the job fails.
  // The pages are asked for one after the other, each when the last has been written.
  size_t PrintDocument(size_t pages, const std::function<ColourPage(size_t)>& page);
  size_t PrintPage(const ColourPage& page) {
    return PrintDocument(1, [&page](size_t) { return page; });
  }

  // The job settings of the document (the printer's defaults on A4).
  DriverDevmode settings{};

 private:
  BenchPrinter printer_;
  HMODULE module_ = nullptr;
};

// Made on first use, kept for the process.
SpoolSide& Spooler();

}  // namespace qdbench
