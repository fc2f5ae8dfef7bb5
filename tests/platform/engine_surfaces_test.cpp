/*
 * Checks how engine surfaces are made, locked, associated with a device and deleted. A surface is
 * known by its handle; EngLockSurface turns the handle into the SURFOBJ whose fields the tests
 * read, and the locks are given back before EngDeleteSurface is called. The parameterized part
 * checks the memory layout of bitmaps, and the plain tests cover refusals, caller-owned bits,
 * stale handles and device surfaces.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "engine_fixtures.h"

namespace {

// One layout case. The stride is the line's bits rounded up to 32 and counted in bytes: 33 pixels
// of 1 bit need two words, so 8, and 5 pixels of 24 bits take 15 bytes, so 16.
struct BitmapCase {
  LONG width;
  ULONG format;
  LONG expectedStride;  // default stride: a multiple of four that holds a line
};

// googletest finds this overload through the argument's type and uses it to describe a failing
// case; without it the struct would be printed as raw bytes.
void PrintTo(const BitmapCase& c, std::ostream* os) {
  *os << "format " << c.format << ", width " << c.width;
}

class EngineBitmapStride : public testing::TestWithParam<BitmapCase> {};

TEST_P(EngineBitmapStride, DefaultStrideHoldsALineInWholeWords) {
  const BitmapCase& c = GetParam();
  qdtest::Bitmap top(c.width, 3, c.format, true);
  EXPECT_EQ(top.so()->lDelta, c.expectedStride);
  EXPECT_EQ(top.so()->pvScan0, top.so()->pvBits);
  EXPECT_EQ(top.so()->cjBits, static_cast<ULONG>(3 * c.expectedStride));
  EXPECT_EQ(top.so()->fjBitmap & BMF_TOPDOWN, BMF_TOPDOWN);
  // The same bitmap stored bottom-up: lDelta is negative, so adding it to pvScan0 still moves one
  // line down the picture while it moves backwards in memory. With three lines, the top one starts
  // two strides after pvBits.
  qdtest::Bitmap bottom(c.width, 3, c.format, false);
  EXPECT_EQ(bottom.so()->lDelta, -c.expectedStride) << "bottom-up lines run backwards";
  EXPECT_EQ(static_cast<BYTE*>(bottom.so()->pvScan0),
            static_cast<BYTE*>(bottom.so()->pvBits) + 2 * c.expectedStride)
      << "the first scan line of a bottom-up bitmap is the last in memory";
  EXPECT_EQ(bottom.so()->fjBitmap & BMF_TOPDOWN, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, EngineBitmapStride,
                         testing::Values(BitmapCase{1, BMF_1BPP, 4}, BitmapCase{33, BMF_1BPP, 8},
                                         BitmapCase{9, BMF_4BPP, 8}, BitmapCase{5, BMF_8BPP, 8},
                                         BitmapCase{3, BMF_16BPP, 8}, BitmapCase{5, BMF_24BPP, 16},
                                         BitmapCase{3, BMF_32BPP, 12}),
                         [](const testing::TestParamInfo<BitmapCase>& info) {
                           // Test names must be unique and made of letters, digits or underscores.
                           // The width is needed because two cases share the 1 bit format.
                           return "Format" + std::to_string(info.param.format) + "Width" +
                                  std::to_string(info.param.width);
                         });

TEST(EngineSurfaces, BitmapsAreZeroFilledAndTakeAGivenStride) {
  // A line needs 30 bytes and the default stride would be 32, so 40 shows that the given value is
  // used. The loop below runs over cjBits and so checks the padding too.
  qdtest::Bitmap b(10, 4, BMF_24BPP, true, 40);
  EXPECT_EQ(b.so()->lDelta, 40);
  EXPECT_EQ(b.so()->iType, STYPE_BITMAP);
  EXPECT_EQ(b.so()->iBitmapFormat, BMF_24BPP);
  auto* bits = static_cast<BYTE*>(b.so()->pvBits);
  for (ULONG i = 0; i < b.so()->cjBits; ++i) ASSERT_EQ(bits[i], 0);
}

TEST(EngineSurfaces, RefusesBitmapsThatCannotBeMade) {
  // In each call one thing is wrong, so that the null result can be put down to it: a zero width,
  // a negative height, an unknown format, a stride of 29 where ten 24 bit pixels need 30, and so
  // on.
  EXPECT_EQ(EngCreateBitmap({0, 5}, 0, BMF_8BPP, 0, nullptr), nullptr);
  EXPECT_EQ(EngCreateBitmap({5, -1}, 0, BMF_8BPP, 0, nullptr), nullptr);
  EXPECT_EQ(EngCreateBitmap({5, 5}, 0, 99, 0, nullptr), nullptr) << "unknown format";
  EXPECT_EQ(EngCreateBitmap({10, 5}, 29, BMF_24BPP, 0, nullptr), nullptr) << "stride too small";
  // 100000 * 100000 * 4 is 40,000,000,000 bytes, more than a 32 bit byte count can hold.
  EXPECT_EQ(EngCreateBitmap({100000, 100000}, 0, BMF_32BPP, 0, nullptr), nullptr)
      << "beyond the largest bitmap";
  EXPECT_EQ(EngCreateBitmap({5, 5}, 0, BMF_8RLE, 0, nullptr), nullptr)
      << "compressed bits need their byte count";
}

TEST(EngineSurfaces, CallerBitsAreUsedInPlace) {
  // Two lines of stride 4. The vector must outlive the surface, which points straight into it.
  std::vector<BYTE> bits(4 * 2, 0x11);
  HBITMAP h = EngCreateBitmap({3, 2}, 4, BMF_8BPP, BMF_TOPDOWN, bits.data());
  ASSERT_NE(h, nullptr);
  SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(h));
  EXPECT_EQ(so->pvBits, bits.data());
  EXPECT_EQ(so->fjBitmap & BMF_USERMEM, BMF_USERMEM);
  EngUnlockSurface(so);
  EXPECT_TRUE(EngDeleteSurface(reinterpret_cast<HSURF>(h)));
  EXPECT_EQ(bits[0], 0x11) << "the caller's bits stay the caller's";
}

TEST(EngineSurfaces, LockingGivesOneObjectAndDeletedHandlesAreRefused) {
  HBITMAP h = EngCreateBitmap({4, 4}, 0, BMF_8BPP, BMF_TOPDOWN, nullptr);
  auto hsurf = reinterpret_cast<HSURF>(h);
  SURFOBJ* first = EngLockSurface(hsurf);
  // A second lock returns the same object, and each lock is paired with its own unlock before the
  // surface is deleted.
  SURFOBJ* second = EngLockSurface(hsurf);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->hsurf, hsurf);
  EngUnlockSurface(second);
  EngUnlockSurface(first);
  EXPECT_TRUE(EngDeleteSurface(hsurf));
  EXPECT_EQ(EngLockSurface(hsurf), nullptr);
  EXPECT_FALSE(EngDeleteSurface(hsurf));
  EXPECT_FALSE(EngDeleteSurface(reinterpret_cast<HSURF>(0x1234)));
  EXPECT_EQ(EngLockSurface(nullptr), nullptr);
  EngUnlockSurface(first);  // stale: ignored
  // Made with the same size and format right after the deletion, when a table that recycled its
  // entries would be likely to give the old value back.
  HBITMAP next = EngCreateBitmap({4, 4}, 0, BMF_8BPP, BMF_TOPDOWN, nullptr);
  EXPECT_NE(reinterpret_cast<HSURF>(next), hsurf) << "handles are never reused";
  EngDeleteSurface(reinterpret_cast<HSURF>(next));
}

TEST(EngineSurfaces, DeviceSurfacesAreAssociatedWithTheDeviceAndItsDriver) {
  qdtest::EngineDevice device;
  // This value and dhsurf below are opaque to the engine: the test compares them and never follows
  // them as pointers.
  auto* pdev = reinterpret_cast<DHPDEV>(0xBEEF);
  DRVENABLEDATA driver{DDI_DRIVER_VERSION_NT4, 0, nullptr};
  // The driver is set before the surface is associated, so that the association can give the
  // SURFOBJ its dhpdev as well as its hdev.
  ASSERT_TRUE(platform::SetDeviceDriver(device.hdev(), pdev, &driver));
  auto* dhsurf = reinterpret_cast<DHSURF>(0x42);
  HSURF hsurf = EngCreateDeviceSurface(dhsurf, {640, 480}, BMF_24BPP);
  ASSERT_NE(hsurf, nullptr);
  EXPECT_FALSE(platform::IsBandingSurface(hsurf));
  EXPECT_TRUE(EngMarkBandingSurface(hsurf));
  EXPECT_TRUE(platform::IsBandingSurface(hsurf));
  // The refused association must not spoil the surface: the valid one that follows has to succeed.
  EXPECT_FALSE(EngAssociateSurface(hsurf, reinterpret_cast<HDEV>(0x99), 0)) << "not a device";
  ASSERT_TRUE(EngAssociateSurface(hsurf, device.hdev(), 0x4FB));
  EXPECT_EQ(platform::SurfaceHooks(hsurf), 0x4FBu);
  SURFOBJ* so = EngLockSurface(hsurf);
  ASSERT_NE(so, nullptr);
  EXPECT_EQ(so->iType, STYPE_DEVICE);
  EXPECT_EQ(so->dhsurf, dhsurf);
  EXPECT_EQ(so->hdev, device.hdev());
  EXPECT_EQ(so->dhpdev, pdev);
  // A device surface has no bits in memory, which is why the EngBitBlt below has nothing to draw
  // on and must return FALSE.
  EXPECT_EQ(so->pvBits, nullptr);
  EXPECT_EQ(so->sizlBitmap.cx, 640);
  EXPECT_FALSE(EngBitBlt(so, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, 0))
      << "the engine does not draw on a device's own surface";
  EngUnlockSurface(so);
  EXPECT_TRUE(EngDeleteSurface(hsurf));
  EXPECT_FALSE(EngMarkBandingSurface(hsurf));
}

}  // namespace
