// The spool-side colour table: the built-in tables for the presets and the computed table for
// the custom settings, chosen by ColorMode.
#include <gtest/gtest.h>

#include <cstring>

#include "colour_test_support.h"
#include "files.h"
#include "hooks/colour_table.h"
#include "shared/colour_math.h"

namespace {

// Reads one grid point of the 17 x 17 x 17 table, three bytes each, with k running fastest. Point
// (8, 8, 8) is number 8 x 289 + 8 x 17 + 8 = 2456 and starts at byte 7368.
std::vector<BYTE> Entry(const BYTE* table, int i, int j, int k) {
  const BYTE* e = table + 3 * ((i * 17 + j) * 17 + k);
  return {e[0], e[1], e[2]};
}

TEST(BuiltinColourTables, HoldTheTellingPoints) {
  struct Case {
    const char* name;
    const BYTE* table;
    // The expected entries at the far end of each axis and at the middle of the grey diagonal.
    std::vector<BYTE> red, green, blue, grey;
  } cases[] = {
      {"std_rdt", std_rdt, {255, 11, 24}, {91, 255, 17}, {21, 65, 255}, {124, 127, 141}},
      {"ext_rdt", ext_rdt, {255, 11, 24}, {91, 255, 17}, {21, 65, 255}, {124, 127, 141}},
      {"pho_rdt", pho_rdt, {255, 11, 28}, {127, 255, 69}, {24, 100, 254}, {129, 136, 145}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Entry(c.table, 0, 0, 0), (std::vector<BYTE>{0, 0, 0}));
    EXPECT_EQ(Entry(c.table, 16, 16, 16), (std::vector<BYTE>{255, 255, 255}));
    EXPECT_EQ(Entry(c.table, 16, 0, 0), c.red);
    EXPECT_EQ(Entry(c.table, 0, 16, 0), c.green);
    EXPECT_EQ(Entry(c.table, 0, 0, 16), c.blue);
    EXPECT_EQ(Entry(c.table, 8, 8, 8), c.grey);
    // The built-in arrays are longer than the table proper, and the bytes after it must be zero.
    for (DWORD i = COLOR_TABLE_SIZE; i < BUILTIN_COLOR_TABLE_SIZE; ++i) {
      EXPECT_EQ(c.table[i], 0) << "stored byte " << i;
    }
  }
  // std_rdt and ext_rdt agree at all the points tested above, so only this comparison would notice
  // one being used in place of the other.
  EXPECT_NE(std::memcmp(std_rdt, ext_rdt, COLOR_TABLE_SIZE), 0) << "they differ elsewhere";
}

TEST(BuiltinColourTables, GreysRiseSmoothlyFromBlackToWhite) {
  for (const BYTE* table : {std_rdt, ext_rdt, pho_rdt}) {
    std::vector<BYTE> previous = Entry(table, 0, 0, 0);
    for (int i = 1; i < 17; ++i) {
      std::vector<BYTE> grey = Entry(table, i, i, i);
      for (int c = 0; c < 3; ++c) {
        // Every channel must rise strictly at each step. An even climb would be about 16 a step,
        // so the limit of 40 allows a curve but no jump.
        EXPECT_GT(grey[c], previous[c]) << i;
        EXPECT_LE(grey[c] - previous[c], 40) << i;
      }
      previous = grey;
    }
  }
}

class SpoolColourTable : public ::testing::Test {
 protected:
  SpoolColourTable()
      : lutFile(qdtest::ReadFileBytes(qdtest::DriverDirectory() + "/QD5293lut.dat")),
        printer(&lutFile) {}

  LONG Make(const DriverDevmode& s, std::vector<BYTE>& table) {
    // Refilled before each call, so that a table left untouched can be told from one that was
    // written.
    table.assign(COLOR_TABLE_SIZE, 0xAB);
    return MakeDownloadColCorTbl(printer.handle(), &s, printer.epd(), table.data());
  }

