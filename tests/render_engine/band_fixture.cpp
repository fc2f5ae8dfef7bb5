/*
 * Puts a band in place behind a device surface and gives tests pixel, byte and drawing access to
 * it. StartPage has to run first, because the accessors dereference the band pointer it stores
 * without a check. Drawing calls name the device surface as their target, while the accessors go
 * straight to the band's memory, so a test can compare the two. When a pattern brush has to be
 * realized, the driver callback finds its context in a file-wide pointer that StartPage sets and
 * Release clears.
 */
#include "band_fixture.h"

#include <cstring>

namespace qdtest {

namespace {

// The callback's parameters carry no context, so it is handed over here; two fixtures cannot have
// a page open at once.
RenderContext* g_context = nullptr;

// The graphics driver's DrvRealizeBrush as the graphics engine reaches it: the engine's.
BOOL RealizeThroughTheEngine(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask,
                             XLATEOBJ* xlate, ULONG hatch) {
  return VXDrvRealizeBrush(g_context, pbo, target, pattern, mask, xlate, hatch);
}

}  // namespace

void BandFixture::Release() {
  // Brushes go while the device surface they were created for still exists. Each pointer is tested
  // and then cleared, so a half-finished StartPage and a repeated Release both work.
  for (BRUSHOBJ* brush : brushes_) platform::DeleteBrush(brush);
  brushes_.clear();
  if (context != nullptr) VXCloseContext(context);
  context = nullptr;
  g_context = nullptr;
  if (device != nullptr) EngUnlockSurface(device);
  if (deviceHandle != nullptr) EngDeleteSurface(deviceHandle);
  device = nullptr;
  deviceHandle = nullptr;
  // Borrowed from the context closed above, so it is forgotten, not freed.
  band = nullptr;
}

void BandFixture::TearDown() { Release(); }

void BandFixture::StartPage(ULONG kind, ULONG flags, LONG width, LONG height) {
  Release();
  functions_[0] = {INDEX_DrvRealizeBrush, reinterpret_cast<PFN>(&RealizeThroughTheEngine)};
  DRVENABLEDATA driver{DDI_DRIVER_VERSION_NT4, 1, functions_};
  ASSERT_TRUE(platform::SetDeviceDriver(engine.hdev(), reinterpret_cast<DHPDEV>(this), &driver));
  deviceHandle = EngCreateDeviceSurface(nullptr, {width, height}, BMF_24BPP);
  ASSERT_TRUE(EngAssociateSurface(deviceHandle, engine.hdev(), 0x4FB));
  device = EngLockSurface(deviceHandle);
  context = VXInitializeContext(this, VX_CONTEXT_PRINTER);
  ASSERT_NE(context, nullptr);
  g_context = context;
  ULONG bits = kind == VX_BAND_COLOR24 ? 24 : 8;
  ASSERT_TRUE(VXCreateSuface(context, 1, bits, kind, flags, static_cast<ULONG>(width),
                             static_cast<ULONG>(height)));
  ASSERT_TRUE(VXAssociateSurface(context, engine.hdev(), device, 0));
  band = context->lockedBand;
  ASSERT_NE(band, nullptr);
}

BYTE* BandFixture::Row(LONG y) const {
  // The offset is signed, so a negative lDelta also leads to the right row.
  return static_cast<BYTE*>(band->pvScan0) + static_cast<ptrdiff_t>(y) * band->lDelta;
}

ULONG BandFixture::Get(LONG x, LONG y) const { return ReadTestPixel(Row(y), x, bpp()); }

void BandFixture::Set(LONG x, LONG y, ULONG value) { WriteTestPixel(Row(y), x, bpp(), value); }

void BandFixture::Fill(BYTE value) { std::memset(band->pvBits, value, band->cjBits); }

void BandFixture::Randomize(unsigned seed) {
  uint32_t state = seed * 2654435761u + 7;
  auto* bits = static_cast<BYTE*>(band->pvBits);
  for (ULONG i = 0; i < band->cjBits; ++i) {
    // The top byte is used because the low bits of such a generator repeat after short periods.
    state = state * 1664525u + 1013904223u;
    bits[i] = static_cast<BYTE>(state >> 24);
  }
}

std::vector<BYTE> BandFixture::Bytes() const {
  const auto* bits = static_cast<const BYTE*>(band->pvBits);
  return std::vector<BYTE>(bits, bits + band->cjBits);
}

void BandFixture::SetBytes(const std::vector<BYTE>& bytes) {
  // The vector must hold at least cjBits bytes, as one from Bytes does.
  std::memcpy(band->pvBits, bytes.data(), band->cjBits);
}

BRUSHOBJ* BandFixture::PatternBrush(const Bitmap& pattern, const Bitmap* mask, XLATEOBJ* xlate,
                                    ULONG hatch) {
  BRUSHOBJ* brush = platform::CreatePatternBrush(
      deviceHandle, pattern.so(), mask != nullptr ? mask->so() : nullptr, xlate, hatch);
  if (brush != nullptr) brushes_.push_back(brush);
  return brush;
}

BOOL BandFixture::BitBlt(SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL to,
                         POINTL from, POINTL maskAt, BRUSHOBJ* brush, POINTL brushAt, ROP4 rop4) {
  return VXDrvBitBlt(context, device, source, mask, clip, xlate, &to, &from, &maskAt, brush,
                     &brushAt, rop4);
}

BOOL BandFixture::CopyBits(SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL to, POINTL from) {
  return VXDrvCopyBits(context, device, source, clip, xlate, &to, &from);
}

}  // namespace qdtest
