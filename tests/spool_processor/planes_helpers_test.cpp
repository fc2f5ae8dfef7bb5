// The small plane helpers: toner save over the words of 1-bit rows by page line, and the
// inked extent of 1-bit and 8-bit rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bands/null_search.h"
#include "bands/toner_save.h"

namespace {

// Runs the helpers on rows built in memory and compares whole results: toner save by stored rows
// and the bytes behind them, the searches by returned flag and all four edges. BandExtent lists
// left, top, right, bottom. Left and right count bytes for toner save and the 8-bit search, but
// bits for the 1-bit search.
std::string Row(const std::vector<BYTE>& band, DWORD stride, DWORD row) {
  return std::string(reinterpret_cast<const char*>(band.data()) + row * stride, stride);
}

TEST(TonnerSave1BPP, EvenPageLinesTake0xCCAndOddOnes0x33) {
  struct Case {
    const char* what;
    BandExtent rect;
    DWORD stride;
    std::vector<std::string> rows;  // from black rows
  } cases[] = {
      {"a band from page line 0",
       {0, 0, 8, 3},
       8,
       {std::string(8, '\xcc'), std::string(8, '\x33'), std::string(8, '\xcc')}},
      {"a band whose first line is page line 1",
       {0, 1, 8, 3},
       8,
       {std::string(8, '\x33'), std::string(8, '\xcc')}},
      {"from byte 5, rounded down to its word, to byte 6",
       {5, 6, 6, 7},
       12,
       {std::string(4, '\0') + std::string(4, '\xcc') + std::string(4, '\0')}},
      {"a right edge beyond the stride", {0, 7, 100, 8}, 8, {std::string(8, '\x33')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The four extra bytes catch a write past the last row, as when a right edge of 100 is
    // followed in a stride of 8.
    std::vector<BYTE> band(c.stride * c.rows.size() + 4, 0x00);
    EXPECT_TRUE(TonnerSave1BPP(band.data(), c.stride, c.rect));
    for (size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(Row(band, c.stride, static_cast<DWORD>(r)), c.rows[r]) << "row " << r;
    }
    EXPECT_EQ(std::string(band.end() - 4, band.end()), std::string(4, '\0')) << "past the band";
  }
}

TEST(TonnerSave1BPP, WhiteStaysWhite) {
  // The pattern may only add white bits: 0x00 becomes 0xCC, while 0xFF has to stay 0xFF.
  std::vector<BYTE> band(16, 0xFF);
  TonnerSave1BPP(band.data(), 8, {0, 0, 8, 2});
  EXPECT_EQ(band, std::vector<BYTE>(16, 0xFF));
}

struct SearchCase {
  const char* what;
  std::vector<BYTE> row;
  BandExtent before;
  BOOL found;
  BandExtent after;
};

void CheckSearch(BOOL (*search)(const BYTE*, DWORD, BandExtent*), const SearchCase& c) {
  SCOPED_TRACE(c.what);
  // The search changes the extent in place, so it works on a copy; a row search must leave top and
  // bottom alone.
  BandExtent extent = c.before;
  EXPECT_EQ(search(c.row.data(), static_cast<DWORD>(c.row.size()), &extent), c.found);
  EXPECT_EQ(extent.left, c.after.left);
  EXPECT_EQ(extent.right, c.after.right);
  EXPECT_EQ(extent.top, c.after.top);
  EXPECT_EQ(extent.bottom, c.after.bottom);
}

std::vector<BYTE> RowWith(size_t bytes, BYTE fill, std::vector<std::pair<size_t, BYTE>> set) {
  std::vector<BYTE> row(bytes, fill);
  for (auto [at, value] : set) row[at] = value;
  return row;
}

TEST(NullSearch1BPP, FindsTheFirstAndLastWordsWithSetBits) {
  // Edges fall on words of 4 bytes, or 32 bits: byte 5 lies in word 1, which gives 32 to 64. A
  // right edge further in is kept, so byte 9 with right at 40 ends with left 64 beyond right 40.
  const SearchCase cases[] = {
      {"no set bit", RowWith(16, 0x00, {}), {7, 1, 99, 2}, FALSE, {7, 1, 99, 2}},
      {"one bit in byte 5", RowWith(16, 0x00, {{5, 0x01}}), {0, 0, 128, 0}, TRUE, {32, 0, 64, 0}},
      {"bits in bytes 2 and 13",
       RowWith(16, 0x00, {{2, 0x80}, {13, 0x10}}),
       {0, 0, 128, 0},
       TRUE,
       {0, 0, 128, 0}},
      {"the right edge only shrinks",
       RowWith(16, 0x00, {{9, 0x02}}),
       {0, 0, 40, 0},
       TRUE,
       {64, 0, 40, 0}},
      {"the last long word",
       RowWith(40, 0x00, {{39, 0x01}}),
       {0, 0, 320, 0},
       TRUE,
       {288, 0, 320, 0}},
  };
  for (const SearchCase& c : cases) CheckSearch(NullSearch1BPP, c);
}

TEST(NullSearch8BPP, FindsTheFirstAndLastWordsWithNonWhitePixels) {
  // One byte is one pixel here, so the word around pixel 9 gives 8 to 12.
  const SearchCase cases[] = {
      {"all white", RowWith(20, 0xFF, {}), {3, 0, 20, 0}, FALSE, {3, 0, 20, 0}},
      {"one grey pixel at 9", RowWith(20, 0xFF, {{9, 0xFE}}), {0, 0, 20, 0}, TRUE, {8, 0, 12, 0}},
      {"pixels at 1 and 17",
       RowWith(20, 0xFF, {{1, 0}, {17, 0}}),
       {0, 0, 20, 0},
       TRUE,
       {0, 0, 20, 0}},
      {"the right edge only shrinks",
       RowWith(20, 0xFF, {{17, 0}}),
       {0, 0, 10, 0},
       TRUE,
       {16, 0, 10, 0}},
      {"a black pixel far out",
       RowWith(4968, 0xFF, {{4000, 0}}),
       {0, 0, 4968, 0},
       TRUE,
       {4000, 0, 4004, 0}},
  };
  for (const SearchCase& c : cases) CheckSearch(NullSearch8BPP, c);
}

}  // namespace
