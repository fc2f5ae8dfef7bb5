// A job context with a rendered stamp, on a stored printer in a temporary platform home, for
// testing the stamp's rendering and merging without the rest of the processor.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hooks/spl_context.h"
#include "spool_hooks_support.h"
#include "temp_home.h"

namespace qdtest {

// A page image of width x length pixels at 300 dpi and 100 %, its lines as wide as the image,
// in bands of bandHeight lines.
PaperInfo StampPaper(LONG width, LONG length, LONG bandHeight, SHORT printMode = 0);

// A stamp of DejaVu Sans, solid (Density 15), black, regular.
StampInfo PlainStamp(const std::u16string& text, LONG fontSize, SHORT angle, BYTE position);

// The page bitmap as the watermark holds it: rows top first, 1 = stamp.
class PageBits {
 public:
  PageBits(std::vector<BYTE> bits, DWORD rowBytes, LONG rows)
      : bits_(std::move(bits)), rowBytes_(rowBytes), rows_(rows) {}
  bool At(LONG x, LONG y) const {
    return (bits_[static_cast<size_t>(y) * rowBytes_ + static_cast<size_t>(x / 8)] >> (7 - x % 8)) &
           1;
  }
  LONG Width() const { return static_cast<LONG>(rowBytes_ * 8); }
  LONG Rows() const { return rows_; }
  DWORD RowBytes() const { return rowBytes_; }
  const BYTE* Row(LONG y) const { return bits_.data() + static_cast<size_t>(y) * rowBytes_; }
  size_t InkCount() const;

 private:
  std::vector<BYTE> bits_;
  DWORD rowBytes_;
  LONG rows_;
};

// A stored printer, its settings carrying a stamp, and a zero-filled job context on them.
class StampTest : public ::testing::Test {
 protected:
  StampTest();
  ~StampTest() override;

  // The paper record as SavePaperInfo takes it (padPixels from the surface width).
  void SetPaper(const PaperInfo& paper);
  void SetStamp(const StampInfo& stamp) { context->settings.dmPrivate.StampData = stamp; }
  StampInfo& Stamp() { return context->settings.dmPrivate.StampData; }
  // The whole page bitmap of the rendered stamp, read through the platform's GDI.
  PageBits ReadPage();

  TempHome home;
  StoredPrinter printer{"Stamp Printer", "", ""};
  std::unique_ptr<SplContext> context = std::make_unique<SplContext>();
};

}  // namespace qdtest
