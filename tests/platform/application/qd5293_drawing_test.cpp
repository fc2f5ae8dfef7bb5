// A page drawn with the drawing API through the driver set's own graphics driver, QD5293km:
// in a monochrome mode (8: the graphics engine's routines on the 1-bit page, halftoned pictures,
// dithered greys) and in a colour mode (4: the rendering engine's bands). The spool record
// stream it writes is read back record by record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "printer_fixture.h"
#include "recording_printer.h"
#include "shared/job_settings.h"
#include "shared/job_settings_values.h"
#include "shared/spool_records.h"
#include "spool_stream/spool_stream.h"
#include "test_bitmaps.h"

namespace {

using platform::Brush;
using platform::PrintDocument;

// Prints a page through the drawing API and checks what the driver put into the job, pixel by
// pixel. Print opens a document with the given settings, runs a draw callback, collects the output
// in memory and parses it into records; the tests then find image rows through the records'
// offsets into that stream. The drawing callbacks and the tests share page coordinates, so moving
// a shape means moving the pixels probed. The tests cover a 1-bit page, colour bands that must be
// placed by counting band records, and patterns that must continue across band edges.
struct Printed {
  std::vector<BYTE> stream;
  qd5293::SpoolStream parsed;
  SIZEL page{};
  LONG dpi = 0;
};

// The page: a black bar, a mid-grey box, a photo-like ramp, text, a hatched polygon and lines.
bool DrawPage(PrintDocument& d) {
  // One channel climbs with x from 0 to 63 * 4 = 252, another with y to 31 * 8 = 248, and the
  // third stays at 0x80. The picture therefore lightens to the right, which the monochrome test
  // relies on.
  qdtest::TestDib ramp(64, 32, 24, false, [](LONG x, LONG y) {
    return ULONG(x * 4) << 16 | ULONG(y * 8) << 8 | 0x80;
  });
  platform::TextStyle text;
  text.font.points = 12;
  platform::Pen pen;
  pen.geometric = true;
  pen.width = 6;
  const POINTL triangle[] = {{600, 100}, {900, 100}, {750, 400}};
  return d.FillRectangle({100, 300, 200, 310}, Brush::Solid(platform::kBlack)) &&
         d.FillRectangle({300, 300, 400, 400}, Brush::Solid({128, 128, 128})) &&
         d.FillRectangle({100, 500, 200, 510}, Brush::Solid({255, 0, 0})) &&
         d.StretchBitmap({100, 600, 740, 920}, ramp.dib, {0, 0, 64, 32},
                         platform::StretchMode::Halftone) &&
         d.DrawText({100, 1000}, "QD5293 through the drawing API", text) &&
         d.DrawPolygon(triangle, &pen,
                       Brush::Hatched(platform::HatchStyle::DiagonalCross, {0, 0, 255})) &&
         d.DrawLine({0, 1200}, {1000, 1300}, platform::Pen{});
}

// Failures here are EXPECTs because a gtest ASSERT cannot be used in a function that returns a
// value. When the document does not open, the result comes back empty, and the callers' ASSERT on
// the records stops the test before it reads a line.
Printed Print(const DriverDevmode& settings, bool (*draw)(PrintDocument&) = DrawPage) {
  Printed out;
  qdtest::TestPrinter printer;
  std::string error;
  auto document = PrintDocument::Open(
      printer.handle(), {reinterpret_cast<const BYTE*>(&settings), sizeof settings}, &error);
  EXPECT_NE(document, nullptr) << error;
  if (document == nullptr) return out;
  out.page = document->pageSize();
  out.dpi = document->dpiY();
  platform::JobOptions raw;
  raw.bypassSpoolModule = true;
  EXPECT_TRUE(document->StartDocument(
      "drawing API", std::make_unique<qdtest::MemoryJobOutput>(&out.stream), raw, &error))
      << error;
  EXPECT_TRUE(document->StartPage(&error)) << error;
  EXPECT_TRUE(draw(*document)) << document->lastError();
  EXPECT_TRUE(document->EndPage(&error)) << error;
  EXPECT_TRUE(document->EndDocument(&error)) << error;
  out.parsed = qd5293::ParseSpoolStream(out.stream);
  EXPECT_FALSE(out.parsed.error.has_value()) << out.parsed.error->message;
  return out;
}

// Starts from the driver set's own defaults for the test printer's model, so a test changes only
// the fields that select its print mode.
DriverDevmode Defaults() {
  qdtest::TestPrinter printer;
  DriverDevmode record{};
  auto model = printer.Model();
  SetDefaultDEVMODE(&record, model.get(), TRUE);
  return record;
}

// Lines are found by offset, not by a stored pointer. y counts from the image's own first line, so
// for a banded page the caller subtracts the band's top first.
const BYTE* Line(const Printed& p, const qd5293::SpoolStreamRecord& image, LONG y) {
  return p.stream.data() + image.payloadOffset +
         static_cast<size_t>(y) * static_cast<size_t>(image.lineBytes);
}

TEST(Qd5293Drawing, AMonochromePageReachesTheBlackImage) {
  DriverDevmode settings = Defaults();
  settings.dmPublic.dmColor = 1;
  settings.dmPrivate.Resolution = RESOLUTION_300DPI;  // mode 8, 300 dpi: one 1-bit band
  const Printed p = Print(settings);
  ASSERT_FALSE(p.parsed.records.empty());
  EXPECT_EQ(p.dpi, 300);
  std::vector<const qd5293::SpoolStreamRecord*> images;
  for (const auto& r : p.parsed.records) {
    if (r.id == SpoolRecord::BlackImage) images.push_back(&r);
  }
  ASSERT_EQ(images.size(), 1u) << "the unbanded page's one image";
  const auto& image = *images[0];
  ASSERT_GE(image.imageRows, 1300);
  // The leftmost pixel is the high bit of its byte: x = 150 is byte 18, shifted right by 7 - 6 =
  // 1.
  auto bit = [&](LONG x, LONG y) {
    return (Line(p, image, y)[x / 8] >> (7 - x % 8)) & 1;
  };  // 1 = white
  EXPECT_EQ(bit(150, 305), 0u) << "the black bar";
  EXPECT_EQ(bit(150, 299), 1u);
  EXPECT_EQ(bit(99, 305), 1u);
  // The box has 100 x 100 = 10000 pixels, so the bounds accept 20 to 80 percent white and do not
  // depend on the exact dither.
  LONG white = 0;
  for (LONG y = 300; y < 400; ++y) {
    for (LONG x = 300; x < 400; ++x) white += bit(x, y);
  }
  EXPECT_GT(white, 2000) << "mid-grey is dithered, not black";
  EXPECT_LT(white, 8000) << "nor white";
  // The 64 columns are stretched to 640 pixels, ten for each. The left strip shows source columns
  // 0 to 9 and the right strip columns 54 to 63.
  LONG left = 0, right = 0;
  for (LONG y = 600; y < 920; ++y) {
    for (LONG x = 100; x < 200; ++x) left += bit(x, y);
    for (LONG x = 640; x < 740; ++x) right += bit(x, y);
  }
  EXPECT_LT(left, right) << "the halftoned ramp lightens to the right";
  LONG text = 0;
  for (LONG y = 970; y < 1010; ++y) {
    for (LONG x = 100; x < 400; ++x) text += 1 - bit(x, y);
  }
  EXPECT_GT(text, 200) << "the glyphs are on the page";
}

TEST(Qd5293Drawing, AColourPageReachesTheColourBands) {
  DriverDevmode settings = Defaults();
  settings.dmPrivate.SpecialText = 1;  // mode 4, 600 dpi: bands of 144 lines
  const Printed p = Print(settings);
  ASSERT_FALSE(p.parsed.records.empty());
  EXPECT_EQ(p.dpi, 600);
  // Band k starts at line 144 k; only drawn bands send their image.
  std::vector<const qd5293::SpoolStreamRecord*> images;
  std::vector<LONG> tops;
  // Counts NextBand records, not images, because a band without an image still takes up its 144
  // lines. An image after two NextBand records has its top at 288.
  LONG band = 0;
  for (const auto& r : p.parsed.records) {
    if (r.id == SpoolRecord::ColorImage) {
      images.push_back(&r);
      tops.push_back(band * 144);
    }
    if (r.id == SpoolRecord::NextBand) ++band;
  }
  // The triangle, the red bar and the picture alone touch bands 0 to 6.
  ASSERT_GE(images.size(), 5u);
  auto pixel = [&](LONG x, LONG y) -> const BYTE* {
    for (size_t i = 0; i < images.size(); ++i) {
      if (y >= tops[i] && y < tops[i] + images[i]->imageRows)
        return Line(p, *images[i], y - tops[i]) + 3 * x;
    }
    return nullptr;
  };
  const BYTE* bar = pixel(150, 305);
  ASSERT_NE(bar, nullptr);
  // The OR is zero only when all three bytes are zero; the AND further down is 0xFF only when all
  // three are 0xFF.
  EXPECT_EQ(bar[0] | bar[1] | bar[2], 0) << "the black bar";
  const BYTE* red = pixel(150, 505);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red[0], 0x00) << "blue, green, red in the band";
  EXPECT_EQ(red[2], 0xFF);
  const BYTE* grey = pixel(350, 350);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey[1], 128) << "grey in colour needs no dither";
  const BYTE* below = pixel(150, 310);
  ASSERT_NE(below, nullptr);
  EXPECT_EQ(below[0] & below[1] & below[2], 0xFF) << "white below the bar";
}

