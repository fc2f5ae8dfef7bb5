// Drawing the colour preview: a 24-bit sample recoloured pixel by pixel, a 256-colour sample
// by its colour table alone, the colour-balance chart left out of the palette preview, and
// nothing drawn for an empty slot or a picture the set's path cannot show.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "colour_preview/sample_correction.h"
#include "colour_preview/sample_drawing.h"
#include "colour_preview/sample_files.h"
#include "files.h"
#include "printer_ui_fixture.h"
#include "sample_bitmap_files.h"

namespace qdtest {
namespace {

// Writes small bitmap files into the driver directory, has them read into the sample set and drawn
// by DrawSampleBmp, and compares the pixels with colours corrected separately. The fixture puts
// one colour setting both into the UiInfo and into the lattice behind Corrected, so the two sides
// agree only if drawing uses that setting. A Target starts out white, which is how the tests
// recognise that nothing was drawn. The odd width makes the rows need padding, so a wrong row
// length would shift the picture.
constexpr int kWidth = 7;  // rows of 21 bytes padded to 24, and 7 padded to 8
constexpr int kHeight = 5;

// Uses the same MakeNewRGB as the module, so the tests prove where and to what the correction is
// applied, not that its colours are right.
Pixel Corrected(const std::vector<BYTE>& lattice, const Pixel& p) {
  BYTE out[3];
  MakeNewRGB(p[0], p[1], p[2], out, lattice.data());
  return {out[0], out[1], out[2]};
}

// ui_ is built from printer_, so printer_ must stay declared before it; the sample files are
// closed in the destructor while both still exist.
class SampleDrawing : public ::testing::Test {
 protected:
  SampleDrawing() : ui_(printer_.printer) {
    setting_.BaseColor = 2;
    setting_.Lightness = -4;
    setting_.Satruration = 6;
    setting_.Contrast = 3;
    setting_.Red = 2;
    setting_.Blue = -3;
    setting_.Preview = 1;
    ui_->WorkColor = setting_;
    // The lattice is computed from the complete setting, so a field changed later in setting_
    // would need a new MakeLut call.
    const PreviewAdjustments p = PreviewAdjustmentsOf(setting_);
    lattice_.resize(PREVIEW_LATTICE_SIZE);
    MakeLut(&p, lattice_.data());
  }
  ~SampleDrawing() override { CloseSampleFile(ui_.ui.get(), &ui_->SampleSet); }

  // Reads the slots 1 and 2 from the files, as the sheet does.
  void Load(LONG paletteDisplay, const std::string& first, const std::string& second) {
    // The same bytes go under the 24 and the 8 name, so a test decides the depth by the content it
    // passes, whichever name is read.
    WriteFileBytes(printer_.copy.File("QD5293photo24.bmp"), first);
    WriteFileBytes(printer_.copy.File("QD5293photo8.bmp"), first);
    WriteFileBytes(printer_.copy.File("QD5293graph24.bmp"), second);
    WriteFileBytes(printer_.copy.File("QD5293graph8.bmp"), second);
    ui_->PaletteDisplay = paletteDisplay;
    ReadSampleFiles(ui_.ui.get(), &ui_->SampleSet);
  }

  void Draw(UINT control, const Target& target) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = control;
    // Any other action would leave the target white, as the last test shows with ODA_FOCUS.
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = target.dc();
    item.rcItem = {0, 0, target.width(), target.height()};
    DrawSampleBmp(ui_.ui.get(), &item);
  }

  // All three channels change from row to row, so upside-down rows or swapped channels would show.
  // Values wrap at 256: red at (6, 4) is 266, stored as 10.
  static Pixel Source(int x, int y) {
    return {uint8_t(37 * x + 11 * y), uint8_t(255 - 29 * y), uint8_t(200 - 13 * x + 3 * y)};
  }
  static std::vector<Pixel> Palette() {
    std::vector<Pixel> palette;
    for (int i = 0; i < 256; ++i) palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
    return palette;
  }
  // Spreads the pixels over the table, wrapping at 256: (6, 4) gives 186 + 228 = 414, thus entry
  // 158.
  static uint8_t Index(int x, int y) { return uint8_t(x * 31 + y * 57); }

  PrinterOnCopy printer_;
  UiInfoOf ui_;
  ColorSetting setting_{};
  std::vector<BYTE> lattice_;
};

TEST_F(SampleDrawing, ATwentyFourBitSampleIsRecolouredPixelByPixel) {
  Load(0, Bitmap24(kWidth, kHeight, Source), "");
  Target target(kWidth, kHeight);
  Draw(5003, target);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      EXPECT_EQ(target.At(x, y), Corrected(lattice_, Source(x, y))) << x << "," << y;
    }
  }
}

