// The rendering engine's interface, called through its exports as the graphics driver
// calls it.
#include <gtest/gtest.h>

#include "platform/diagnostics.h"
#include "vx_module.h"

namespace {

using qdtest::VxFixture;
using qdtest::VxModule;

TEST(RenderEngineModule, ExportsTheEighteenNamesTheDriverBinds) {
  VxModule vx;
  ASSERT_NE(vx.image, nullptr);
  // The graphics driver's binding order.
  // clang-format off
  const char* names[] = {"VXAssociateSurface", "VXCloseContext", "VXCreateSuface", "VXDrvBitBlt",
                         "VXDrvCopyBits", "VXDrvFillPath", "VXDrvLineTo", "VXDrvPaint",
                         "VXDrvRealizeBrush", "VXDrvStretchBlt", "VXDrvStrokeAndFillPath",
                         "VXDrvStrokePath", "VXDrvTextOut", "VXGraphicCapabilities",
                         "VXInitializeContext", "VXQueryPhysicalSurface", "VXSetBandOffset",
                         "VXSetStretchBrushRate"};
  // clang-format on
  for (const char* name : names) EXPECT_NE(vx.Find(name), nullptr) << name;
  EXPECT_EQ(vx.Find("VXCreateSurface"), nullptr) << "exported as VXCreateSuface only";
  EXPECT_EQ(vx.Find("bRedToGray"), nullptr) << "nothing else is exported";
  using LoadEntry = BOOL (*)(HINSTANCE, DWORD, void*);
  // Reason 1 is DLL_PROCESS_ATTACH; a library must answer it with TRUE or loading fails.
  auto load = reinterpret_cast<LoadEntry>(vx.Find("DllMain"));
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load(vx.image, 1, nullptr), 1);
}

TEST(RenderEngineModule, ContextsAreMadeForTheKnownTypesOnly) {
  VxModule vx;
  // The count is taken before any context exists and compared after the refused types too, so
  // neither a closed context nor a failed creation may leave a block behind.
  size_t blocks = platform::LivePoolBlocks();
  // The last two values show that the low byte decides: 0x110 ends in 0x10, which is 16, and
  // 0xFFFFFF21 ends in 0x21, which is 33.
  for (ULONG type : {1u, 2u, 16u, 17u, 32u, 33u, 0x110u, 0xFFFFFF21u}) {
    RenderContext* context = vx.InitializeContext(nullptr, type);
    EXPECT_NE(context, nullptr) << type;
    vx.CloseContext(context);
  }
  // 0x103 is refused like 3, its low byte, so higher bits do not make a type valid either.
  for (ULONG type : {0u, 3u, 18u, 34u, 0x103u}) {
    EXPECT_EQ(vx.InitializeContext(nullptr, type), nullptr) << type;
  }
  EXPECT_EQ(platform::LivePoolBlocks(), blocks) << "closing frees the context";
  // Closing a null context must simply return, so callers need not check after a failed creation.
  vx.CloseContext(nullptr);
}

struct SurfaceCase {
  ULONG planes, bitsPerPixel, kind, flags;
  bool accepted;
};

TEST(RenderEngineModule, CreateSufaceChecksItsParameters) {
  VxModule vx;
  // The limits depend on each other. A depth of 16 passes with one plane but not with two, while
  // 24 and 8 pass with both. Kinds 8 and 128 are accepted, 24 and 0 are not. Flags 12 (8 and 4)
  // and 5 (4 and 1) pass, but 13, which has 8, 4 and 1 together, is refused for either kind.
  const SurfaceCase cases[] = {
      {1, 24, 8, 8, true},   {1, 8, 128, 4, true}, {1, 16, 8, 0, true},     {2, 16, 8, 0, false},
      {2, 24, 8, 0, true},   {2, 8, 128, 0, true}, {1, 24, 24, 0, false},   {1, 24, 0, 0, false},
      {1, 24, 8, 13, false}, {1, 24, 8, 12, true}, {1, 8, 128, 0xD, false}, {1, 8, 128, 5, true},
  };
  for (const SurfaceCase& c : cases) {
    // A new context for each row keeps a band made by one case from affecting the next.
    RenderContext* context = vx.InitializeContext(nullptr, 16);
    EXPECT_EQ(vx.CreateSuface(context, c.planes, c.bitsPerPixel, c.kind, c.flags, 10, 4) != FALSE,
              c.accepted)
        << c.planes << " " << c.bitsPerPixel << " " << c.kind << " " << c.flags;
    vx.CloseContext(context);
  }
  EXPECT_FALSE(vx.CreateSuface(nullptr, 1, 24, 8, 8, 10, 4));
  RenderContext* context = vx.InitializeContext(nullptr, 16);
  // The parameters are those of an accepted case except for the width, so the failure comes from
  // the size alone.
  EXPECT_FALSE(vx.CreateSuface(context, 1, 24, 8, 8, 0, 4)) << "no bitmap of width 0";
  vx.CloseContext(context);
}