// Columns of the pattern test page: a horizontal hatch painted, a pattern brush of seven rows
// painted, a diagonal hatch filled as a path, each over the page's whole length.
constexpr LONG kHatchLeft = 96, kPatternLeft = 400, kPathLeft = 704, kColumnWidth = 200;

bool DrawPatternColumns(PrintDocument& d) {
  qdtest::TestDib tile(5, 7, 24, false, [](LONG x, LONG y) {
    return ULONG(x * 50) << 16 | ULONG(y * 36) << 8 | 0x40;
  });
  std::string error;
  Brush pattern = Brush::Pattern(tile.dib, &error);
  // The columns run to the page's last line so that every band is drawn on and sends an image; the
  // test needs the full set of lines.
  const LONG length = d.pageSize().cy;
  const POINTL path[] = {{kPathLeft, 0},
                         {kPathLeft + kColumnWidth, 0},
                         {kPathLeft + kColumnWidth, length},
                         {kPathLeft, length}};
  return pattern.valid() &&
         d.FillRectangle({kHatchLeft, 0, kHatchLeft + kColumnWidth, length},
                         Brush::Hatched(platform::HatchStyle::Horizontal, {0, 0, 200})) &&
         d.FillRectangle({kPatternLeft, 0, kPatternLeft + kColumnWidth, length}, pattern) &&
         d.DrawPolygon(path, nullptr,
                       Brush::Hatched(platform::HatchStyle::ForwardDiagonal, {200, 0, 0}),
                       platform::FillMode::Alternate);
}

