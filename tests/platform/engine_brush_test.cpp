/*
 * Installs a driver with a single function on a test device and checks when the engine asks it to
 * realize a brush and what it hands over. A request goes from BRUSHOBJ_pvGetRbrush through the
 * brush's target surface and that surface's device to TestRealizeBrush, which allocates the result
 * with BRUSHOBJ_pvAllocRbrush. The driver function notes its arguments in the global g_driver. The
 * fixture resets that log before each test; a test may then set succeed to steer the next call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixtures.h"

namespace {

// What the driver under test saw and does.
struct DriverLog {
  int calls = 0;
  bool succeed = true;
  SURFOBJ* target = nullptr;
  SURFOBJ* pattern = nullptr;
  SURFOBJ* mask = nullptr;
  XLATEOBJ* xlate = nullptr;
  ULONG hatch = 0;
} g_driver;

// The arguments are logged before anything can fail, so a test can inspect them after a refused
// realization too.
BOOL TestRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                      XLATEOBJ* pxlo, ULONG iHatch) {
  ++g_driver.calls;
  g_driver.target = psoTarget;
  g_driver.pattern = psoPattern;
  g_driver.mask = psoMask;
  g_driver.xlate = pxlo;
  g_driver.hatch = iHatch;
  auto* block = static_cast<BYTE*>(BRUSHOBJ_pvAllocRbrush(pbo, 16));
  if (block == nullptr) return FALSE;
  // The realization records the pattern's first byte.
  block[0] = *static_cast<BYTE*>(psoPattern->pvScan0);
  // On failure the block has already been allocated and written, so the engine has to drop it for
  // pvRbrush to stay null.
  return g_driver.succeed ? TRUE : FALSE;
}

class EngineBrushes : public testing::Test {
 protected:
  void SetUp() override {
    g_driver = DriverLog{};
    functions_[0] = {INDEX_DrvRealizeBrush, reinterpret_cast<PFN>(&TestRealizeBrush)};
    // This structure ends with SetUp, while the function table it points to is a member and lasts
    // for the whole test.
    DRVENABLEDATA driver{DDI_DRIVER_VERSION_NT4, 1, functions_};
    platform::SetDeviceDriver(device_.hdev(), reinterpret_cast<DHPDEV>(0x77), &driver);
    surface_ = EngCreateDeviceSurface(nullptr, {100, 100}, BMF_24BPP);
    EngAssociateSurface(surface_, device_.hdev(), 0);
  }
  // Runs before the members are destroyed, so the surface is deleted while its device still
  // exists.
  void TearDown() override { EngDeleteSurface(surface_); }

  qdtest::EngineDevice device_;
  DRVFN functions_[1];
  HSURF surface_ = nullptr;
};

TEST_F(EngineBrushes, APatternBrushIsRealizedOnceOnDemandByTheTargetsDriver) {
  qdtest::Bitmap pattern(8, 8, BMF_1BPP);
  qdtest::Bitmap mask(8, 8, BMF_1BPP);
  // TestRealizeBrush copies this byte into its block, so finding 0x5A in the realization proves
  // that the pattern's bits reached the driver.
  static_cast<BYTE*>(pattern.so()->pvScan0)[0] = 0x5A;
  ULONG vector[2] = {0x000000, 0xFFFFFF};
  XLATEOBJ xlo{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, vector};
  BRUSHOBJ* brush = platform::CreatePatternBrush(surface_, pattern.so(), mask.so(), &xlo, HS_CROSS);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->iSolidColor, BRUSH_REALIZE);
  EXPECT_EQ(brush->pvRbrush, nullptr);
  EXPECT_EQ(g_driver.calls, 0) << "nothing is realized before it is asked for";

  auto* realization = static_cast<BYTE*>(BRUSHOBJ_pvGetRbrush(brush));
  ASSERT_NE(realization, nullptr);
  EXPECT_EQ(realization[0], 0x5A);
  EXPECT_EQ(brush->pvRbrush, realization);
  EXPECT_EQ(g_driver.calls, 1);
  // Locking the surface yields the SURFOBJ the driver should have been given; the unlock on the
  // next line balances this extra lock.
  EXPECT_EQ(g_driver.target, EngLockSurface(surface_));
  EngUnlockSurface(g_driver.target);
  EXPECT_EQ(g_driver.hatch, HS_CROSS);
  ASSERT_NE(g_driver.pattern, nullptr);
  EXPECT_NE(g_driver.pattern, pattern.so()) << "the brush keeps its own copy of the pattern";
  EXPECT_EQ(g_driver.pattern->sizlBitmap.cx, 8);
  ASSERT_NE(g_driver.mask, nullptr);
  ASSERT_NE(g_driver.xlate, nullptr);
  // Index 1 is looked up in the driver's translation and must give the second entry of vector.
  EXPECT_EQ(XLATEOBJ_iXlate(g_driver.xlate, 1), 0xFFFFFFu);

  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(brush), realization);
  EXPECT_EQ(g_driver.calls, 1) << "a realized brush is not realized again";
  platform::DeleteBrush(brush);
}

TEST_F(EngineBrushes, AFailedRealizationLeavesNone) {
  qdtest::Bitmap pattern(8, 8, BMF_8BPP);
  BRUSHOBJ* brush =
      platform::CreatePatternBrush(surface_, pattern.so(), nullptr, nullptr, HS_DDI_MAX);
  ASSERT_NE(brush, nullptr);
  g_driver.succeed = false;
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(brush), nullptr);
  EXPECT_EQ(brush->pvRbrush, nullptr);
  EXPECT_EQ(g_driver.mask, nullptr);
  g_driver.succeed = true;
  // The failure is not remembered: with pvRbrush still null, the next request calls the driver
  // again.
  EXPECT_NE(BRUSHOBJ_pvGetRbrush(brush), nullptr) << "asked again, the driver realizes it";
  EXPECT_EQ(g_driver.calls, 2);
  platform::DeleteBrush(brush);
}

TEST_F(EngineBrushes, NoRealizationWithoutAPatternATargetOrADriver) {
  BRUSHOBJ* solid = platform::CreateSolidBrush(0x123456);
  EXPECT_EQ(solid->iSolidColor, 0x123456u);
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(solid), nullptr);
  EXPECT_EQ(BRUSHOBJ_pvAllocRbrush(nullptr, 16), nullptr);
  BRUSHOBJ plain{BRUSH_REALIZE, nullptr, 0};
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(&plain), nullptr) << "a brush the engine did not make";
  EXPECT_EQ(BRUSHOBJ_pvAllocRbrush(&plain, 16), nullptr);

  qdtest::Bitmap pattern(8, 8, BMF_8BPP);
  // This bitmap is never associated with a device, so there is no driver to ask.
  HBITMAP loose = EngCreateBitmap({4, 4}, 0, BMF_8BPP, BMF_TOPDOWN, nullptr);
  BRUSHOBJ* unowned = platform::CreatePatternBrush(reinterpret_cast<HSURF>(loose), pattern.so(),
                                                   nullptr, nullptr, HS_DDI_MAX);
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(unowned), nullptr) << "the target has no driver";
  EngDeleteSurface(reinterpret_cast<HSURF>(loose));
  // The brush outlives its target here, so a request must notice that the surface no longer
  // exists.
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(unowned), nullptr) << "the target is gone";
  EXPECT_EQ(g_driver.calls, 0);
  platform::DeleteBrush(unowned);
  platform::DeleteBrush(solid);
  // A pattern brush carries this value in iSolidColor as its mark, so it cannot also serve as a
  // solid colour.
  EXPECT_EQ(platform::CreateSolidBrush(BRUSH_REALIZE), nullptr);
}

TEST_F(EngineBrushes, PatternBrushesNeedAReadablePatternAndMask) {
  qdtest::Bitmap pattern(8, 8, BMF_1BPP);
  // A mask must match the pattern's size and be 1 bpp; this one breaks the first rule and
  // colourMask the second.
  qdtest::Bitmap smallMask(4, 8, BMF_1BPP);
  qdtest::Bitmap colourMask(8, 8, BMF_8BPP);
  EXPECT_EQ(platform::CreatePatternBrush(surface_, pattern.so(), smallMask.so(), nullptr, 0),
            nullptr);
  EXPECT_EQ(platform::CreatePatternBrush(surface_, pattern.so(), colourMask.so(), nullptr, 0),
            nullptr);
  SURFOBJ forged = *pattern.so();
  EXPECT_EQ(platform::CreatePatternBrush(surface_, &forged, nullptr, nullptr, 0), nullptr);
}

}  // namespace
