// Rendering the stamp into the page bitmap through the platform's GDI: the bitmap, where the
// turned text lands, clipping to the page image, the font settings, and the contexts that
// cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/diagnostics.h"
#include "platform/text.h"
#include "platform/wingdi.h"
#include "stamp/watermark.h"
#include "stamp/watermark_placement.h"
#include "watermark_test_support.h"

namespace {
namespace watermark_rendering_test {

constexpr LONG kWidth = 1201;  // 7 pixels of padding to whole bytes
constexpr LONG kLength = 1600;
constexpr LONG kBand = 128;
constexpr LONG kCell = 300;  // 72 points at 300 dpi

// The stamp's text box as the platform measures it for the font the stamp asks for.
struct TextBox {
  SIZE extent;
  LONG descent;
};

TextBox MeasureStamp(const StampInfo& stamp, int height) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontW(height, 0, stamp.Angle * 10, 0, stamp.Bold == 1 ? FW_BOLD : FW_NORMAL,
                           stamp.Italic == 1, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, 0,
                           stamp.FaceName);
  HGDIOBJ old = SelectObject(dc, font);
  TextBox box{};
  GetTextExtentPoint32W(dc, stamp.Text, static_cast<int>(platform::WideLength(stamp.Text)),
                        &box.extent);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  box.descent = metrics.tmDescent;
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return box;
}

// Ink positions in the text box's own frame: along the baseline from the box's middle, and up
// from its bottom edge.
struct Frame {
  double minAlong = 1e9, maxAlong = -1e9, minUp = 1e9, maxUp = -1e9;
  double sumAlong = 0;
  size_t count = 0;
};

class StampRendering : public qdtest::StampTest {
 protected:
  StampRendering() { SetPaper(qdtest::StampPaper(kWidth, kLength, kBand)); }

  Frame InkFrame(const qdtest::PageBits& page, POINT reference, double angle) {
    const double radians = angle * M_PI / 180.0;
    const double ex = std::cos(radians), ey = -std::sin(radians);   // along, device y down
    const double ux = -std::sin(radians), uy = -std::cos(radians);  // up
    Frame frame;
    for (LONG y = 0; y < page.Rows(); ++y) {
      for (LONG x = 0; x < page.Width(); ++x) {
        if (!page.At(x, y)) continue;
        const double dx = x + 0.5 - reference.x, dy = y + 0.5 - reference.y;
        const double along = dx * ex + dy * ey, up = dx * ux + dy * uy;
        frame.minAlong = std::min(frame.minAlong, along);
        frame.maxAlong = std::max(frame.maxAlong, along);
        frame.minUp = std::min(frame.minUp, up);
        frame.maxUp = std::max(frame.maxUp, up);
        frame.sumAlong += along;
        ++frame.count;
      }
    }
    return frame;
  }

  // No stamp pixel right of the page image, in the bitmap's padding.
  void ExpectNothingBeyondTheImage(const qdtest::PageBits& page) {
    for (LONG y = 0; y < page.Rows(); ++y) {
      for (LONG x = kWidth; x < page.Width(); ++x) ASSERT_FALSE(page.At(x, y)) << x << "," << y;
    }
  }
};

TEST_F(StampRendering, PageBitmapIsATopDownMonochromeImageOfThePage) {
  SetStamp(qdtest::PlainStamp(u"HI", 72, 0, STAMP_CENTRE));
  ASSERT_TRUE(CreateWatermark(context.get()));
  const WatermarkState& w = context->watermark;
  EXPECT_NE(w.printerDC, nullptr);
  EXPECT_NE(w.memoryDC, nullptr);
  EXPECT_NE(w.pageBitmap, nullptr);
  BITMAPINFOHEADER header;
  std::memcpy(&header, w.bitmapInfo, sizeof header);
  // (1201 + 7) pixels are 151 bytes, 152 with the rounding to 4.
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 8 * 152);
  EXPECT_EQ(header.biHeight, -kLength);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biBitCount, 1);
  EXPECT_EQ(header.biCompression, BI_RGB);
  EXPECT_EQ(header.biXPelsPerMeter, 300);
  EXPECT_EQ(header.biYPelsPerMeter, 300);
  EXPECT_EQ(header.biClrUsed, 0u);
  EXPECT_EQ(w.bandBitsSize, static_cast<DWORD>(kBand * 152));
  EXPECT_NE(w.bandBits, nullptr);
  const qdtest::PageBits page = ReadPage();
  EXPECT_GT(page.InkCount(), 5000u);
  ExpectNothingBeyondTheImage(page);
}

