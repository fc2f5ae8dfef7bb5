// Drawing replayed into the bands reaches the band images: through the rendering engine in
// the colour modes, through the graphics engine on the 1-bit page in the monochrome modes,
// and onto the black-text plane for black text in the black-text modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "driver_fixture.h"
#include "platform/graphics_objects.h"
#include "platform/winddi.h"
#include "shared/job_settings_values.h"
#include "stream_support.h"

namespace {

using qdtest::DriverPrinter;
using qdtest::ReadStream;

// A rectangle of the page filled with a solid device colour, cut to each band.
platform::PageReplay FillRect(RECTL page, ULONG colour) {
  return [page, colour](const platform::PageBand& band) {
    RECTL r{std::max(page.left, band.page.left), std::max(page.top, band.page.top),
            std::min(page.right, band.page.right), std::min(page.bottom, band.page.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return true;
    r.top -= band.page.top;
    r.bottom -= band.page.top;
    BRUSHOBJ* brush = platform::CreateSolidBrush(colour);
    BOOL done = band.driver->DrvBitBlt(band.surface, nullptr, nullptr, nullptr, nullptr, &r,
                                       nullptr, nullptr, brush, nullptr, 0xF0F0);
    platform::DeleteBrush(brush);
    return done != 0;
  };
}

platform::PageReplay Both(platform::PageReplay a, platform::PageReplay b) {
  return [a, b](const platform::PageBand& band) { return a(band) && b(band); };
}

const BYTE* Line(const qdtest::RecordStream& s, const qd5293::SpoolStreamRecord& image, LONG y) {
  return s.Payload(image).data() + static_cast<size_t>(y) * image.lineBytes;
}

TEST(Drawing, ColourDrawingReachesTheBandItFallsIn) {
  DriverPrinter printer;
  DriverDevmode settings = printer.Settings();
  settings.dmPrivate.SpecialText = 1;  // mode 4, 600 dpi: bands of 144 lines
  const RECTL rect{100, 300, 200, 310};
  qdtest::Printed printed = PrintDocument(printer, settings, {FillRect(rect, 0xFF0000)});
  ASSERT_TRUE(printed.ok) << printed.error;
  auto s = ReadStream(printed.output);
  auto images = s.All(SpoolRecord::ColorImage);
  ASSERT_EQ(images.size(), 1u) << "only the drawn band is sent";
  auto names = s.Names();
  auto image = std::find(names.begin(), names.end(), "COLORIMAGE");
  EXPECT_EQ(std::count(names.begin(), image, "NEXTBAND**"), 2) << "in the third band";
  const LONG top = 2 * 144;
  for (LONG y : {rect.top - top - 1, rect.top - top, rect.bottom - top - 1, rect.bottom - top}) {
    const BYTE* line = Line(s, images[0], y);
    const bool inside = y >= rect.top - top && y < rect.bottom - top;
    for (LONG x : {rect.left - 1, rect.left, rect.right - 1, rect.right}) {
      const bool red = inside && x >= rect.left && x < rect.right;
      // Blue, green, red in the band; red in the high byte of the device colour.
      EXPECT_EQ(line[3 * x], red ? 0x00 : 0xFF) << x << "," << y;
      EXPECT_EQ(line[3 * x + 2], 0xFF) << x << "," << y;
    }
  }
}

TEST(Drawing, MonochromeDrawingReachesTheOneBitPage) {
  DriverPrinter printer;
  DriverDevmode settings = printer.Settings();
  settings.dmPublic.dmColor = 1;
  settings.dmPrivate.Resolution = RESOLUTION_300DPI;  // mode 8
  const RECTL rect{16, 5, 24, 7};
  qdtest::Printed printed = PrintDocument(printer, settings, {FillRect(rect, 0)});
  ASSERT_TRUE(printed.ok) << printed.error;
  auto s = ReadStream(printed.output);
  auto images = s.All(SpoolRecord::BlackImage);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(Line(s, images[0], 4)[2], 0xFF);
  EXPECT_EQ(Line(s, images[0], 5)[2], 0x00) << "pixels 16..23 black (1 = white)";
  EXPECT_EQ(Line(s, images[0], 5)[1], 0xFF);
  EXPECT_EQ(Line(s, images[0], 6)[2], 0x00);
  EXPECT_EQ(Line(s, images[0], 7)[2], 0xFF);
}

// An 8 x 8 glyph, all set.
struct Glyph {
  Glyph() {
    storage.resize(sizeof(GLYPHBITS) + 8);
    bits = reinterpret_cast<GLYPHBITS*>(storage.data());
    bits->ptlOrigin = {0, 0};
    bits->sizlBitmap = {8, 8};
    std::memset(bits->aj, 0xFF, 8);
    definition.pgb = bits;
  }
  std::vector<BYTE> storage;
  GLYPHBITS* bits;
  GLYPHDEF definition{};
};

// An 8 x 8 glyph at the point, over an opaque box of the colour when one is given.
platform::PageReplay DrawText(POINTL at, ULONG colour, const RECTL* box = nullptr,
                              ULONG boxColour = 0xFFFFFF) {
  std::optional<RECTL> opaqueBox;
  if (box != nullptr) opaqueBox = *box;
  return [at, colour, opaqueBox, boxColour](const platform::PageBand& band) {
    if (band.index != 0) return true;
    Glyph glyph;
    GLYPHPOS position{1, &glyph.definition, at};
    RECTL background{at.x, at.y, at.x + 8, at.y + 8};
    STROBJ* text = platform::CreateStringObject(&position, 1, &background, TRUE);
    FONTOBJ font{};
    BRUSHOBJ* fore = platform::CreateSolidBrush(colour);
    BRUSHOBJ* opaque = platform::CreateSolidBrush(boxColour);
    RECTL opaqueRect = opaqueBox.value_or(RECTL{});
    BOOL done =
        band.driver->DrvTextOut(band.surface, text, &font, nullptr, nullptr,
                                opaqueBox ? &opaqueRect : nullptr, fore, opaque, nullptr, 0x0D0D);
    platform::DeleteBrush(fore);
    platform::DeleteBrush(opaque);
    platform::DeleteStringObject(text);
    return done != 0;
  };
}

TEST(Drawing, BlackTextGoesToItsPlaneAndColourDrawnLaterErasesIt) {
  DriverPrinter printer;
  DriverDevmode settings = printer.Settings();
  settings.dmPrivate.Resolution =
      RESOLUTION_300DPI;  // mode 1: colour at 300 dpi with the black-text plane
  settings.dmPrivate.SpecialText = 0;
  const RECTL box{0, 0, 64, 32};
  const POINTL at{16, 8};
  qdtest::Printed printed =
      PrintDocument(printer, settings,
                    {Both(FillRect(box, 0xFF0000), DrawText(at, 0)),
                     Both(Both(FillRect(box, 0xFF0000), DrawText(at, 0)), DrawText(at, 0x0000FF))});
  ASSERT_TRUE(printed.ok) << printed.error;
  auto s = ReadStream(printed.output);
  EXPECT_EQ(s.Paper(0).PrintMode, PrintModes::Color300Text);
  auto text = s.All(SpoolRecord::BlackText);
  auto colour = s.All(SpoolRecord::ColorImage);
  ASSERT_EQ(text.size(), 2u) << "one black-text image per page";
  ASSERT_EQ(colour.size(), 2u);
  auto names = s.Names();
  auto firstText = std::find(names.begin(), names.end(), "BLACKTEXT*");
  auto firstColour = std::find(names.begin(), names.end(), "COLORIMAGE");
  EXPECT_LT(firstText, firstColour) << "the black-text image comes first";

  // Page 1: the glyph is black on the plane (pixels 16..23 of lines 8..15 = byte 2), nothing
  // else is, and the colour band stays red under it.
  for (LONG y = 0; y < 40; ++y) {
    for (LONG b = 0; b < 10; ++b) {
      EXPECT_EQ(Line(s, text[0], y)[b], y >= 8 && y < 16 && b == 2 ? 0x00 : 0xFF)
          << "black-text plane, line " << y << " byte " << b;
    }
  }
  EXPECT_EQ(Line(s, colour[0], 10)[3 * 20 + 2], 0xFF);
  EXPECT_EQ(Line(s, colour[0], 10)[3 * 20], 0x00) << "red, not black, under black text";
  // Page 2: the coloured text drawn over it erased the black text and went to the band.
  EXPECT_EQ(Line(s, text[1], 8)[2], 0xFF);
  EXPECT_EQ(Line(s, colour[1], 10)[3 * 20], 0xFF) << "blue text in the band";
  EXPECT_EQ(Line(s, colour[1], 10)[3 * 20 + 2], 0x00);
}

// Black text over an opaque box of colour: the box goes to the colour band only (the plane
// stays white around the glyph), the glyph to the plane only.
TEST(Drawing, BlackTextOverAnOpaqueColourBoxKeepsTheBoxInColour) {
  DriverPrinter printer;
  DriverDevmode settings = printer.Settings();
  settings.dmPrivate.Resolution = RESOLUTION_300DPI;  // mode 1
  settings.dmPrivate.SpecialText = 0;
  const RECTL box{8, 4, 40, 24};
  qdtest::Printed printed =
      PrintDocument(printer, settings, {DrawText({16, 8}, 0, &box, 0xFF0000)});
  ASSERT_TRUE(printed.ok) << printed.error;
  auto s = ReadStream(printed.output);
  EXPECT_EQ(s.Paper(0).PrintMode, PrintModes::Color300Text);
  auto text = s.All(SpoolRecord::BlackText);
  auto colour = s.All(SpoolRecord::ColorImage);
  ASSERT_EQ(text.size(), 1u);
  ASSERT_EQ(colour.size(), 1u);
  for (LONG y = 0; y < 32; ++y) {
    for (LONG b = 0; b < 6; ++b) {
      EXPECT_EQ(Line(s, text[0], y)[b], y >= 8 && y < 16 && b == 2 ? 0x00 : 0xFF)
          << "black-text plane, line " << y << " byte " << b;
    }
    for (LONG x : {7L, 8L, 20L, 39L, 40L}) {
      const bool inBox = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      // Red (the high byte of the device colour) is the band's third byte.
      EXPECT_EQ(Line(s, colour[0], y)[3 * x], inBox ? 0x00 : 0xFF) << x << ", " << y;
      EXPECT_EQ(Line(s, colour[0], y)[3 * x + 2], 0xFF) << x << ", " << y;
    }
  }
}

TEST(Drawing, ColourLevelsOfASourceBitmapAreStretched) {
  DriverPrinter printer;
  DriverDevmode settings = printer.Settings();
  settings.dmPrivate.SpecialText = 1;
  settings.dmPrivate.Resolution = RESOLUTION_300DPI;  // mode 0
  settings.dmPrivate.ColorLevel = 2;
  // A 100 x 100 source whose values run from 50 to 200, each often enough to count.
  HBITMAP bitmap = EngCreateBitmap({100, 100}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr);
  SURFOBJ* source = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
  ASSERT_NE(source, nullptr);
  for (LONG y = 0; y < 100; ++y) {
    BYTE* line = static_cast<BYTE*>(source->pvScan0) + y * source->lDelta;
    for (LONG x = 0; x < 100; ++x) std::memset(line + 3 * x, 50 + (y * 100 + x) % 151, 3);
  }
  auto copy = [source](const platform::PageBand& band) {
    if (band.index != 0) return true;
    RECTL target{0, 0, 100, 100};
    POINTL from{0, 0};
    return band.driver->DrvCopyBits(band.surface, source, nullptr, nullptr, &target, &from) != 0;
  };
  qdtest::Printed printed = PrintDocument(printer, settings, {copy});
  EngUnlockSurface(source);
  EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
  ASSERT_TRUE(printed.ok) << printed.error;
  auto s = ReadStream(printed.output);
  auto images = s.All(SpoolRecord::ColorImage);
  ASSERT_EQ(images.size(), 1u);
  const BYTE* line = Line(s, images[0], 0);
  EXPECT_EQ(line[0], 0) << "50 is the lowest frequent value";
  EXPECT_EQ(line[3 * 75], (125 - 50) * 255 / 150);
  EXPECT_EQ(line[3 * 1 + 1], (51 - 50) * 255 / 150) << "every byte by its own table";
  EXPECT_EQ(Line(s, images[0], 1)[3 * 50], 255) << "200 is the highest";
}

}  // namespace
