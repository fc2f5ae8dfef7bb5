/*
 * Checks how the renderer prepares what the engine hands it: which surface a SURFOBJ stands for,
 * whether its format is accepted, which colour translation applies and how a surface is described
 * for drawing. Tests that need a band use a fixture that opens a context, creates the band in it
 * and ties an engine device surface to it, so that passing the device surface reaches the band.
 * The others work on zeroed structs or a bare context. Where the answer depends on a format or
 * flag, the cases sit in a table.
 */
#include <gtest/gtest.h>

#include "bitmaps.h"
#include "engine_fixtures.h"
#include "exports.h"
#include "surfaces.h"

namespace {

using qdtest::Bitmap;

// A context whose band of the given kind and flags is locked.
class LockedBand : public testing::Test {
 protected:
  // The band is 24 bits deep for colour and 8 otherwise, while the device surface is 24 bits for
  // both. A second call closes the earlier context but only overwrites the device handle, so a
  // test that locks again deletes its device surface first.
  void Lock(ULONG kind, ULONG flags) {
    if (context != nullptr) VXCloseContext(context);
    context = VXInitializeContext(nullptr, 16);
    ASSERT_TRUE(VXCreateSuface(context, 1, kind == VX_BAND_COLOR24 ? 24 : 8, kind, flags, 12, 4));
    device = EngCreateDeviceSurface(nullptr, {12, 4}, BMF_24BPP);
    EngAssociateSurface(device, engine.hdev(), 0);
    deviceObject = EngLockSurface(device);
    ASSERT_TRUE(VXAssociateSurface(context, engine.hdev(), deviceObject, 0));
  }
  void TearDown() override {
    // The null checks let a test free the device surface itself and leave the handle null.
    if (context != nullptr) VXCloseContext(context);
    if (device != nullptr) EngDeleteSurface(device);
  }

