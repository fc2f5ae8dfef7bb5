#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "exports.h"
#include "gray_tables.h"
#include "memory.h"

namespace {

BYTE Gray(BYTE r, BYTE g, BYTE b) {
  return static_cast<BYTE>(bRedToGray[r] + bGreenToGray[g] + bBlueToGray[b]);
}

TEST(GrayTables, WeighRedGreenAndBlue) {
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(bRedToGray[i], i * 30 / 100) << i;
    EXPECT_EQ(bGreenToGray[i], i * 59 / 100 + (i >= 254 ? 1 : 0)) << i;
    EXPECT_EQ(bBlueToGray[i], i * 11 / 100) << i;
  }
  struct Case {
    BYTE r, g, b, gray;
  };
  const Case cases[] = {{255, 255, 255, 255}, {0, 0, 255, 28},      {255, 0, 0, 76},
                        {0, 255, 0, 151},     {128, 128, 128, 127}, {0, 0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(Gray(c.r, c.g, c.b), c.gray);
}

TEST(GrayTables, SolidColoursBecomeGreyByTheSurfaceFlags) {
  RenderContext* context = VXInitializeContext(nullptr, 16);
  context->surfaceFlags = VX_FLAG_RED_LOW;
  EXPECT_EQ(GrayOfSolidColor(context, 0x0000FF), 76);
  context->surfaceFlags = VX_FLAG_BLUE_LOW;
  EXPECT_EQ(GrayOfSolidColor(context, 0x0000FF), 28);
  context->surfaceFlags = VX_FLAG_GRAY_INDICES;
  EXPECT_EQ(GrayOfSolidColor(context, 0x123456), 0x56) << "the low byte is the grey itself";
  VXCloseContext(context);
}

TEST(RenderContextRecord, StartsWithItsDefaultsAndTheGreyTables) {
  int owner = 0;
  RenderContext* context = VXInitializeContext(&owner, 0x121);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->version, 256);
  EXPECT_EQ(context->contextType, 0x21);
  EXPECT_EQ(context->owner, &owner);
  EXPECT_EQ(context->stretchBrushRate, 100u);
  EXPECT_EQ(context->lastError, 0u);
  EXPECT_EQ(context->reserved[0], 0u);
  EXPECT_EQ(context->bandBitmap, nullptr);
  EXPECT_EQ(context->surfaceKind, 0u);
  EXPECT_EQ(context->defaultXlate.flXlate, 0u);
  EXPECT_EQ(std::memcmp(context->greenToGray, bGreenToGray.data(), 256), 0);
  EXPECT_EQ(std::memcmp(context->blueToGray, bBlueToGray.data(), 256), 0);
  EngineCaps caps;
  VXGraphicCapabilities(context, nullptr);
  EXPECT_EQ(context->lastError, kErrorNoCapabilitiesRecord);
  VXGraphicCapabilities(context, &caps);
  EXPECT_EQ(context->lastError, 0u);
  VXCloseContext(context);
  EXPECT_EQ(bRedToGray[255], 76) << "closing a context leaves the module's tables";
}

TEST(EngineBytes, CopyAndFillExactlyTheirCount) {
  for (ULONG count = 0; count < 11; ++count) {
    std::vector<BYTE> from(16);
    for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<BYTE>(i + 1);
    std::vector<BYTE> to(16, 0xEE);
    VXmemcpy(to.data() + 1, from.data() + 3, count);
    for (size_t i = 0; i < to.size(); ++i) {
      BYTE expected = i >= 1 && i < 1 + count ? from[i + 2] : 0xEE;
      ASSERT_EQ(to[i], expected) << "count " << count << " byte " << i;
    }
    std::vector<BYTE> fill(16, 0);
    VXmemset(fill.data() + 2, 0x1A5, count);
    for (size_t i = 0; i < fill.size(); ++i) {
      ASSERT_EQ(fill[i], i >= 2 && i < 2 + count ? 0xA5 : 0) << "count " << count;
    }
  }
}

TEST(EngineBytes, PoolBlocksCarryTheEnginesTag) {
  auto* block = static_cast<BYTE*>(AllocMemory(24, FL_ZERO_MEMORY | 0x100));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(block[i], 0);
  FreeMemory(block);
  EXPECT_EQ(std::memcmp(&kEngineMemoryTag, "VXem", 4), 0);
}

}  // namespace
