// Text through the drawing API: glyphs on the baseline at their advances, moved whole with the
// origin, cut by clip rectangles, with opaque boxes, underlines and strike-outs, bold and italic
// faces and the fallback face.
#include <gtest/gtest.h>

#include "recording_printer.h"

namespace {

using platform::PrintDocument;
using platform::TextStyle;
using qdtest::RecordedPage;

// Mono gives the driver this page size, and the pixel loops below use it as their bounds, so the
// two must stay equal.
constexpr LONG kWidth = 160;
constexpr LONG kHeight = 80;

// At 96 dpi a point is 4/3 pixel, so the default 24-point text has a 32-pixel em. A band of 0
// prints the page in one piece; tests pass a height to send the same drawing through several
// bands.
recording::RecordingSettings Mono(LONG band = 0) {
  recording::RecordingSettings s;
  s.width = kWidth;
  s.height = kHeight;
  s.bandHeight = band;
  s.format = BMF_1BPP;
  s.hooks = recording::kAllHooks;
  s.dpi = 96;
  return s;
}

TextStyle Style(double points = 24) {
  TextStyle t;
  t.font.points = points;
  return t;
}

// Prints one page on a fresh printer, so no state carries over between drawings. The bands come
// back already joined, which lets pages printed with different band heights be compared pixel by
// pixel.
RecordedPage Draw(const std::function<bool(PrintDocument&)>& draw, LONG band = 0) {
  qdtest::RecordingPrinter printer;
  qdtest::Recording r = printer.Print(Mono(band), {draw});
  EXPECT_TRUE(r.ok) << r.error;
  return r.ok ? r.pages[0] : RecordedPage{};
}

// The smallest rectangle holding the page's ink.
RECTL InkBox(const RecordedPage& page) {
  // Starts inside out, so the first ink pixel sets all four sides. A blank page keeps left 160 and
  // right 0.
  RECTL box{kWidth, kHeight, 0, 0};
  for (LONG y = 0; y < kHeight; ++y) {
    for (LONG x = 0; x < kWidth; ++x) {
      if (!page.Ink(x, y)) continue;
      // Right and bottom are exclusive, one past the last ink.
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

TEST(Text, GlyphsSitOnTheBaselineAndMoveWithTheOrigin) {
  const RecordedPage at = Draw([](PrintDocument& d) {
    return d.DrawText({20, 40}, "Hx", Style());
  });
  const RECTL box = InkBox(at);
  // The bottom is exclusive, so 40 means the last inked row is 39.
  EXPECT_EQ(box.bottom, 40) << "H and x stand on the baseline: their last row is just above it";
  EXPECT_GE(box.left, 20);
  EXPECT_LE(box.left, 23) << "H's left side bearing is small";
  EXPECT_GT(40 - box.top, 15) << "a 24-point H at 96 dpi is more than 15 pixels tall";

  // The origin moves by 13 and 7, and the page is now printed in bands of 9 rows. Band edges such
  // as 36 and 45 run through the letters, so the comparison also shows that glyphs join up across
  // bands.
  const RecordedPage moved = Draw(
      [](PrintDocument& d) {
        return d.DrawText({33, 47}, "Hx", Style());
      },
      9);
  // The limits keep the shifted pixel on the page.
  for (LONG y = 0; y + 7 < kHeight; ++y) {
    for (LONG x = 0; x + 13 < kWidth; ++x) {
      ASSERT_EQ(moved.Ink(x + 13, y + 7), at.Ink(x, y)) << x << "," << y;
    }
  }

  const RecordedPage descender = Draw([](PrintDocument& d) {
    return d.DrawText({20, 40}, "g", Style());
  });
  EXPECT_GT(InkBox(descender).bottom, 43) << "g reaches below the baseline";
}

TEST(Text, GlyphsFollowEachOtherByTheirAdvances) {
  qdtest::RecordingPrinter printer;
  LONG one = 0;
  LONG two = 0;
  // Measuring needs an open document, so it happens in the page callback, which fills one and two
  // by reference; they are read only after Print has returned.
  qdtest::Recording r = printer.Print(Mono(), {[&](PrintDocument& d) {
                                        std::string error;
                                        return d.MeasureText("H", Style().font, &one, &error) &&
                                               d.MeasureText("HH", Style().font, &two, &error) &&
                                               d.DrawText({10, 40}, "HH", Style());
                                      }});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(two, 2 * one);
  const RecordedPage single = Draw([](PrintDocument& d) {
    return d.DrawText({10, 40}, "H", Style());
  });
  const RecordedPage& pair = r.pages[0];
  for (LONG y = 0; y < kHeight; ++y) {
    for (LONG x = 0; x + one < kWidth; ++x) {
      // The second H is the single one shifted right by its advance. Left of 10 + one the shifted
      // copy would be read from before its origin, so it counts as blank there.
      const bool second = x >= 10 + one ? single.Ink(x - one, y) : false;
      ASSERT_EQ(pair.Ink(x, y), single.Ink(x, y) || second) << x << "," << y;
    }
  }
}

TEST(Text, ClipRectanglesCutGlyphs) {
  // With the 16-row bands used below, both rectangles cross a band edge at row 32, so clipping is
  // also tested where a rectangle continues in the next band.
  const RECTL clip[] = {{25, 20, 40, 35}, {50, 30, 90, 80}};
  // The reference is printed unclipped and in one band; the clipped page must equal it inside the
  // rectangles and be blank outside.
  const RecordedPage whole = Draw([](PrintDocument& d) {
    return d.DrawText({20, 45}, "Clipped", Style(30));
  });
  const RecordedPage cut = Draw(
      [&clip](PrintDocument& d) {
        return d.SetClipRectangles(clip) && d.DrawText({20, 45}, "Clipped", Style(30));
      },
      16);
  LONG inside = 0;
  for (LONG y = 0; y < kHeight; ++y) {
    for (LONG x = 0; x < kWidth; ++x) {
      // The second rectangle's lower limit of 80 is the page height, so it needs no test of its
      // own.
      const bool in = (x >= 25 && x < 40 && y >= 20 && y < 35) || (x >= 50 && x < 90 && y >= 30);
      ASSERT_EQ(cut.Ink(x, y), in && whole.Ink(x, y)) << x << "," << y;
      inside += in && whole.Ink(x, y) ? 1 : 0;
    }
  }
  // Guards against a hollow pass: if the rectangles missed the text, two blank areas would match
  // as well.
  EXPECT_GT(inside, 50);
}

TEST(Text, UnderlineStrikeOutAndOpaqueBoxSpanTheText) {
  qdtest::RecordingPrinter printer;
  LONG advance = 0;
  TextStyle lined = Style(20);
  lined.underline = true;
  lined.strikeOut = true;
  // Blanks have an advance but no ink, so whatever the page shows comes from the two lines.
  qdtest::Recording r = printer.Print(Mono(), {[&](PrintDocument& d) {
                                        std::string error;
                                        return d.MeasureText("  ", lined.font, &advance, &error) &&
                                               d.DrawText({30, 40}, "  ", lined);
                                      }});
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_GT(advance, 4);
  const RecordedPage& page = r.pages[0];
  const RECTL box = InkBox(page);
  EXPECT_EQ(box.left, 30) << "blanks draw nothing but their bars";
  EXPECT_EQ(box.right, 30 + advance);
  LONG under = 0, over = 0;
  for (LONG y = 0; y < kHeight; ++y) {
    // Column 30 is where the text starts, so ink there marks a row of a bar, which must then be
    // inked over the whole advance.
    if (!page.Ink(30, y)) continue;
    for (LONG x = 30; x < 30 + advance; ++x) ASSERT_TRUE(page.Ink(x, y)) << "a bar is a full line";
    (y >= 40 ? under : over) += 1;
  }
  EXPECT_GE(under, 1) << "the underline lies below the baseline";
  EXPECT_GE(over, 1) << "the strike-out above it";

  // With white glyphs on a black box, the ink is the box itself, and InkBox measures the cell.
  TextStyle boxed = Style(20);
  boxed.colour = platform::kWhite;
  boxed.opaque = platform::kBlack;
  const RecordedPage opaque = Draw([&boxed](PrintDocument& d) {
    return d.DrawText({30, 40}, "ab", boxed);
  });
  const RECTL cell = InkBox(opaque);
  EXPECT_EQ(cell.left, 30);
  EXPECT_LT(cell.top, 25) << "the box reaches the ascent";
  EXPECT_GT(cell.bottom, 43) << "and the descent";
  // A count equal to the full area would mean a solid box with no glyphs in it.
  EXPECT_LT(opaque.InkCount(cell), (cell.right - cell.left) * (cell.bottom - cell.top))
      << "white glyphs show in the black box";
  // The box lies away from the text at 30, 40. The white glyphs leave no ink on white paper, so
  // only the given 20 x 10 box is left, 200 pixels.
  boxed.box = RECTL{100, 10, 120, 20};
  const RecordedPage given = Draw([&boxed](PrintDocument& d) {
    return d.DrawText({30, 40}, "ab", boxed);
  });
  EXPECT_EQ(InkBox(given).left, 100) << "a given box replaces the cell";
  EXPECT_EQ(given.InkCount({100, 10, 120, 20}), 200);
}

TEST(Text, BoldItalicAndTheFallbackFace) {
  auto draw = [](platform::Font font) {
    return Draw([font](PrintDocument& d) {
      TextStyle t;
      t.font = font;
      return d.DrawText({5, 50}, "Fallback", t);
    });
  };
  const RecordedPage regular = draw({"DejaVu Sans", 20, false, false});
  const RecordedPage bold = draw({"DejaVu Sans", 20, true, false});
  const RecordedPage italic = draw({"DejaVu Sans", 20, false, true});
  const RecordedPage unknown = draw({"No Such Face At All", 20, false, false});
  const RECTL all{0, 0, kWidth, kHeight};
  // Asks for over a tenth more ink in integer arithmetic: 400 regular pixels would need at least
  // 441 bold ones.
  EXPECT_GT(bold.InkCount(all), regular.InkCount(all) * 11 / 10);
  // The pages share size and format, so comparing the raw bytes compares the pictures exactly,
  // which an ink count could not do.
  EXPECT_NE(italic.pixels, regular.pixels);
  EXPECT_EQ(unknown.pixels, regular.pixels) << "an unknown face falls back to DejaVu Sans";
}

}  // namespace