  // Must stay declared ahead of printer, which is given its address: members are constructed in
  // declaration order and destroyed in reverse.
  std::string lutFile;
  qdtest::LutPrinter printer;
};

TEST_F(SpoolColourTable, PresetsCopyTheBuiltinTables) {
  struct Case {
    BYTE colorMode;
    LONG result;
    // The results match the state numbers the colour coders take: 5 for the standard table, which
    // lets pure primaries pass uncorrected, and 1 for other tables.
    const BYTE* table;
  } cases[] = {{2, 5, std_rdt}, {3, 1, pho_rdt}, {4, 1, ext_rdt}};
  for (const Case& c : cases) {
    // Base colour 0 gives no table in the custom modes, so success here shows that the presets
    // don't depend on it.
    DriverDevmode s = qdtest::NeutralColourSettings(0);
    s.dmPrivate.ColorMode = c.colorMode;
    std::vector<BYTE> table;
    EXPECT_EQ(Make(s, table), c.result) << int(c.colorMode);
    EXPECT_EQ(std::memcmp(table.data(), c.table, COLOR_TABLE_SIZE), 0) << int(c.colorMode);
  }
}

TEST_F(SpoolColourTable, MonochromeAndColourMode0GiveNoTable) {
  for (BYTE mode : {0, 5}) {
    // Base colour 1 is usable, so the missing table is due to the mode alone.
    DriverDevmode s = qdtest::NeutralColourSettings(1);
    s.dmPrivate.ColorMode = mode;
    std::vector<BYTE> table;
    EXPECT_EQ(Make(s, table), 0);
    EXPECT_EQ(table[0], 0xAB);
  }
}

TEST_F(SpoolColourTable, CustomSettingsComputeFromTheirBaseColour) {
  struct Case {
    BYTE colorMode, customMode, base1, base3;
    LONG result;
    // The look-up record expected: base1 when customMode is 0, base3 when it is 255. The two bases
    // differ in every row, so picking the wrong one shows. The result is 5 just where the record
    // is 2.
    BYTE record;
  } cases[] = {
      {1, 0, 1, 2, 1, 1},    {16, 0, 2, 1, 5, 2},  {6, 0, 3, 1, 1, 3},
      {16, 255, 1, 4, 1, 4}, {1, 255, 3, 2, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.colorMode) << " " << int(c.customMode));
    DriverDevmode s = qdtest::NeutralColourSettings(c.base1);
    s.dmPrivate.ColorMode = c.colorMode;
    s.dmPrivate.CustomColorMode = c.customMode;
    s.dmPrivate.CustomColor3.BaseColor = c.base3;
    s.dmPrivate.CustomColor1.Contrast = 4;  // limits 100 and 0 here, not 50 (1 +- 1 / c)
    std::vector<BYTE> table;
    EXPECT_EQ(Make(s, table), c.result);
    ColourLut lut;
    ASSERT_TRUE(LoadColourLut(printer.handle(), c.record, printer.epd(), &lut));
    std::vector<BYTE> expected(COLOR_TABLE_SIZE);
    // The expected table comes from the same builder, so this checks which record and limits are
    // chosen, not the arithmetic.
    BuildColourTable(expected.data(), &s, 100, 0, lut);
    EXPECT_EQ(table, expected);
  }
}

TEST_F(SpoolColourTable, NoTableWithoutAUsableLookUpRecord) {
  // Values on either side of the base colours 1 to 4 used above.
  for (BYTE base : {0, 5}) {
    DriverDevmode s = qdtest::NeutralColourSettings(base);
    s.dmPrivate.ColorMode = 16;
    std::vector<BYTE> table;
    EXPECT_EQ(Make(s, table), 0);
    EXPECT_EQ(table[0], 0xAB);
  }
  // A printer with no look-up file behind it: custom settings then give no table and leave the
  // buffer alone.
  qdtest::LutPrinter missing(nullptr);
  DriverDevmode s = qdtest::NeutralColourSettings(1);
  s.dmPrivate.ColorMode = 1;
  std::vector<BYTE> table(COLOR_TABLE_SIZE, 0xAB);
  EXPECT_EQ(MakeDownloadColCorTbl(missing.handle(), &s, missing.epd(), table.data()), 0);
  EXPECT_EQ(table[0], 0xAB);
  s.dmPrivate.ColorMode = 2;
  EXPECT_EQ(MakeDownloadColCorTbl(missing.handle(), &s, missing.epd(), table.data()), 5)
      << "the built-in tables need no file";
}

}  // namespace
