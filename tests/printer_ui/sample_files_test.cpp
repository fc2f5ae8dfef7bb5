// The colour preview's sample pictures: the shipped ones read for either display, a sample
// without colour table turning a palette set into 24-bit pictures, and bitmap files that are
// not sample pictures refused before anything of them is used.
#include <gtest/gtest.h>

#include <cstring>

#include "colour_preview/sample_files.h"
#include "files.h"
#include "printer_ui_fixture.h"
#include "sample_bitmap_files.h"

namespace qdtest {
namespace {

// Image holds raw bytes that begin with the file header, as the tests below use the same offset on
// whole files. The value is copied out because a WORD inside a byte buffer need not be aligned.
WORD BitCount(const SampleBitmap& slot) {
  WORD bits = 0;
  std::memcpy(&bits, slot.Image + BI_BIT_COUNT, sizeof bits);
  return bits;
}

// Both display kinds run through one UiInfo, so the second round also shows that a closed sample
// set can be filled again.
TEST(SampleFiles, TheShippedPicturesAreReadForEitherDisplay) {
  TestPrinter printer;
  UiInfoOf ui(printer);
  for (LONG palette : {0, 1}) {
    ui->PaletteDisplay = palette;
    ReadSampleFiles(ui.ui.get(), &ui->SampleSet);
    const SampleSet& set = ui->SampleSet;
    EXPECT_EQ(set.PaletteSamples, palette);
    ASSERT_NE(set.WorkBuffer, nullptr);
    for (int slot = 1; slot <= 4; ++slot) {
      // ASSERT stops the test here, because the lines below dereference the pointer.
      const SampleBitmap* bitmap = SampleSlot(&set, slot);
      ASSERT_NE(bitmap, nullptr) << slot;
      EXPECT_EQ(BitCount(*bitmap), palette == 1 ? 8 : 24) << slot;
      // The two headers take 14 + 40 = 54 bytes, so a colour table starts at 54. An 8-bit picture
      // has 256 entries of 4 bytes, which puts its pixels at 54 + 1024 = 1078. A 24-bit picture
      // has no table, hence offset 0 and pixels at 54.
      EXPECT_EQ(bitmap->ColorTableOffset, palette == 1 ? 54u : 0u) << slot;
      EXPECT_EQ(bitmap->bfOffBits, palette == 1 ? 54u + 1024 : 54u) << slot;
      EXPECT_EQ(bitmap->hFile, nullptr) << "closed once read";
    }
    // Comparing the two truth values checks both directions: the chart must be there for palette 0
    // and must be absent for palette 1.
    EXPECT_EQ(SampleSlot(&set, COLOR_BALANCE_SLOT) != nullptr, palette == 0)
        << "the balance chart is read for the 24-bit preview only";
    CloseSampleFile(ui.ui.get(), &ui->SampleSet);
    EXPECT_EQ(set.WorkBuffer, nullptr);
    // set refers to the UiInfo's own SampleSet, so it shows the state after closing without being
    // fetched again.
    for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(SampleSlot(&set, slot), nullptr);
  }
}

// Three of the four 8-bit files are the shipped ones and one is replaced by a 24-bit picture under
// the same name. This needs a printer on a copy of the driver directory, as the test writes into
// it.
TEST(SampleFiles, ASampleWithoutColourTableTurnsAPaletteSetIntoTwentyFourBitPictures) {
  PrinterOnCopy printer;
  for (const char* name : {"QD5293photo8.bmp", "QD5293text8.bmp", "QD5293chart8.bmp"}) {
    WriteFileBytes(printer.copy.File(name), ReadFileBytes(DriverDirectory() + "/" + name));
  }
  // The largest red value is 20 x 9 = 180, which still fits a byte.
  WriteFileBytes(printer.copy.File("QD5293graph8.bmp"), Bitmap24(10, 6, [](int x, int y) {
                   return Pixel{uint8_t(20 * x), uint8_t(y), 7};
                 }));
  UiInfoOf ui(printer.printer);
  ui->PaletteDisplay = 1;
  ReadSampleFiles(ui.ui.get(), &ui->SampleSet);
  // The set as a whole stops counting as palette samples although PaletteDisplay is still 1. Slot
  // 2 is the replaced picture and has no table, while slot 1 keeps the table of its own file at
  // 54.
  EXPECT_EQ(ui->SampleSet.PaletteSamples, 0);
  ASSERT_NE(SampleSlot(&ui->SampleSet, 2), nullptr);
  EXPECT_EQ(SampleSlot(&ui->SampleSet, 2)->ColorTableOffset, 0u);
  EXPECT_EQ(SampleSlot(&ui->SampleSet, 1)->ColorTableOffset, 54u);
  CloseSampleFile(ui.ui.get(), &ui->SampleSet);
}

TEST(SampleFiles, BitmapFilesThatAreNotSamplePicturesAreRefused) {
  // Each call builds a fresh file, so one spoilt case can't carry over into the next. A row of 5
  // pixels is 15 bytes padded to 16, so 3 rows take 48 bytes of pixels.
  auto good24 = [] { return Bitmap24(5, 3, [](int, int) { return Pixel{1, 2, 3}; }); };
  auto good8 = [] {
    return Bitmap8(6, 2, {{9, 8, 7}, {1, 2, 3}}, [](int x, int) { return uint8_t(x % 2); });
  };
  struct Case {
    const char* name;
    std::string file;
  };
  std::vector<Case> cases;
  // The file is taken by value, changed in place by f and then moved into the case list.
  auto spoil = [&](const char* name, std::string file, const std::function<void(std::string&)>& f) {
    f(file);
    cases.push_back({name, std::move(file)});
  };
  // Only the last byte goes. bfSize still gives the old length, so the header now promises more
  // than the file has.
  spoil("cut short of bfSize", good24(), [](std::string& f) { f.resize(f.size() - 1); });
  spoil("bfSize beyond the file", good24(), [](std::string& f) { Put32(f, BF_SIZE, 1u << 30); });
  spoil("bfSize below the headers", good24(), [](std::string& f) { Put32(f, BF_SIZE, 40); });
  spoil("not BM", good24(), [](std::string& f) { f[0] = 'X'; });
  spoil("bits offset beyond the file", good24(),
        [](std::string& f) { Put32(f, BF_OFF_BITS, static_cast<uint32_t>(f.size()) + 4); });
  spoil("bits offset inside the headers", good24(),
        [](std::string& f) { Put32(f, BF_OFF_BITS, 20); });
  // Four rows of 16 bytes need 64 bytes where the file has 48.
  spoil("rows beyond the file", good24(), [](std::string& f) { Put32(f, BI_HEIGHT, 4); });
  // A width of 6 makes rows of 18 bytes padded to 20, so 3 rows need 60 bytes instead of 48. A
  // width that only used up the padding byte would not show this.
  spoil("width of the rows beyond the file", good24(),
        [](std::string& f) { Put32(f, BI_WIDTH, 6); });
  spoil("a larger information header", good24(), [](std::string& f) { Put32(f, BI_SIZE, 108); });
  spoil("compressed", good24(), [](std::string& f) { Put32(f, BI_COMPRESSION, 1); });
  spoil("16 bits a pixel", good24(), [](std::string& f) { Put16(f, BI_BIT_COUNT, 16); });
  spoil("two planes", good24(), [](std::string& f) { Put16(f, BI_PLANES, 2); });
  spoil("no width", good24(), [](std::string& f) { Put32(f, BI_WIDTH, 0); });
  spoil("no height", good24(), [](std::string& f) { Put32(f, BI_HEIGHT, 0); });
  // As a signed 32-bit value this is -2147483648, whose positive counterpart does not fit the
  // type, so a row count can't be had by negating it.
  spoil("the most negative height", good24(),
        [](std::string& f) { Put32(f, BI_HEIGHT, 0x80000000u); });
  spoil("a side beyond 8192 pixels", good24(), [](std::string& f) { Put32(f, BI_WIDTH, 70000); });
  // An 8-bit pixel can select 256 colours at most, so 257 is the first count that is too large.
  spoil("more colours in use than the table holds", good8(),
        [](std::string& f) { Put32(f, BI_CLR_USED, 257); });
  cases.push_back({"an 8-bit picture with a short colour table",
                   Bitmap8(
                       4, 2, {{1, 1, 1}}, [](int, int) { return uint8_t(0); }, 16)});
  cases.push_back({"an 8-bit picture without colour table",
                   Bitmap8(
                       4, 2, {}, [](int, int) { return uint8_t(0); }, 0)});
  cases.push_back({"empty", ""});

  PrinterOnCopy printer;
  UiInfoOf ui(printer.printer);
  // FillBitmapData gets only the set and a file name, so the printer has to be in the set before
  // the first call.
  ui->SampleSet.hPrinter = printer.printer.handle();
  const std::string path = printer.copy.File("sample.bmp");
  // Both unspoilt pictures must load from this path first. Otherwise a wrong path or printer would
  // make every refusal below pass for the wrong reason.
  WriteFileBytes(path, good24());
  FillBitmapData(&ui->SampleSet, 1, u"sample.bmp");
  ASSERT_NE(SampleSlot(&ui->SampleSet, 1), nullptr) << "the unspoilt picture is read";
  WriteFileBytes(path, good8());
  FillBitmapData(&ui->SampleSet, 1, u"sample.bmp");
  ASSERT_NE(SampleSlot(&ui->SampleSet, 1), nullptr);
  // Every case goes through the same file and slot. The slot still holds the good 8-bit picture
  // when the first case is read, so a null slot also shows that a refused file does not leave the
  // earlier picture in place.
  for (const Case& c : cases) {
    WriteFileBytes(path, c.file);
    FillBitmapData(&ui->SampleSet, 1, u"sample.bmp");
    EXPECT_EQ(SampleSlot(&ui->SampleSet, 1), nullptr) << c.name;
  }
  FillBitmapData(&ui->SampleSet, 1, u"missing.bmp");
  EXPECT_EQ(SampleSlot(&ui->SampleSet, 1), nullptr) << "a missing file";
  // The open call reports failure with INVALID_HANDLE_VALUE and not with null, so callers must
  // compare with that value.
  EXPECT_EQ(OpenSampleFile(printer.printer.handle(), u"missing.bmp"), INVALID_HANDLE_VALUE);
  CloseSampleFile(ui.ui.get(), &ui->SampleSet);
}

}  // namespace
}  // namespace qdtest
