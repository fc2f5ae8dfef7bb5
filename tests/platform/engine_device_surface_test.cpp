// The engine's drawing on a device surface: the part a call touches is read and written back
// through the driver's DrvCopyBits; without one, or when that DrvCopyBits hands the device
// surface back to the engine, the call fails instead of drawing wrongly or without end.
#include <gtest/gtest.h>

#include "engine_fixtures.h"
#include "platform/winddi_driver.h"

namespace {

using qdtest::Bitmap;

// The test driver's pixels behind its device surface, and how it copies.
Bitmap* g_backing = nullptr;
SURFOBJ* g_device = nullptr;
int g_copies = 0;
bool g_naive = false;

SURFOBJ* Backing(SURFOBJ* pso) { return pso == g_device ? g_backing->so() : pso; }

BOOL CopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prcl, POINTL* pptl) {
  ++g_copies;
  if (g_naive) return EngCopyBits(dst, src, pco, pxlo, prcl, pptl);
  return EngCopyBits(Backing(dst), Backing(src), pco, pxlo, prcl, pptl);
}

class DeviceSurface : public testing::Test {
 protected:
  void SetUp() override {
    backing_ = std::make_unique<Bitmap>(24, 16, BMF_8BPP);
    g_backing = backing_.get();
    surface_ = EngCreateDeviceSurface(nullptr, {24, 16}, BMF_8BPP);
    ASSERT_TRUE(EngAssociateSurface(surface_, device_.hdev(), 0));
    g_device = EngLockSurface(surface_);
    g_copies = 0;
    g_naive = false;
  }
  void TearDown() override {
    EngUnlockSurface(g_device);
    EngDeleteSurface(surface_);
  }
  void Bind(bool withCopyBits) {
    functions_[0] = {INDEX_DrvCopyBits, reinterpret_cast<PFN>(CopyBits)};
    DRVENABLEDATA table{DDI_DRIVER_VERSION_NT4, withCopyBits ? 1u : 0u, functions_};
    ASSERT_TRUE(platform::SetDeviceDriver(device_.hdev(), nullptr, &table));
  }

  qdtest::EngineDevice device_;
  std::unique_ptr<Bitmap> backing_;
  HSURF surface_ = nullptr;
  DRVFN functions_[1]{};
};

TEST_F(DeviceSurface, IsDrawnThroughTheDriversCopyOfThePartTouched) {
  Bind(true);
  for (LONG y = 0; y < 16; ++y) {
    for (LONG x = 0; x < 24; ++x) backing_->Set(x, y, 100 + static_cast<ULONG>(x));
  }
  qdtest::Clip clip({{2, 2, 10, 6}, {12, 8, 20, 12}});
  BRUSHOBJ brush{0x0F, nullptr, 0};
  ASSERT_TRUE(EngPaint(g_device, clip.get(), &brush, nullptr, R2_XORPEN));
  EXPECT_EQ(g_copies, 2) << "read once, written back once";
  for (LONG y = 0; y < 16; ++y) {
    for (LONG x = 0; x < 24; ++x) {
      const bool inside =
          (x >= 2 && x < 10 && y >= 2 && y < 6) || (x >= 12 && x < 20 && y >= 8 && y < 12);
      ASSERT_EQ(backing_->Get(x, y), (100 + static_cast<ULONG>(x)) ^ (inside ? 0x0Fu : 0u))
          << x << "," << y;
    }
  }
  RECTL outside{30, 30, 40, 40};
  ASSERT_TRUE(EngBitBlt(g_device, nullptr, nullptr, nullptr, nullptr, &outside, nullptr, nullptr,
                        &brush, nullptr, 0xF0F0));
  EXPECT_EQ(g_copies, 2) << "a call that touches nothing copies nothing";
}

TEST_F(DeviceSurface, WithoutAUsableCopyTheCallFails) {
  BRUSHOBJ brush{1, nullptr, 0};
  RECTL r{0, 0, 4, 4};
  Bind(false);
  EXPECT_FALSE(EngBitBlt(g_device, nullptr, nullptr, nullptr, nullptr, &r, nullptr, nullptr, &brush,
                         nullptr, 0xF0F0));
  Bind(true);
  g_naive = true;  // hands the device surface back to the engine
  EXPECT_FALSE(EngBitBlt(g_device, nullptr, nullptr, nullptr, nullptr, &r, nullptr, nullptr, &brush,
                         nullptr, 0xF0F0));
  EXPECT_EQ(g_copies, 1);
}

}  // namespace
