/*
 * Builds paper and stamp records for the watermark tests and copies the rendered page bitmap out
 * for checking. The fixture's job context is the shared state: the constructor loads the printer's
 * defaults and switches the stamp on, SetPaper and SetStamp fill in the rest, and ReadPage needs a
 * bitmap already rendered into it.
 */
#include "watermark_test_support.h"

#include <bit>
#include <cstring>

#include "bands/band_image.h"
#include "platform/text.h"
#include "platform/wingdi.h"
#include "stamp/watermark.h"

namespace qdtest {

PaperInfo StampPaper(LONG width, LONG length, LONG bandHeight, SHORT printMode) {
  PaperInfo paper{};
  paper.PrintMode = printMode;
  paper.Orientation = 1;
  paper.Scaling = 10000;
  paper.Resolution = 300;
  paper.ImageWidthPixels = width;
  paper.ImageLengthPixels = length;
  paper.PageWidthPixels = width;
  paper.PageLengthPixels = length;
  paper.SurfaceWidth = width;
  paper.BandHeight = bandHeight;
  return paper;
}

StampInfo PlainStamp(const std::u16string& text, LONG fontSize, SHORT angle, BYTE position) {
  StampInfo stamp{};
  platform::CopyWide(stamp.Text, 64, text);
  platform::CopyWide(stamp.FaceName, 64, u"DejaVu Sans");
  stamp.FontSize = fontSize;
  stamp.Density = 15;
  stamp.Angle = angle;
  stamp.Position = position;
  return stamp;
}

size_t PageBits::InkCount() const {
  size_t count = 0;
  for (BYTE b : bits_) count += static_cast<size_t>(std::popcount(b));
  return count;
}

StampTest::StampTest() {
  context->settings = printer.DefaultSettings();
  context->settings.dmPrivate.Stamp = 1;
}

// The body runs before the members are destroyed, so the context is still alive when its watermark
// is released.
StampTest::~StampTest() { DestoryWatermark(context.get()); }

void StampTest::SetPaper(const PaperInfo& paper) {
  context->paper = paper;
  context->padPixels = PadToMultipleOf8(paper.SurfaceWidth);
  context->padLines = PadToMultipleOf8(paper.BandHeight);
}

PageBits StampTest::ReadPage() {
  const WatermarkState& w = context->watermark;
  BITMAPINFOHEADER header;
  std::memcpy(&header, w.bitmapInfo, sizeof header);
  // One bit a pixel. GetDIBits pads rows to 4 bytes, so this matches only when biWidth is a
  // multiple of 32: 64 pixels give 8 bytes.
  const DWORD rowBytes = static_cast<DWORD>(header.biWidth) / 8;
  // A top-down DIB has a negative height, so -3300 means 3300 rows.
  const LONG rows = -header.biHeight;
  std::vector<BYTE> bits(static_cast<size_t>(rowBytes) * static_cast<size_t>(rows));
  // A copy of the header, so that the read leaves the watermark's own alone.
  BYTE info[sizeof w.bitmapInfo];
  std::memcpy(info, w.bitmapInfo, sizeof info);
  int read = GetDIBits(static_cast<HDC>(w.memoryDC), static_cast<HBITMAP>(w.pageBitmap), 0,
                       static_cast<UINT>(rows), bits.data(), reinterpret_cast<BITMAPINFO*>(info),
                       DIB_RGB_COLORS);
  EXPECT_EQ(read, rows);
  return PageBits(std::move(bits), rowBytes, rows);
}

}  // namespace qdtest