struct StrideCase {
  ULONG kind;
  ULONG width;
  LONG stride;
  ULONG format;
};

// GoogleTest wants one fixture class per suite, so the tests that need the device get a suite name
// apart from the plain RenderEngineModule tests.
class RenderEngineBand : public VxFixture {};

TEST_F(RenderEngineBand, BandStridesFormatsAndSizes) {
  // A line is rounded up to a multiple of four bytes. Five pixels at 24 bits take 15 bytes and get
  // 16, seven take 21 and get 24; five at 8 bits get 8.
  const StrideCase cases[] = {{8, 1, 4, BMF_24BPP},  {8, 5, 16, BMF_24BPP}, {8, 7, 24, BMF_24BPP},
                              {128, 5, 8, BMF_8BPP}, {128, 8, 8, BMF_8BPP}, {128, 1, 4, BMF_8BPP}};
  for (const StrideCase& c : cases) {
    RenderContext* ctx = vx.InitializeContext(nullptr, 16);
    // Both kinds are created with a depth of 16, yet the format checked below follows the kind: 8
    // gives 24 bits per pixel and 128 gives 8.
    ASSERT_TRUE(vx.CreateSuface(ctx, 1, 16, c.kind, 0, c.width, 3))
        << "bits per pixel is only kept";
    // The band has to be associated first, since the query fails as long as nothing is locked.
    ASSERT_TRUE(vx.AssociateSurface(ctx, device.hdev(), device_, 0));
    SURFOBJ physical{};
    ASSERT_TRUE(vx.QueryPhysicalSurface(ctx, &physical));
    EXPECT_EQ(physical.lDelta, c.stride) << c.kind << " width " << c.width;
    EXPECT_EQ(physical.iBitmapFormat, c.format);
    EXPECT_EQ(physical.sizlBitmap.cx, static_cast<LONG>(c.width));
    EXPECT_EQ(physical.sizlBitmap.cy, 3);
    EXPECT_EQ(physical.fjBitmap & BMF_TOPDOWN, BMF_TOPDOWN);
    // In a top-down bitmap the first scan line is also the start of the memory, which goes with
    // the positive stride checked above.
    EXPECT_EQ(physical.pvScan0, physical.pvBits);
    EXPECT_EQ(physical.hdev, device.hdev());
    vx.CloseContext(ctx);
  }
}

TEST_F(RenderEngineBand, EveryBandStartsWhite) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  EXPECT_TRUE(BandIsWhite()) << "after associating";
  RECTL all{0, 0, kWidth, kHeight};
  BRUSHOBJ black{0, nullptr, 0};
  // Black is drawn before each change of band or page; otherwise a band that was not cleared would
  // look white anyway.
  ASSERT_TRUE(vx.DrvBitBlt(context, device_, nullptr, nullptr, nullptr, nullptr, &all, nullptr,
                           nullptr, &black, nullptr, 0xF0F0));
  EXPECT_EQ(BandPixel(3, 3), 0u) << "drawing reaches the band";
  ASSERT_TRUE(vx.SetBandOffset(context, kHeight));
  EXPECT_TRUE(BandIsWhite()) << "after the next band's offset";
  ASSERT_TRUE(vx.DrvBitBlt(context, device_, nullptr, nullptr, nullptr, nullptr, &all, nullptr,
                           nullptr, &black, nullptr, 0xF0F0));
  // A null surface detaches the band. The next call attaches it again with a null device handle,
  // which works because the one from the first association is still held.
  ASSERT_TRUE(vx.AssociateSurface(context, nullptr, nullptr, 0));
  ASSERT_TRUE(vx.AssociateSurface(context, nullptr, device_, 0)) << "the device handle is kept";
  ASSERT_TRUE(vx.QueryPhysicalSurface(context, &band));
  EXPECT_TRUE(BandIsWhite()) << "after the next page's association";
}

