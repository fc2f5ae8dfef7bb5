/*
 * Checks how the engine turns a list of rectangles into a clip region and hands that region back
 * in batches. EnumerateAll follows the protocol: CLIPOBJ_cEnumStart sets the direction and whether
 * to cut to the bounds, then CLIPOBJ_bEnum is repeated until it reports that nothing is left.
 * Cover turns rectangles into a set of pixels, so that two lists can be compared as regions even
 * if they are divided differently.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine_fixtures.h"

namespace {

// All rectangles of an enumeration, batch by batch (batch sizes recorded).
std::vector<RECTL> EnumerateAll(CLIPOBJ* pco, ULONG direction, ULONG perBatch,
                                std::vector<ULONG>* batches = nullptr, BOOL all = FALSE) {
  CLIPOBJ_cEnumStart(pco, all, CT_RECTANGLES, direction, 0xFFFFFFFF);
  // ENUMRECTS is a count followed by the rectangles, so this holds exactly perBatch of them. With
  // perBatch 0 the loop below would never end while rectangles remain.
  std::vector<BYTE> buffer(sizeof(ULONG) + perBatch * sizeof(RECTL));
  std::vector<RECTL> out;
  BOOL more = TRUE;
  while (more) {
    more = CLIPOBJ_bEnum(pco, static_cast<ULONG>(buffer.size()),
                         reinterpret_cast<ULONG*>(buffer.data()));
    auto* e = reinterpret_cast<ENUMRECTS*>(buffer.data());
    if (batches != nullptr) batches->push_back(e->c);
    // The batch is read even when bEnum has returned FALSE, because the last call still delivers
    // rectangles.
    for (ULONG i = 0; i < e->c; ++i) out.push_back(e->arcl[i]);
  }
  return out;
}

std::set<std::pair<LONG, LONG>> Cover(const std::vector<RECTL>& rects, bool* overlap = nullptr) {
  std::set<std::pair<LONG, LONG>> points;
  for (const RECTL& r : rects) {
    for (LONG y = r.top; y < r.bottom; ++y) {
      for (LONG x = r.left; x < r.right; ++x) {
        // insert reports false in second for a point already present. The flag is only ever
        // raised, so the caller has to start it at false.
        if (!points.insert({x, y}).second && overlap != nullptr) *overlap = true;
      }
    }
  }
  return points;
}

TEST(EngineClip, ARectangleClipEnumeratesItsBounds) {
  qdtest::Clip clip({});
  CLIPOBJ* pco = clip.get();
  EXPECT_EQ(pco->iDComplexity, DC_RECT) << "an empty region is an empty rectangle";
  EXPECT_TRUE(EnumerateAll(pco, CD_RIGHTDOWN, 50).empty());
  // With DC_RECT the enumeration takes its single rectangle from rclBounds, so changing the bounds
  // by hand is enough.
  pco->rclBounds = {2, 3, 10, 20};
  pco->iDComplexity = DC_RECT;
  EXPECT_EQ(CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_ANY, 50), 1u);
  auto rects = EnumerateAll(pco, CD_ANY, 50);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, 2);
  EXPECT_EQ(rects[0].bottom, 20);
}

TEST(EngineClip, AComplexRegionIsTheUnionInRectanglesThatDoNotOverlap) {
  // The first two rectangles overlap in a 5 × 5 square, and the last has no width and must add
  // nothing.
  std::vector<RECTL> input{{0, 0, 10, 10}, {5, 5, 15, 15}, {20, 0, 25, 3}, {3, 3, 3, 9}};
  qdtest::Clip clip(input);
  CLIPOBJ* pco = clip.get();
  EXPECT_EQ(pco->iDComplexity, DC_COMPLEX);
  EXPECT_EQ(pco->rclBounds.left, 0);
  EXPECT_EQ(pco->rclBounds.right, 25);
  EXPECT_EQ(pco->rclBounds.bottom, 15);
  bool overlap = false;
  auto region = Cover(EnumerateAll(pco, CD_RIGHTDOWN, 50), &overlap);
  EXPECT_FALSE(overlap) << "every pixel is enumerated once";
  EXPECT_EQ(region, Cover(input));
}

TEST(EngineClip, EnumeratesInEachOfTheFourDirections) {
  // Two rows of two rectangles.
  qdtest::Clip clip({{0, 0, 2, 2}, {4, 0, 6, 2}, {0, 4, 2, 6}, {4, 4, 6, 6}});
  // The vertical part of the direction orders the rows and the horizontal part the rectangles
  // within a row.
  struct Case {
    ULONG direction;
    std::vector<std::pair<LONG, LONG>> order;  // (left, top) of each rectangle
  };
  const Case cases[] = {
      {CD_RIGHTDOWN, {{0, 0}, {4, 0}, {0, 4}, {4, 4}}},
      {CD_LEFTDOWN, {{4, 0}, {0, 0}, {4, 4}, {0, 4}}},
      {CD_RIGHTUP, {{0, 4}, {4, 4}, {0, 0}, {4, 0}}},
      {CD_LEFTUP, {{4, 4}, {0, 4}, {4, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<LONG, LONG>> got;
    for (const RECTL& r : EnumerateAll(clip.get(), c.direction, 50))
      got.emplace_back(r.left, r.top);
    EXPECT_EQ(got, c.order) << "direction " << c.direction;
  }
}

TEST(EngineClip, EnumeratesInBatchesAndReportsCountsAboveTheLimit) {
  std::vector<RECTL> input;
  // Single pixels in 12 columns and 10 rows with gaps between them, so that none can be merged and
  // the count stays 120. For example, i = 13 gives {2, 2, 3, 3}.
  for (LONG i = 0; i < 120; ++i)
    input.push_back({2 * (i % 12), 2 * (i / 12), 2 * (i % 12) + 1, 2 * (i / 12) + 1});
  qdtest::Clip clip(input);
  EXPECT_EQ(CLIPOBJ_cEnumStart(clip.get(), FALSE, CT_RECTANGLES, CD_RIGHTDOWN, 200), 120u);
  // 120 rectangles exceed the limit of 50, so the count is reported as 0xFFFFFFFF; the limit does
  // not shorten the enumeration itself.
  EXPECT_EQ(CLIPOBJ_cEnumStart(clip.get(), FALSE, CT_RECTANGLES, CD_RIGHTDOWN, 50), 0xFFFFFFFFu);
  std::vector<ULONG> batches;
  auto rects = EnumerateAll(clip.get(), CD_RIGHTDOWN, 50, &batches);
  EXPECT_EQ(batches, (std::vector<ULONG>{50, 50, 20}));
  EXPECT_EQ(Cover(rects), Cover(input));
  std::vector<BYTE> tiny(sizeof(ULONG) + 3);
  CLIPOBJ_cEnumStart(clip.get(), FALSE, CT_RECTANGLES, CD_RIGHTDOWN, 200);
  // TRUE says that rectangles remain although none was delivered, so a caller must not take a zero
  // count for the end.
  EXPECT_TRUE(CLIPOBJ_bEnum(clip.get(), static_cast<ULONG>(tiny.size()),
                            reinterpret_cast<ULONG*>(tiny.data())));
  EXPECT_EQ(reinterpret_cast<ENUMRECTS*>(tiny.data())->c, 0u) << "room for no rectangle";
}

TEST(EngineClip, WithoutAllTheRectanglesAreCutToTheBounds) {
  qdtest::Clip clip({{0, 0, 10, 10}, {20, 0, 30, 10}});
  // Narrowing the bounds leaves the stored region alone: cut to them, it gives {5, 2, 10, 8} and
  // {20, 2, 25, 8}.
  clip.get()->rclBounds = {5, 2, 25, 8};
  auto cut = EnumerateAll(clip.get(), CD_RIGHTDOWN, 50, nullptr, FALSE);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0].left, 5);
  EXPECT_EQ(cut[0].top, 2);
  EXPECT_EQ(cut[1].right, 25);
  auto whole = EnumerateAll(clip.get(), CD_RIGHTDOWN, 50, nullptr, TRUE);
  EXPECT_EQ(whole[1].right, 30);
}

TEST(EngineClip, ClipObjectsTheEngineDidNotMakeAreRefused) {
  CLIPOBJ forged{};
  forged.iDComplexity = DC_COMPLEX;
  EXPECT_EQ(CLIPOBJ_cEnumStart(&forged, FALSE, CT_RECTANGLES, CD_ANY, 50), 0u);
  // Room for the count and one rectangle. The 7 shows that a refused call still sets the count to
  // 0.
  ULONG buffer[5] = {7};
  EXPECT_FALSE(CLIPOBJ_bEnum(&forged, sizeof buffer, buffer));
  EXPECT_EQ(buffer[0], 0u);
  RECTL r{0, 0, 1, 1};
  EXPECT_FALSE(platform::SetClipRegion(&forged, &r, 1));
  CLIPOBJ* gone = EngCreateClip();
  EngDeleteClip(gone);
  EXPECT_FALSE(platform::SetClipRegion(gone, &r, 1));
}

}  // namespace