TEST_F(SampleDrawing, APaletteSampleRecoloursExactlyItsColourTable) {
  const std::string file = Bitmap8(kWidth, kHeight, Palette(), Index);
  Load(1, file, "");
  SampleSet& set = ui_->SampleSet;
  ASSERT_EQ(set.PaletteSamples, 1);
  // ColorCorrectPalette is called directly here and gets only the set and the slot number, so the
  // setting must be in the set itself.
  set.Color = setting_;
  const SampleBitmap* slot = SampleSlot(&set, 1);
  ASSERT_NE(slot, nullptr);
  // The palette is corrected in place in the work buffer, which therefore needs the whole file
  // image first.
  std::memcpy(set.WorkBuffer, slot->Image, slot->bfSize);
  ColorCorrectPalette(&set, 1);
  const std::vector<Pixel> palette = Palette();
  for (int i = 0; i < 256; ++i) {
    // The table follows the 14-byte file header and the 40-byte info header. Its entries are blue,
    // green, red and a reserved byte, so entry 10 starts at 54 + 40 = 94 and its red is at 96.
    const BYTE* entry = set.WorkBuffer + 54 + 4 * i;
    EXPECT_EQ((Pixel{entry[2], entry[1], entry[0]}), Corrected(lattice_, palette[i])) << i;
    EXPECT_EQ(entry[3], 0) << i;
  }
  EXPECT_EQ(std::memcmp(set.WorkBuffer + slot->bfOffBits, file.data() + slot->bfOffBits,
                        slot->bfSize - slot->bfOffBits),
            0)
      << "the pixel indices stay as they are";
  EXPECT_EQ(std::memcmp(set.WorkBuffer, file.data(), 54), 0) << "and so do the headers";

  Target target(kWidth, kHeight);
  Draw(5003, target);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      EXPECT_EQ(target.At(x, y), Corrected(lattice_, palette[Index(x, y)])) << x << "," << y;
    }
  }
  EXPECT_EQ(std::memcmp(slot->Image, file.data(), file.size()), 0)
      << "drawing works on a copy: the file image is drawn afresh each time";
}

TEST_F(SampleDrawing, TheColourTableOfAShorterPaletteIsShownThroughAsManyEntries) {
  // Three entries for seven columns: the indices run 0, 1, 2, 0, 1, 2, 0.
  std::vector<Pixel> palette = {{255, 0, 0}, {0, 0, 255}, {10, 200, 30}};
  Load(1,
       Bitmap8(
           kWidth, kHeight, palette, [](int x, int) { return uint8_t(x % 3); }, 3, 3),
       "");
  Target target(kWidth, kHeight);
  Draw(5003, target);
  for (int x = 0; x < kWidth; ++x)
    EXPECT_EQ(target.At(x, 2), Corrected(lattice_, palette[x % 3])) << x;
}

TEST_F(SampleDrawing, TheBalanceChartIsLeftOutOfThePalettePreview) {
  // The chart must be on disk before Load, which reads the sample files.
  WriteFileBytes(printer_.copy.File("QD5293balance.bmp"), Bitmap24(kWidth, kHeight, Source));
  Load(0, Bitmap24(kWidth, kHeight, Source), "");
  Target chart(kWidth, kHeight);
  Draw(COLOR_BALANCE_CONTROL, chart);
  EXPECT_EQ(chart.At(3, 2), Corrected(lattice_, Source(3, 2)));
  // The first set is closed before Load reads a second one into the same SampleSet.
  CloseSampleFile(ui_.ui.get(), &ui_->SampleSet);

  Load(1, Bitmap8(kWidth, kHeight, Palette(), Index), "");
  Target none(kWidth, kHeight);
  Draw(COLOR_BALANCE_CONTROL, none);
  EXPECT_EQ(none.At(3, 2), (Pixel{255, 255, 255}));
}

TEST_F(SampleDrawing, NothingIsDrawnForAnEmptySlotOrAPictureThePathCannotShow) {
  // Slot 1 holds a palette picture, slot 2 a 24-bit one: the set goes over to 24-bit
  // pictures, and the palette picture is then not drawn at all.
  Load(1, Bitmap8(kWidth, kHeight, Palette(), Index), Bitmap24(kWidth, kHeight, Source));
  ASSERT_EQ(ui_->SampleSet.PaletteSamples, 0);
  // 1 selects the palette picture, which is passed over now; the other values select no picture
  // that was loaded here.
  for (BYTE preview : {1, 3, 0, 9}) {
    ui_->WorkColor.Preview = preview;
    Target target(kWidth, kHeight);
    Draw(5003, target);
    EXPECT_EQ(target.At(2, 2), (Pixel{255, 255, 255})) << int(preview);
  }
  ui_->WorkColor.Preview = 2;
  Target target(kWidth, kHeight);
  Draw(5003, target);
  EXPECT_EQ(target.At(2, 2), Corrected(lattice_, Source(2, 2)));

  // Only the whole item is drawn.
  Target focus(kWidth, kHeight);
  // Preview is still 2, whose picture was drawn just above, so only the action can be the reason
  // that this target stays white.
  DRAWITEMSTRUCT item{
      ODT_BUTTON, 5003, 0, ODA_FOCUS, 0, nullptr, focus.dc(), {0, 0, kWidth, kHeight}, 0};
  DrawSampleBmp(ui_.ui.get(), &item);
  EXPECT_EQ(focus.At(2, 2), (Pixel{255, 255, 255}));
}

}  // namespace
}  // namespace qdtest