// A pattern runs on from band to band: in every print mode's band height (and on the unbanded
// page) each column's rows repeat with the pattern's period down the whole page.
TEST(Qd5293Drawing, PatternsRunOnWithoutASeamInEveryBandHeight) {
  // The colour and resolution pair selects the print mode; the mode text only labels failures.
  struct Case {
    const char* mode;
    SHORT color;
    SHORT resolution;
    LONG bandHeight;  // 0: not banded
  };
  const Case cases[] = {
      {"mode 4", 2, -4, 144},  {"mode 0", 2, -2, 288}, {"mode 12", 1, -4, 440},
      {"mode 26", 1, -1, 880}, {"mode 8", 1, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DriverDevmode settings = Defaults();
    settings.dmPublic.dmColor = c.color;
    settings.dmPrivate.Resolution = c.resolution;
    settings.dmPrivate.SpecialText = 1;  // no black-text plane
    const Printed p = Print(settings, DrawPatternColumns);
    // A failed ASSERT leaves the whole test, so the remaining cases do not run.
    ASSERT_FALSE(p.parsed.records.empty());
    // The page's lines, band after band.
    std::vector<const BYTE*> lines;
    LONG bits = 0;
    for (const auto& r : p.parsed.records) {
      if (r.id != SpoolRecord::ColorImage && r.id != SpoolRecord::GrayImage &&
          r.id != SpoolRecord::BlackImage)
        continue;
      bits = r.id == SpoolRecord::ColorImage ? 24 : r.id == SpoolRecord::GrayImage ? 8 : 1;
      // Images are laid end to end, so each must begin at a multiple of the band height, such as
      // 144 or 288 in mode 4. A band missing in between would shift all later lines.
      if (c.bandHeight != 0 && r.imageRows != 0 &&
          lines.size() % static_cast<size_t>(c.bandHeight) != 0) {
        ADD_FAILURE() << "a band image that does not start a band";
      }
      for (LONG y = 0; y < r.imageRows; ++y) lines.push_back(Line(p, r, y));
    }
    ASSERT_EQ(static_cast<LONG>(lines.size()), p.page.cy) << "every band is drawn";
    ASSERT_GT(p.page.cy, 3 * std::max<LONG>(c.bandHeight, 1));
    for (LONG left : {kHatchLeft, kPatternLeft, kPathLeft}) {
      SCOPED_TRACE("column at " + std::to_string(left));
      // The column starts and the width are multiples of 8, so even at 1 bit per pixel a column
      // covers whole bytes: 96 / 8 = 12, 200 / 8 = 25.
      const size_t from = static_cast<size_t>(left * bits / 8);
      const size_t bytes = static_cast<size_t>(kColumnWidth * bits / 8);
      auto same = [&](LONG a, LONG b) {
        return std::memcmp(lines[a] + from, lines[b] + from, bytes) == 0;
      };
      // The period: the shortest that repeats the first 64 rows.
      LONG period = 0;
      // Compares lines up to 63 + 64 = 127, which lie inside the first band even at the smallest
      // height of 144. The period is thus measured before any band edge.
      for (LONG q = 1; q <= 64 && period == 0; ++q) {
        bool repeats = true;
        for (LONG y = 0; y < 64 && repeats; ++y) repeats = same(y, y + q);
        if (repeats) period = q;
      }
      // 0 means that no repeat was found within 64 lines, and 1 that all the compared lines are
      // equal, so both are rejected.
      ASSERT_GT(period, 1) << "the column holds a pattern";
      for (LONG y = period; y < p.page.cy; ++y) {
        ASSERT_TRUE(same(y, y - period)) << "period " << period << ": line " << y << " (band line "
                                         << (c.bandHeight != 0 ? y % c.bandHeight : y) << ")";
      }
    }
  }
}

}  // namespace
