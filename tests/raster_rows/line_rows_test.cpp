// Lines of a raster page read as the replay asks for them: which runs each band gets, what
// is passed over or read afterwards, a page whose input ends early, and the feed between the
// thread that receives lines and the one that replays them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "raster_rows/line_feed.h"
#include "raster_rows/line_rows.h"

namespace {

using rasterrows::LineFeed;
using rasterrows::LineLayout;
using rasterrows::LineRows;

// A page of one-byte lines: line y holds `ink[y]` (255 is white paper); the input ends after
// `available` lines.
struct Page {
  std::vector<uint8_t> ink;
  size_t available;
  size_t read = 0;

  std::shared_ptr<LineRows> Rows() {
    LineLayout layout;
    layout.height = static_cast<LONG>(ink.size());
    layout.stride = 4;
    layout.pixelBytes = 1;
    layout.white = 255;
    return std::make_shared<LineRows>(layout, [this](uint8_t* line) {
      if (read == available) return false;
      line[0] = ink[read++];
      return true;
    });
  }
};

// The runs a band of rows [top, bottom) is handed: (first row, rows, first byte of each row).
using LineRun = std::tuple<LONG, LONG, std::vector<uint8_t>>;

std::vector<LineRun> Band(LineRows& rows, LONG top, LONG bottom, bool* ok = nullptr) {
  std::vector<LineRun> runs;
  std::string error;
  const bool done = rows.Rows(
      top, bottom,
      [&](LONG first, LONG count, const BYTE* bits) {
        std::vector<uint8_t> bytes;
        for (LONG y = 0; y < count; ++y) bytes.push_back(bits[y * 4]);
        runs.emplace_back(first, count, bytes);
        return true;
      },
      &error);
  if (ok != nullptr) *ok = done;
  EXPECT_TRUE(ok != nullptr || done) << error;
  return runs;
}

std::vector<uint8_t> Lines(size_t count, uint8_t value) {
  return std::vector<uint8_t>(count, value);
}

TEST(LineRows, EachBandGetsItsRunsOfInkAndWhiteLinesAreLeftOut) {
  // Lines 0-99 white, 100-101 ink, a 10-line white gap, 112 ink, 113-299 white, 300 ink.
  Page page{Lines(301, 255), 301};
  page.ink[100] = 1;
  page.ink[101] = 2;
  page.ink[112] = 3;
  page.ink[300] = 4;
  std::shared_ptr<LineRows> rows = page.Rows();
  // Lines above the first band (the part of the sheet off the device surface) are passed
  // over; a short white gap is drawn with the ink around it.
  std::vector<uint8_t> run = Lines(13, 255);
  run[0] = 1;
  run[1] = 2;
  run[12] = 3;
  EXPECT_EQ(Band(*rows, 50, 200), (std::vector<LineRun>{{100, 13, run}}));
  EXPECT_EQ(rows->linesRead(), 200);
  EXPECT_EQ(Band(*rows, 200, 300), std::vector<LineRun>{});
  // What no band asks for is read afterwards, up to the page's end.
  rows->ReadRest();
  EXPECT_EQ(rows->linesRead(), 301);
  EXPECT_EQ(page.read, 301u);
}

TEST(LineRows, APageWhoseInputEndsEarlyStaysWhiteBelowAndRowsAreNotAskedForTwice) {
  Page page{Lines(100, 7), 30};
  std::shared_ptr<LineRows> rows = page.Rows();
  EXPECT_EQ(Band(*rows, 0, 20), (std::vector<LineRun>{{0, 20, Lines(20, 7)}}));
  EXPECT_EQ(Band(*rows, 20, 60), (std::vector<LineRun>{{20, 10, Lines(10, 7)}}));
  EXPECT_EQ(Band(*rows, 60, 100), std::vector<LineRun>{});
  rows->ReadRest();
  EXPECT_EQ(rows->linesRead(), 30);
  // A band whose lines have been read already cannot be given them again.
  bool ok = true;
  Band(*rows, 10, 40, &ok);
  EXPECT_FALSE(ok);
}

TEST(LineRows, ARefusedRunFailsTheBand) {
  Page page{Lines(10, 0), 10};
  std::shared_ptr<LineRows> rows = page.Rows();
  std::string error;
  EXPECT_FALSE(rows->Rows(
      0, 10, [](LONG, LONG, const BYTE*) { return false; }, &error));
}

TEST(LineRows, ALineIsWhiteWhenEveryPixelByteIsWhiteWhateverLiesInThePadding) {
  // Lines of 200 pixel bytes in a stride of 208: ink at each of these bytes (or in the
  // padding only, at 200 and 207) makes the line drawn or not, for white 255 and black 0.
  const struct {
    size_t inkAt;
    bool drawn;
  } cases[] = {{0, true},   {63, true},  {64, true},   {191, true},
               {192, true}, {199, true}, {200, false}, {207, false}};
  for (const uint8_t white : {uint8_t{255}, uint8_t{0}}) {
    for (const auto& c : cases) {
      LineLayout layout;
      layout.height = 1;
      layout.stride = 208;
      layout.pixelBytes = 200;
      layout.white = white;
      LineRows rows(layout, [&](uint8_t* line) {
        std::memset(line, white, 208);
        line[c.inkAt] = static_cast<uint8_t>(white ^ 1);
        return true;
      });
      bool drawn = false;
      std::string error;
      ASSERT_TRUE(rows.Rows(
          0, 1,
          [&](LONG, LONG, const BYTE*) {
            drawn = true;
            return true;
          },
          &error));
      EXPECT_EQ(drawn, c.drawn) << "white " << int{white} << ", ink at byte " << c.inkAt;
    }
  }
}

TEST(LineFeed, LinesCrossFromOneThreadToTheOtherInOrderThroughABoundedFeed) {
  // Lines of 1 MB: the feed holds four, so the sender waits for the replay again and again.
  constexpr size_t kStride = size_t{1} << 20;
  constexpr int kLines = 40;
  LineFeed feed(kStride);
  std::thread sender([&] {
    for (int y = 0; y < kLines; ++y) {
      uint8_t* slot = feed.Slot();
      ASSERT_NE(slot, nullptr);
      slot[0] = static_cast<uint8_t>(y);
      slot[kStride - 1] = static_cast<uint8_t>(y + 1);
      feed.Push();
    }
    feed.End();
  });
  std::vector<uint8_t> line(kStride);
  int received = 0;
  while (feed.Next(line.data())) {
    EXPECT_EQ(line[0], received);
    EXPECT_EQ(line[kStride - 1], received + 1);
    ++received;
  }
  sender.join();
  EXPECT_EQ(received, kLines);
}

TEST(LineFeed, AReplayThatStopsLetsTheSenderGo) {
  LineFeed feed(size_t{1} << 20);
  std::thread sender([&] {
    // More lines than the feed holds: once the replay stops, the rest are not wanted.
    int dropped = 0;
    for (int y = 0; y < 20; ++y) {
      uint8_t* slot = feed.Slot();
      if (slot == nullptr) {
        ++dropped;
        continue;
      }
      feed.Push();
    }
    EXPECT_GT(dropped, 0);
  });
  std::vector<uint8_t> line(size_t{1} << 20);
  EXPECT_TRUE(feed.Next(line.data()));
  feed.Stop();
  sender.join();
  EXPECT_FALSE(feed.Next(line.data()));
}

}  // namespace