TEST_F(RenderEngineBand, DetachedBandsDrawNothingAndAreNotReported) {
  StartPage(VX_BAND_GRAY8, VX_FLAG_RED_LOW);
  ASSERT_TRUE(vx.AssociateSurface(context, nullptr, nullptr, 0));
  SURFOBJ after{};
  EXPECT_FALSE(vx.QueryPhysicalSurface(context, &after));
  RECTL all{0, 0, kWidth, kHeight};
  BRUSHOBJ black{0, nullptr, 0};
  // With the band detached, device_ no longer stands for it. The entry reports success, because a
  // failure would be taken for a drawing error, but the black must not reach the band.
  EXPECT_TRUE(vx.DrvBitBlt(context, device_, nullptr, nullptr, nullptr, nullptr, &all, nullptr,
                           nullptr, &black, nullptr, 0xF0F0))
      << "a target that maps to none: nothing to draw";
  EXPECT_TRUE(BandIsWhite());
  EXPECT_FALSE(vx.AssociateSurface(nullptr, nullptr, nullptr, 0));
  EXPECT_FALSE(vx.SetBandOffset(nullptr, 0));
  EXPECT_FALSE(vx.QueryPhysicalSurface(context, nullptr));
}

TEST_F(RenderEngineBand, TheDeviceMustBeTheEnginesToLockTheBand) {
  context = vx.InitializeContext(nullptr, 16);
  ASSERT_TRUE(vx.CreateSuface(context, 1, 24, 8, 8, 10, 4));
  SURFOBJ physical{};
  EXPECT_FALSE(vx.QueryPhysicalSurface(context, &physical)) << "nothing locked before associating";
  // A handle that is not an engine device makes the association fail. The next call, with the
  // right handle, must still succeed on the same context, so a failure may not spoil it.
  EXPECT_FALSE(vx.AssociateSurface(context, reinterpret_cast<HDEV>(0x1234), device_, 0));
  EXPECT_TRUE(vx.AssociateSurface(context, device.hdev(), device_, 0));
}

TEST_F(RenderEngineBand, ClosingOrReplacingTheBandDeletesTheOldBitmap) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  // The handle is saved because band is overwritten by a later query, and only the old handle can
  // show whether the first bitmap was deleted.
  HSURF first = band.hsurf;
  // A second creation on the same context replaces the band, here from 24 bits to 8. The new one
  // must be associated again before it can be queried.
  ASSERT_TRUE(vx.CreateSuface(context, 1, 8, 128, 4, 10, 4));
  EXPECT_EQ(EngLockSurface(first), nullptr) << "the replaced band is gone";
  ASSERT_TRUE(vx.AssociateSurface(context, nullptr, device_, 0));
  ASSERT_TRUE(vx.QueryPhysicalSurface(context, &band));
  EXPECT_EQ(band.iBitmapFormat, BMF_8BPP);
  HSURF second = band.hsurf;
  vx.CloseContext(context);
  context = nullptr;
  EXPECT_EQ(EngLockSurface(second), nullptr) << "closing deletes the band";
}

TEST(RenderEngineModule, StretchBrushRateAndCapabilities) {
  VxModule vx;
  RenderContext* context = vx.InitializeContext(nullptr, 16);
  // The setter returns the context it was given, and null for a null context, so its result serves
  // as a success value.
  EXPECT_EQ(vx.SetStretchBrushRate(context, 200), context);
  EXPECT_EQ(vx.SetStretchBrushRate(nullptr, 200), nullptr);
  // The structure starts zeroed, so the values checked below must have been written by the call.
  EngineCaps caps{};
  ASSERT_TRUE(vx.GraphicCapabilities(context, &caps));
  EXPECT_EQ(caps.value0, 136u);
  EXPECT_EQ(caps.value1, 287u);
  EXPECT_EQ(caps.value2, 7);
  EXPECT_EQ(caps.value5, 64);
  EXPECT_EQ(caps.value6, 1u);
  EXPECT_EQ(caps.value7, 255u);
  EXPECT_EQ(caps.value9, 81u);
  EXPECT_EQ(caps.value10, 171u);
  EXPECT_EQ(caps.value11, 32767u);
  EXPECT_FALSE(vx.GraphicCapabilities(context, nullptr));
  EXPECT_FALSE(vx.GraphicCapabilities(nullptr, &caps));
  vx.CloseContext(context);
}

}  // namespace