  qdtest::EngineDevice engine;
  RenderContext* context = nullptr;
  HSURF device = nullptr;
  SURFOBJ* deviceObject = nullptr;
};

TEST_F(LockedBand, DeviceSurfacesStandForTheLockedBand) {
  Lock(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  Bitmap bitmap(4, 4, BMF_8BPP);
  EXPECT_EQ(QuerySurfobj(context, bitmap.so()), bitmap.so());
  EXPECT_EQ(QuerySurfobj(context, deviceObject), context->lockedBand);
  // Copies with only the type changed show that the type decides: a device bitmap leads to the
  // band just as the device does, and a type outside the handled ones gives null.
  SURFOBJ devBitmap = *deviceObject;
  devBitmap.iType = STYPE_DEVBITMAP;
  EXPECT_EQ(QuerySurfobj(context, &devBitmap), context->lockedBand);
  SURFOBJ other = *deviceObject;
  other.iType = 2;
  EXPECT_EQ(QuerySurfobj(context, &other), nullptr);
  EXPECT_EQ(QuerySurfobj(context, nullptr), nullptr);
}

TEST(EngineSurfaces, OnlyRunLengthFormatsFailTheFormatCheck) {
  SURFOBJ plain{};
  plain.iBitmapFormat = BMF_24BPP;
  SURFOBJ rle4 = plain;
  rle4.iBitmapFormat = BMF_4RLE;
  SURFOBJ rle8 = plain;
  rle8.iBitmapFormat = BMF_8RLE;
  EXPECT_TRUE(ConfirmBitmapFormat(&plain, &plain, &plain));
  EXPECT_TRUE(ConfirmBitmapFormat(nullptr, nullptr, nullptr));
  // The run-length surface moves through all three argument positions, so a check that looked only
  // at the first would fail here.
  EXPECT_FALSE(ConfirmBitmapFormat(&rle8, nullptr, nullptr));
  EXPECT_FALSE(ConfirmBitmapFormat(&plain, &rle4, nullptr));
  EXPECT_FALSE(ConfirmBitmapFormat(&plain, nullptr, &rle8));
}

TEST(EngineSurfaces, TranslationsForEachKindOfSource) {
  RenderContext* context = VXInitializeContext(nullptr, 16);
  XLATEOBJ callers{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 0, nullptr};
  // A nonzero value put in beforehand makes the clearing visible. With no source surface the
  // default is returned even though the caller gave a translation.
  context->defaultXlate.flXlate = 0x77;
  EXPECT_EQ(QueryXlateobj(context, &callers, nullptr), &context->defaultXlate);
  EXPECT_EQ(context->defaultXlate.flXlate, 0u) << "cleared without a source";
  struct Case {
    ULONG format;
    bool withCallers;
    enum { kCallers, kIdentity, kNone } result;
  };
  // A caller's translation is passed through whatever the depth. Without one, sources of up to 8
  // bits get null and those of 16 bits or more get the context's default, marked trivial.
  const Case cases[] = {
      {BMF_1BPP, true, Case::kCallers},    {BMF_8BPP, true, Case::kCallers},
      {BMF_24BPP, true, Case::kCallers},   {BMF_1BPP, false, Case::kNone},
      {BMF_4BPP, false, Case::kNone},      {BMF_8BPP, false, Case::kNone},
      {BMF_16BPP, false, Case::kIdentity}, {BMF_24BPP, false, Case::kIdentity},
      {BMF_32BPP, false, Case::kIdentity},
  };
  for (const Case& c : cases) {
    SURFOBJ source{};
    source.iBitmapFormat = c.format;
    XLATEOBJ* x = QueryXlateobj(context, c.withCallers ? &callers : nullptr, &source);
    switch (c.result) {
      case Case::kCallers: EXPECT_EQ(x, &callers) << c.format; break;
      case Case::kNone: EXPECT_EQ(x, nullptr) << c.format; break;
      case Case::kIdentity:
        // This must be an ASSERT, because the next lines read through the pointer.
        ASSERT_EQ(x, &context->defaultXlate) << c.format;
        EXPECT_EQ(x->flXlate, XO_TRIVIAL);
        EXPECT_EQ(x->pulXlate, nullptr);
        break;
    }
  }
  VXCloseContext(context);
}

struct FormatCase {
  ULONG format;
  USHORT kind;
  BYTE planes, bpp, channels;
  ULONG packed;
};

TEST_F(LockedBand, SurfaceStructsFollowTheFormatTable) {
  Lock(VX_BAND_GRAY8, VX_FLAG_RED_LOW);
  const FormatCase cases[] = {
      {BMF_1BPP, kKindIndexed, 1, 1, 1, 0},  {BMF_4BPP, kKindIndexed, 1, 4, 3, 0},
      {BMF_8BPP, kKindIndexed, 1, 8, 3, 0},  {BMF_16BPP, kKindDirect, 1, 16, 3, 0},
      {BMF_24BPP, kKindDirect, 1, 24, 3, 1}, {BMF_32BPP, kKindDirect, 1, 32, 3, 1},
  };
  for (const FormatCase& c : cases) {
    // The last argument asks for a bottom-up bitmap. Its lDelta is negative, so the stride below
    // is the negated value: an lDelta of -16 gives 16.
    Bitmap bitmap(5, 3, c.format, false);
    SurfaceStruct s;
    PixelFormat f;
    XLATEOBJ x{};
    FillSurfaceStruct(context, &s, &f, bitmap.so(), &x, nullptr, nullptr);
    EXPECT_EQ(s.kind, c.kind) << c.format;
    EXPECT_EQ(f.planes, c.planes);
    EXPECT_EQ(f.bitsPerPixel, c.bpp);
    EXPECT_EQ(f.channels, c.channels);
    EXPECT_EQ(f.packed, c.packed);
    EXPECT_EQ(f.bandCode, kBandCodeNotBand);
    EXPECT_EQ(f.xlate, &x);
    EXPECT_EQ(s.format, &f);
    EXPECT_EQ(s.surfaceType, STYPE_BITMAP);
    EXPECT_EQ(s.bitmapFlags & kBitmapBottomUp, kBitmapBottomUp) << "bottom-up bitmaps are marked";
    EXPECT_EQ(s.stride, static_cast<ULONG>(-bitmap.so()->lDelta));
    EXPECT_EQ(s.scan0, bitmap.so()->pvScan0);
    EXPECT_EQ(s.rect.right, 5);
    EXPECT_EQ(s.rect.bottom, 3);
    EXPECT_EQ(s.clipComplexity, DC_TRIVIAL);
  }
  SURFOBJ rle{};
  rle.iBitmapFormat = BMF_8RLE;
  SurfaceStruct s;
  PixelFormat f;
  FillSurfaceStruct(context, &s, &f, &rle, nullptr, nullptr, nullptr);
  EXPECT_EQ(f.bitsPerPixel, 0) << "formats the engine does not draw";

  // An 8-bit bitmap is indexed with three channels, but the 8-bit grey band is direct with one, so
  // depth alone does not settle the kind.
  FillSurfaceStruct(context, &s, &f, context->lockedBand, nullptr, nullptr, nullptr);
  EXPECT_EQ(s.kind, kKindDirect) << "the grey band is direct grey";
  EXPECT_EQ(f.channels, 1);
  EXPECT_EQ(s.bitmapFlags, BMF_TOPDOWN);
  qdtest::Clip clip({{0, 0, 1, 1}, {2, 2, 3, 3}});
  // A rectangle passed in replaces the full surface bounds, and two clip rectangles make the clip
  // complex. The struct keeps the clip's pointer, so the clip has to outlive it.
  RECTL part{1, 1, 4, 2};
  FillSurfaceStruct(context, &s, &f, context->lockedBand, nullptr, clip.get(), &part);
  EXPECT_EQ(s.clipComplexity, DC_COMPLEX);
  EXPECT_EQ(s.clip, clip.get());
  EXPECT_EQ(s.rect.left, 1);
  EXPECT_EQ(s.rect.right, 4);
}

TEST_F(LockedBand, BandCodesFollowTheSurfaceFlags) {
  struct Case {
    ULONG kind, flags;
    BYTE code;
  };
  // Without flags, colour gets the same code as blue low (1) and grey the same as red low (2).
  const Case cases[] = {{VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 1},
                        {VX_BAND_COLOR24, VX_FLAG_RED_LOW, 0},
                        {VX_BAND_COLOR24, 0, 1},
                        {VX_BAND_GRAY8, VX_FLAG_RED_LOW, 2},
                        {VX_BAND_GRAY8, VX_FLAG_GRAY_INDICES, 3},
                        {VX_BAND_GRAY8, 0, 2}};
  for (const Case& c : cases) {
    Lock(c.kind, c.flags);
    SurfaceStruct s;
    PixelFormat f;
    FillSurfaceStruct(context, &s, &f, context->lockedBand, nullptr, nullptr, nullptr);
    EXPECT_EQ(f.bandCode, c.code) << c.kind << " flags " << c.flags;
    // Lock makes a new device surface for each case. Setting the handle to null keeps TearDown
    // from deleting the last one twice.
    EngDeleteSurface(device);
    device = nullptr;
  }
}

}  // namespace