TEST_F(StampRendering, TurnedTextLiesInItsBoxAboutTheReferencePoint) {
  struct Case {
    SHORT angle;
    BYTE position;
  };
  const Case cases[] = {{0, STAMP_CENTRE},   {0, STAMP_TOP_CENTRE},   {0, STAMP_BOTTOM_RIGHT},
                        {0, STAMP_TOP_LEFT}, {90, STAMP_CENTRE},      {-90, STAMP_TOP_RIGHT},
                        {45, STAMP_CENTRE},  {30, STAMP_BOTTOM_LEFT}, {180, STAMP_BOTTOM_CENTRE},
                        {-45, STAMP_CENTRE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", position " << int(c.position));
    SetStamp(qdtest::PlainStamp(u"HI", 72, c.angle, c.position));
    ASSERT_TRUE(CreateWatermark(context.get()));
    const TextBox box = MeasureStamp(Stamp(), kCell);
    const POINT reference = StampReferencePoint(kWidth, kLength, box.extent, c.angle, c.position);
    const Frame frame = InkFrame(ReadPage(), reference, c.angle);
    ASSERT_GT(frame.count, 5000u);
    const double halfWidth = box.extent.cx / 2.0;
    // Every stamp pixel lies in the turned box: centred along the baseline, above the bottom.
    EXPECT_GE(frame.minAlong, -halfWidth - 2);
    EXPECT_LE(frame.maxAlong, halfWidth + 2);
    EXPECT_GE(frame.minUp, -2);
    EXPECT_LE(frame.maxUp, box.extent.cy + 2);
    // Capitals stand on the baseline, one descent above the box's bottom, and "HI" is drawn
    // about the middle.
    EXPECT_NEAR(frame.minUp, box.descent, 2.0);
    EXPECT_NEAR(frame.sumAlong / static_cast<double>(frame.count), 0.0, 0.1 * halfWidth);
  }
}

TEST_F(StampRendering, CentredStampIsCentredOnThePageAtEveryAngle) {
  for (SHORT angle : {0, 30, 45, 90, 135, -60, -90, 180}) {
    SCOPED_TRACE(testing::Message() << "angle " << angle);
    SetStamp(qdtest::PlainStamp(u"HOH", 72, angle, STAMP_CENTRE));
    ASSERT_TRUE(CreateWatermark(context.get()));
    const qdtest::PageBits page = ReadPage();
    double sx = 0, sy = 0;
    size_t n = 0;
    for (LONG y = 0; y < page.Rows(); ++y) {
      for (LONG x = 0; x < kWidth; ++x) {
        if (page.At(x, y)) sx += x + 0.5, sy += y + 0.5, ++n;
      }
    }
    ASSERT_GT(n, 0u);
    // Capitals fill the cell's middle less the descent and the leading: well within a
    // quarter of the cell of the page's middle.
    EXPECT_NEAR(sx / n, kWidth / 2.0, kCell / 4.0);
    EXPECT_NEAR(sy / n, kLength / 2.0, kCell / 4.0);
  }
}

TEST_F(StampRendering, TextIsClippedToThePageImage) {
  // Upright at the top right, a text narrower than its height reaches past the right edge;
  // upright at the top centre, a long one reaches past the top edge.
  SetStamp(qdtest::PlainStamp(u"I", 72, 90, STAMP_TOP_RIGHT));
  ASSERT_TRUE(CreateWatermark(context.get()));
  qdtest::PageBits page = ReadPage();
  ExpectNothingBeyondTheImage(page);
  bool atRightEdge = false;
  for (LONG y = 0; y < page.Rows(); ++y) atRightEdge |= page.At(kWidth - 1, y);
  EXPECT_TRUE(atRightEdge) << "the glyph runs up to the edge";

  SetStamp(qdtest::PlainStamp(u"HIHI", 72, 90, STAMP_TOP_CENTRE));
  ASSERT_TRUE(CreateWatermark(context.get()));
  page = ReadPage();
  bool atTop = false;
  for (LONG x = 0; x < kWidth; ++x) atTop |= page.At(x, 0);
  EXPECT_TRUE(atTop);
}

TEST_F(StampRendering, BoldAndItalicReachTheFont) {
  SetStamp(qdtest::PlainStamp(u"I", 72, 0, STAMP_CENTRE));
  ASSERT_TRUE(CreateWatermark(context.get()));
  const qdtest::PageBits regular = ReadPage();
  Stamp().Bold = 1;
  ASSERT_TRUE(CreateWatermark(context.get()));
  EXPECT_GT(ReadPage().InkCount(), regular.InkCount() * 5 / 4);
  Stamp().Bold = 0;
  Stamp().Italic = 1;
  ASSERT_TRUE(CreateWatermark(context.get()));
  const qdtest::PageBits italic = ReadPage();
  // The stem of an italic I leans right: its top row starts right of its bottom row.
  LONG top = -1, bottom = -1;
  for (LONG y = 0; y < italic.Rows(); ++y) {
    for (LONG x = 0; x < kWidth; ++x) {
      if (!italic.At(x, y)) continue;
      if (top < 0) top = y;
      bottom = y;
    }
  }
  ASSERT_GT(bottom, top + 100);
  auto firstInk = [&](LONG y) {
    for (LONG x = 0; x < kWidth; ++x) {
      if (italic.At(x, y)) return x;
    }
    return LONG{-1};
  };
  EXPECT_GT(firstInk(top + 5), firstInk(bottom - 5) + 20);
}

