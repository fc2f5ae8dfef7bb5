// Reading look-up records from the printer's colour look-up file: the file order of the
// base colours, and no record from a file that is missing, short or not ascending.
#include <gtest/gtest.h>

#include "colour_test_support.h"
#include "shared/colour_math.h"

namespace {

// A file whose record of base colour m holds the colour (m, 10 m, 20 m) everywhere.
std::string MarkedLutFile() {
  std::string file;
  // The file stores the base colours in the order 1, 3, 4, 2, so the record of base colour 2 is
  // the last. The largest mark is 20 * 4 = 80 and fits in a byte.
  for (BYTE mode : {1, 3, 4, 2}) {
    file += qdtest::SerializeLut(*qdtest::UniformLut(mode, 10 * mode, 20 * mode));
  }
  return file;
}

// The first grid byte is the first channel of the uniform colour, which in a marked file is the
// base colour number itself.
BYTE GridMark(const ColourLut& lut) { return lut.grid[0]; }

TEST(ReadLut, FindsEachBaseColourInFileOrder) {
  std::string file = MarkedLutFile();
  ASSERT_EQ(file.size(), LUT_FILE_SIZE);
  qdtest::LutPrinter printer(&file);
  for (BYTE mode = 1; mode <= 4; ++mode) {
    auto lut = std::make_unique<ColourLut>();
    ASSERT_TRUE(ReadLut(printer.handle(), mode, printer.epd(), lut->L, lut->a, lut->b, lut->grid));
    EXPECT_EQ(GridMark(*lut), mode);
    // The last grid byte is the third channel of the last node, so a read that stopped early would
    // show.
    EXPECT_EQ(lut->grid[COLOR_TABLE_SIZE - 1], 20 * mode) << "the whole grid is read";
    EXPECT_EQ(lut->L[16], 100);
    EXPECT_EQ(lut->a[0], -120);
  }
  auto lut = std::make_unique<ColourLut>();
  EXPECT_TRUE(ReadLut(printer.handle(), 0x0303, printer.epd(), lut->L, lut->a, lut->b, lut->grid));
  EXPECT_EQ(GridMark(*lut), 3) << "only the low byte of the mode counts";
}

TEST(ReadLut, ReadsNothingForAnotherMode) {
  std::string file = MarkedLutFile();
  qdtest::LutPrinter printer(&file);
  for (LONG mode : {0, 5, 255}) {
    // Fills the record with a known byte first, so that a refused read that still wrote to its
    // first grid byte would be noticed.
    auto lut = qdtest::UniformLut(0x55, 0x55, 0x55);
    EXPECT_FALSE(ReadLut(printer.handle(), mode, printer.epd(), lut->L, lut->a, lut->b, lut->grid));
    EXPECT_EQ(GridMark(*lut), 0x55) << mode;
  }
}

TEST(LoadColourLut, GivesNoRecordFromAMissingOrShortFile) {
  auto lut = std::make_unique<ColourLut>();
  {
    qdtest::LutPrinter printer(nullptr);
    EXPECT_FALSE(LoadColourLut(printer.handle(), 1, printer.epd(), lut.get())) << "missing";
  }
  {
    // Here the description is what lacks the entry, unlike the case above.
    qdtest::LutPrinter printer(nullptr, false);
    EXPECT_FALSE(LoadColourLut(printer.handle(), 1, printer.epd(), lut.get()))
        << "the EPD file names no look-up file";
  }
  std::string file = MarkedLutFile();
  // Only the last record, that of base colour 2, becomes short. Base colour 4 lies just before it
  // and must still load.
  file.pop_back();
  qdtest::LutPrinter printer(&file);
  // This load also fills the record with real values, so the zeros checked after the failed load
  // show that it was cleared and not merely never written.
  EXPECT_TRUE(LoadColourLut(printer.handle(), 4, printer.epd(), lut.get()));
  EXPECT_FALSE(LoadColourLut(printer.handle(), 2, printer.epd(), lut.get()))
      << "the last record lacks its last byte";
  EXPECT_EQ(GridMark(*lut), 0) << "nothing of the short record is kept";
  EXPECT_EQ(lut->L[16], 0);
  EXPECT_FALSE(LoadColourLut(printer.handle(), 1, nullptr, lut.get())) << "no description";
}

TEST(LoadColourLut, RejectsARecordWhoseAxesAreNotStrictlyAscending) {
  std::string file;
  auto flatL = qdtest::UniformLut(1, 10, 20);
  // Two equal neighbours are enough to break a strictly ascending axis, even though the values
  // never fall.
  flatL->L[5] = flatL->L[4];
  auto swappedB = qdtest::UniformLut(3, 30, 60);
  // Puts the fault in the last pair of another axis, so a check that stops one step early or looks
  // only at L* would miss it.
  std::swap(swappedB->b[15], swappedB->b[16]);
  auto good = qdtest::UniformLut(4, 40, 80);
  auto zeroA = qdtest::UniformLut(2, 20, 40);
  for (LONG& v : zeroA->a) v = 0;
  // Follows the file order 1, 3, 4, 2, so each record is found under the base colour it was made
  // for.
  for (const ColourLut* lut : {flatL.get(), swappedB.get(), good.get(), zeroA.get()}) {
    file += qdtest::SerializeLut(*lut);
  }
  qdtest::LutPrinter printer(&file);
  auto lut = std::make_unique<ColourLut>();
  EXPECT_FALSE(LoadColourLut(printer.handle(), 1, printer.epd(), lut.get()));
  EXPECT_FALSE(LoadColourLut(printer.handle(), 3, printer.epd(), lut.get()));
  EXPECT_FALSE(LoadColourLut(printer.handle(), 2, printer.epd(), lut.get()));
  // The intact record loads although both of its neighbours are refused, so each record is judged
  // by itself.
  EXPECT_TRUE(LoadColourLut(printer.handle(), 4, printer.epd(), lut.get()));
  EXPECT_EQ(GridMark(*lut), 4);
}

}  // namespace
