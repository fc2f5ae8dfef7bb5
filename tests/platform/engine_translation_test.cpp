/*
 * Checks palettes and the translation objects built from pairs of them. A test makes the palettes,
 * creates an XLATEOBJ from source to destination, then translates single values with
 * XLATEOBJ_iXlate. Indexed sources use a table, direct ones are converted by the position of their
 * colour fields. Small owners free the objects at the end of the scope, translations before the
 * palettes they were made from, because they are declared later.
 */
#include <gtest/gtest.h>

#include "engine_fixtures.h"

namespace {

struct Palette {
  explicit Palette(HPALETTE h) : handle(h) {}
  ~Palette() { EngDeletePalette(handle); }
  HPALETTE handle;
};

struct Xlate {
  explicit Xlate(XLATEOBJ* x) : xlo(x) {}
  ~Xlate() { platform::DeleteXlateObj(xlo); }
  XLATEOBJ* xlo;
};

TEST(EnginePalettes, RefusesWhatCannotBeAPalette) {
  EXPECT_EQ(EngCreatePalette(PAL_INDEXED, 0, nullptr, 0, 0, 0), nullptr);
  // A bit field palette needs a mask for each colour, and green is zero here.
  EXPECT_EQ(EngCreatePalette(PAL_BITFIELDS, 0, nullptr, 0xF800, 0, 0x1F), nullptr);
  EXPECT_EQ(EngCreatePalette(0x40, 0, nullptr, 0, 0, 0), nullptr);
  // A direct RGB palette is complete without a colour list or masks.
  HPALETTE rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  ASSERT_NE(rgb, nullptr);
  EXPECT_TRUE(EngDeletePalette(rgb));
  EXPECT_FALSE(EngDeletePalette(rgb)) << "a deleted palette is gone";
}

TEST(EngineTranslation, IndexedSourcesGetATableOfDestinationValues) {
  ULONG colours[3] = {0x000000, 0x0000FF, 0xFFFFFF};  // black, red, white (red low)
  Palette indexed(EngCreatePalette(PAL_INDEXED, 3, colours, 0, 0, 0));
  Palette bgr(EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0));
  Xlate x(platform::CreateXlateObj(indexed.handle, bgr.handle));
  ASSERT_NE(x.xlo, nullptr);
  EXPECT_EQ(x.xlo->flXlate, XO_TABLE);
  EXPECT_EQ(x.xlo->iSrcType, PAL_INDEXED);
  EXPECT_EQ(x.xlo->iDstType, PAL_BGR);
  ASSERT_EQ(x.xlo->cEntries, 3u);
  // Table entries are already in the destination's form: red 0x0000FF is stored as 0xFF0000.
  EXPECT_EQ(x.xlo->pulXlate[1], 0xFF0000u) << "red has blue in the low byte of a BGR value";
  EXPECT_EQ(XLATEOBJ_iXlate(x.xlo, 2), 0xFFFFFFu);
  EXPECT_EQ(XLATEOBJ_iXlate(x.xlo, 7), 0u) << "an index beyond the table";
}

TEST(EngineTranslation, DirectSourcesConvertThroughBothPalettes) {
  Palette rgb(EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0));
  Palette bgr(EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0));
  Palette rgb565(EngCreatePalette(PAL_BITFIELDS, 0, nullptr, 0xF800, 0x07E0, 0x001F));
  ULONG mono[2] = {0x000000, 0xFFFFFF};
  Palette twoColours(EngCreatePalette(PAL_INDEXED, 2, mono, 0, 0, 0));

  Xlate same(platform::CreateXlateObj(rgb.handle, rgb.handle));
  EXPECT_EQ(same.xlo->flXlate, XO_TRIVIAL);
  // No palette on either side means that colours pass unchanged, as with a null object.
  Xlate identity(platform::CreateXlateObj(nullptr, nullptr));
  EXPECT_EQ(XLATEOBJ_iXlate(identity.xlo, 0x123456), 0x123456u);
  EXPECT_EQ(XLATEOBJ_iXlate(nullptr, 0x123456), 0x123456u);
  EXPECT_EQ(XLATEOBJ_iXlate(identity.xlo, 0xFF123456), 0x123456u)
      << "the fourth byte of a 32-bit pixel is not part of its colour";

  Xlate swap(platform::CreateXlateObj(rgb.handle, bgr.handle));
  EXPECT_EQ(swap.xlo->flXlate, 0u);
  EXPECT_EQ(XLATEOBJ_iXlate(swap.xlo, 0x0000FF), 0xFF0000u);
  EXPECT_EQ(XLATEOBJ_iXlate(swap.xlo, 0x112233), 0x332211u);

  Xlate fields(platform::CreateXlateObj(rgb565.handle, rgb.handle));
  // Five or six bits are stretched to the full range, so 31 of 31 gives 0xFF and not 0xF8.
  EXPECT_EQ(XLATEOBJ_iXlate(fields.xlo, 0xF800), 0x0000FFu) << "full red";
  EXPECT_EQ(XLATEOBJ_iXlate(fields.xlo, 0x07E0), 0x00FF00u) << "full green";
  EXPECT_EQ(XLATEOBJ_iXlate(fields.xlo, 0x001F), 0xFF0000u) << "full blue";
  Xlate back(platform::CreateXlateObj(rgb.handle, rgb565.handle));
  EXPECT_EQ(XLATEOBJ_iXlate(back.xlo, 0xFFFFFF), 0xFFFFu);

  // A direct colour going to an indexed palette becomes the index of the closest entry. For
  // 0x808080 each channel is 128 from black and 127 from white, so the answer is 1.
  Xlate nearest(platform::CreateXlateObj(rgb.handle, twoColours.handle));
  EXPECT_EQ(XLATEOBJ_iXlate(nearest.xlo, 0x202020), 0u);
  EXPECT_EQ(XLATEOBJ_iXlate(nearest.xlo, 0x808080), 1u) << "mid grey is nearer white";
  EXPECT_EQ(XLATEOBJ_iXlate(nearest.xlo, 0xF0F0F0), 1u);
}

TEST(EngineTranslation, ObjectsTheEngineDidNotMakeAreReadByTheirFields) {
  ULONG vector[2] = {0x000000, 0xABCDEF};
  // A table built by hand follows the same rule as the engine's own: index 1 is read from the
  // vector, and index 2 lies past its two entries and gives 0.
  XLATEOBJ table{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 2, vector};
  EXPECT_EQ(XLATEOBJ_iXlate(&table, 1), 0xABCDEFu);
  EXPECT_EQ(XLATEOBJ_iXlate(&table, 2), 0u);
  // With no table and no flags, the source and destination types alone tell that red and blue
  // change places.
  XLATEOBJ swap{0, 0, PAL_RGB, PAL_BGR, 0, nullptr};
  EXPECT_EQ(XLATEOBJ_iXlate(&swap, 0x0000FF), 0xFF0000u);
  XLATEOBJ other{0, 0, PAL_BITFIELDS, PAL_RGB, 0, nullptr};
  EXPECT_EQ(XLATEOBJ_iXlate(&other, 0x1234), 0x1234u) << "masks unknown: left as it is";
  platform::DeleteXlateObj(&table);  // not the engine's: ignored
}

TEST(EngineTranslation, RefusesPalettesThatAreGone) {
  HPALETTE gone = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  Palette bgr(EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0));
  EngDeletePalette(gone);
  // One deleted palette is enough for a refusal, even though the other is still valid.
  EXPECT_EQ(platform::CreateXlateObj(gone, bgr.handle), nullptr);
}

}  // namespace