TEST_F(StampRendering, FullTextAndFaceFieldsWithoutTerminatorsAreReadToTheirEnds) {
  StampInfo stamp = qdtest::PlainStamp(u"", 8, 0, STAMP_CENTRE);
  for (WCHAR& c : stamp.Text) c = u'W';
  for (WCHAR& c : stamp.FaceName) c = u'Q';  // no such face: the platform's fallback
  SetStamp(stamp);
  ASSERT_TRUE(CreateWatermark(context.get()));
  EXPECT_GT(ReadPage().InkCount(), 1000u);
}

TEST_F(StampRendering, AFontFarLargerThanThePageCostsNoMoreThanThePage) {
  // Held to the largest cell a font can have, whose glyphs would be gigabytes unclipped.
  SetStamp(qdtest::PlainStamp(u"HI", 2000000000, 0, STAMP_CENTRE));
  ASSERT_TRUE(CreateWatermark(context.get()));
  ExpectNothingBeyondTheImage(ReadPage());
}

TEST_F(StampRendering, NoPrinterContextMeansNoStamp) {
  SetStamp(qdtest::PlainStamp(u"HI", 72, 0, STAMP_CENTRE));
  const size_t objects = platform::LiveGdiObjects();
  const size_t blocks = platform::LiveGlobalBlocks();
  struct Case {
    const char16_t* device;
    size_t units;
  };
  const Case cases[] = {{u"Nobody's Printer", 16},
                        {u"", 0},
                        // 32 units with no terminator, longer than any printer name.
                        {u"Stamp PrinterStamp PrinterStamp!", 32}};
  for (const Case& c : cases) {
    std::memset(context->settings.dmPublic.dmDeviceName, 0,
                sizeof context->settings.dmPublic.dmDeviceName);
    std::memcpy(context->settings.dmPublic.dmDeviceName, c.device, c.units * sizeof(WCHAR));
    EXPECT_FALSE(CreateWatermark(context.get()));
    const WatermarkState& w = context->watermark;
    EXPECT_EQ(w.printerDC, nullptr);
    EXPECT_EQ(w.memoryDC, nullptr);
    EXPECT_EQ(w.pageBitmap, nullptr);
    EXPECT_EQ(w.bandBits, nullptr);
    std::vector<BYTE> band(3 * 1208 * 8, 0x77);
    context->imageBytes = static_cast<DWORD>(band.size());
    EXPECT_EQ(DrawWatermark(context.get(), band.data(), WATERMARK_COLOR_PLANE), 0u);
    EXPECT_EQ(band, std::vector<BYTE>(band.size(), 0x77));
  }
  EXPECT_EQ(platform::LiveGdiObjects(), objects);
  EXPECT_EQ(platform::LiveGlobalBlocks(), blocks);
}

TEST_F(StampRendering, PageGeometryThatAllowsNoBitmapMeansNoStamp) {
  SetStamp(qdtest::PlainStamp(u"HI", 72, 0, STAMP_CENTRE));
  const size_t objects = platform::LiveGdiObjects();
  const PaperInfo papers[] = {
      qdtest::StampPaper(0, kLength, kBand), qdtest::StampPaper(kWidth, -5, kBand),
      qdtest::StampPaper(kWidth, kLength, 0), qdtest::StampPaper(60000, 60000, kBand)};
  for (const PaperInfo& paper : papers) {
    SetPaper(paper);
    EXPECT_FALSE(CreateWatermark(context.get()));
    EXPECT_EQ(context->watermark.pageBitmap, nullptr);
    EXPECT_EQ(platform::LiveGdiObjects(), objects);
  }
}

TEST_F(StampRendering, RenderingAgainAndDestroyingGiveEverythingBack) {
  SetStamp(qdtest::PlainStamp(u"HI", 72, 45, STAMP_CENTRE));
  const size_t objects = platform::LiveGdiObjects();
  const size_t blocks = platform::LiveGlobalBlocks();
  ASSERT_TRUE(CreateWatermark(context.get()));
  const size_t rendered = platform::LiveGdiObjects();
  EXPECT_EQ(rendered, objects + 3) << "two contexts and the bitmap; the font is gone";
  ASSERT_TRUE(CreateWatermark(context.get()));
  EXPECT_EQ(platform::LiveGdiObjects(), rendered);
  DestoryWatermark(context.get());
  EXPECT_EQ(platform::LiveGdiObjects(), objects);
  EXPECT_EQ(platform::LiveGlobalBlocks(), blocks);
  DestoryWatermark(context.get());
  EXPECT_EQ(context->watermark.pageBitmap, nullptr);
}

// The platform rasterises only what the clip lets through; what it lets through is what the
// unclipped text has there: the same pixels in monochrome drawing, the same coverage give or
// take a level in antialiased drawing.
TEST(PlatformClippedText, InsideTheClipAsUnclippedNothingOutside) {
  for (BYTE quality : {DEFAULT_QUALITY, ANTIALIASED_QUALITY}) {
    SCOPED_TRACE(testing::Message() << "quality " << int(quality));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 400, -240, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const RECT clip{150, 60, 262, 131};
    std::vector<uint32_t> images[2];
    for (int clipped = 0; clipped < 2; ++clipped) {
      HDC dc = CreateCompatibleDC(nullptr);
      void* bits = nullptr;
      HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      ASSERT_NE(bitmap, nullptr);
      HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
      HFONT font = CreateFontW(120, 0, 300, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET,
                               OUT_TT_ONLY_PRECIS, 0, quality, 0, u"DejaVu Serif");
      HGDIOBJ oldFont = SelectObject(dc, font);
      SetTextColor(dc, RGB(255, 255, 255));
      SetBkMode(dc, TRANSPARENT);
      SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
      EXPECT_TRUE(ExtTextOutW(dc, 200, 170, clipped ? ETO_CLIPPED : 0, clipped ? &clip : nullptr,
                              u"Wg&", 3, nullptr));
      const auto* pixels = static_cast<const uint32_t*>(bits);
      images[clipped].assign(pixels, pixels + 400 * 240);
      SelectObject(dc, oldFont);
      SelectObject(dc, oldBitmap);
      DeleteObject(font);
      DeleteObject(bitmap);
      DeleteDC(dc);
    }
    size_t inside = 0;
    for (LONG y = 0; y < 240; ++y) {
      for (LONG x = 0; x < 400; ++x) {
        const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        const uint32_t full = in ? images[0][y * 400 + x] & 0xFFFFFF : 0;
        const uint32_t cut = images[1][y * 400 + x] & 0xFFFFFF;
        // Antialiased coverage may round one level apart where the rasteriser splits its
        // work differently for a smaller bitmap.
        const int tolerance = quality == ANTIALIASED_QUALITY ? 2 : 0;
        ASSERT_NEAR(int(cut & 0xFF), int(full & 0xFF), tolerance) << x << "," << y;
        ASSERT_EQ(cut & 0xFF, (cut >> 8) & 0xFF) << "grey" << x << "," << y;
        inside += in && full != 0;
      }
    }
    EXPECT_GT(inside, 500u) << "the clip cuts through the glyphs";
  }
}

int RememberOtherOutlines(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM found) {
  if ((type & TRUETYPE_FONTTYPE) != 0) return 1;
  platform::CopyWide(reinterpret_cast<WCHAR*>(found), LF_FACESIZE,
                     std::u16string_view(font->lfFaceName, platform::WideLength(font->lfFaceName)));
  return 0;
}

// The stamp's font asks for TrueType outlines only: a family of other outlines gives way to
// the platform's TrueType fallback, as it would not without that precision.
TEST(PlatformFontPrecision, TrueTypeOnlyPassesOverOtherOutlines) {
  HDC dc = CreateCompatibleDC(nullptr);
  WCHAR other[LF_FACESIZE] = {};
  EnumFontFamiliesExW(dc, nullptr, RememberOtherOutlines, reinterpret_cast<LPARAM>(other), 0);
  if (other[0] == 0) {
    DeleteDC(dc);
    GTEST_SKIP() << "every installed family has TrueType outlines";
  }
  auto faceWith = [&](BYTE precision) {
    HFONT font =
        CreateFontW(40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, precision, 0, 0, 0, other);
    HGDIOBJ old = SelectObject(dc, font);
    WCHAR face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    DeleteObject(font);
    return std::u16string(face);
  };
  EXPECT_EQ(faceWith(OUT_DEFAULT_PRECIS), std::u16string(other));
  EXPECT_EQ(faceWith(OUT_TT_ONLY_PRECIS), u"DejaVu Sans");
  DeleteDC(dc);
}

}  // namespace watermark_rendering_test
}  // namespace
