/*
 * Checks an application's bitmap, then turns it into an engine bitmap with a matching palette.
 * CheckLayout settles depth, size and stride, and CreatePaletteOf builds the palette. Import runs
 * both, tests the byte count between them, and either copies the rows or wraps shared pixels.
 * RowsFormat::Check runs the same two steps without pixels, so that LockRows can later put
 * short-lived engine bitmaps over runs of rows; each surface it returns goes back through
 * ReleaseRows. Engine handles sit in members as soon as they are made, so an early return frees
 * them through the destructors.
 */
#include "bitmap_import.h"

#include <bit>
#include <cstring>

namespace platform::application {

namespace {

constexpr LONG kLargestSide = 65535;

// Returns 0 for an unknown depth, which CheckLayout passes on as its own failure value.
ULONG FormatOf(ULONG bpp) {
  switch (bpp) {
    case 1: return BMF_1BPP;
    case 4: return BMF_4BPP;
    case 8: return BMF_8BPP;
    case 16: return BMF_16BPP;
    case 24: return BMF_24BPP;
    case 32: return BMF_32BPP;
    default: return 0;
  }
}

// A mask is one run of set bits; the three do not overlap.
bool MasksAreFields(ULONG r, ULONG g, ULONG b) {
  for (ULONG m : {r, g, b}) {
    // The run from the highest to the lowest set bit must be as long as the number of set bits.
    // 0x03E0 has 5 bits set and 32 - 22 - 5 = 5, so it passes; 0x0500 has 2 set over a span of 3
    // and fails.
    if (m == 0 || std::popcount(m) != 32 - std::countl_zero(m) - std::countr_zero(m)) return false;
  }
  return (r & g) == 0 && (r & b) == 0 && (g & b) == 0;
}

// The checks of a bitmap's layout (all but its bits): its engine format and stride, or 0
// with the reason.
ULONG CheckLayout(const DeviceIndependentBitmap& dib, size_t* rowBytes, size_t* stride,
                  std::string* why) {
  const ULONG format = FormatOf(dib.bitsPerPixel);
  if (format == 0) {
    *why = std::to_string(dib.bitsPerPixel) + " bits a pixel is not a depth";
    return 0;
  }
  if (dib.width <= 0 || dib.height <= 0 || dib.width > kLargestSide || dib.height > kLargestSide) {
    *why = "a size of " + std::to_string(dib.width) + " x " + std::to_string(dib.height) +
           " pixels (1 to 65535 a side)";
    return 0;
  }
  *rowBytes = (static_cast<size_t>(dib.width) * dib.bitsPerPixel + 7) / 8;
  *stride = dib.stride != 0 ? static_cast<size_t>(dib.stride) : (*rowBytes + 3) / 4 * 4;
  // A stride of 0 was replaced above by the row rounded up to 4 bytes: 10 pixels at 24 bits take
  // 30 bytes, so 32. The sign needs its own test because a negative stride cast to size_t is huge
  // and would pass the comparison.
  if (dib.stride < 0 || *stride < *rowBytes) {
    *why = "a stride of " + std::to_string(dib.stride) + " bytes does not hold a row of " +
           std::to_string(*rowBytes);
    return 0;
  }
  return format;
}

// The palette the bitmap's pixels need; null with the reason.
HPALETTE CreatePaletteOf(const DeviceIndependentBitmap& dib, std::string* why) {
  HPALETTE palette = nullptr;
  if (dib.bitsPerPixel <= 8) {
    const size_t most = size_t{1} << dib.bitsPerPixel;
    std::vector<ULONG> colours;
    for (const Rgb& c : dib.palette) {
      // Red goes in the low byte and blue in the third, the order of the engine's palette entries.
      colours.push_back(ULONG{c.red} | ULONG{c.green} << 8 | ULONG{c.blue} << 16);
    }
    if (colours.empty() && dib.bitsPerPixel == 1) colours = {0x000000, 0xFFFFFF};
    if (colours.empty()) {
      *why = "an indexed bitmap needs a palette";
      return nullptr;
    }
    if (colours.size() > most) {
      *why = "a palette of " + std::to_string(colours.size()) + " colours for " +
             std::to_string(dib.bitsPerPixel) + " bits a pixel";
      return nullptr;
    }
    palette =
        EngCreatePalette(PAL_INDEXED, static_cast<ULONG>(colours.size()), colours.data(), 0, 0, 0);
  } else if (dib.redMask != 0 || dib.greenMask != 0 || dib.blueMask != 0 ||
             dib.bitsPerPixel == 16) {
    ULONG r = dib.redMask, g = dib.greenMask, bl = dib.blueMask;
    // 16-bit pixels without masks are read as 5-5-5: red in bits 10 to 14, green in 5 to 9, blue
    // in 0 to 4.
    if (r == 0 && g == 0 && bl == 0) r = 0x7C00, g = 0x03E0, bl = 0x001F;
    // The bits a mask may use. At 24 bits it is 0, so masks given at that depth are always
    // refused.
    const ULONG reach = dib.bitsPerPixel == 16 ? 0xFFFF : dib.bitsPerPixel == 24 ? 0 : 0xFFFFFFFF;
    if (!MasksAreFields(r, g, bl) || ((r | g | bl) & ~reach) != 0) {
      *why = "colour masks that are not three separate runs of the pixel's bits";
      return nullptr;
    }
    palette = EngCreatePalette(PAL_BITFIELDS, 0, nullptr, r, g, bl);
  } else {
    palette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  }
  if (palette == nullptr) *why = "no palette could be made";
  return palette;
}

}  // namespace

std::unique_ptr<EngineBitmap> EngineBitmap::Import(const DeviceIndependentBitmap& dib,
                                                   std::string* error) {
  auto fail = [error](std::string why) {
    if (error != nullptr) *error = "bitmap: " + std::move(why);
    return nullptr;
  };
  std::string why;
  size_t rowBytes = 0, stride = 0;
  const ULONG format = CheckLayout(dib, &rowBytes, &stride, &why);
  if (format == 0) return fail(why);
  // The last row may end without its padding: 3 rows of 30 bytes at a stride of 32 need 2 * 32 +
  // 30 = 94 bytes, not 96.
  const size_t needed = stride * static_cast<size_t>(dib.height - 1) + rowBytes;
  if (dib.bits.size() < needed) {
    return fail("holds " + std::to_string(dib.bits.size()) + " bytes, its rows need " +
                std::to_string(needed));
  }

  std::unique_ptr<EngineBitmap> b(new EngineBitmap());
  b->palette_ = CreatePaletteOf(dib, &why);
  if (b->palette_ == nullptr) return fail(why);
  // Shared pixels become the engine bitmap's own memory, which the engine only reads: every
  // row of it, padding included, must lie in the bits.
  const bool shared =
      dib.owner != nullptr && dib.bits.size() / stride >= static_cast<size_t>(dib.height);
  const FLONG flags = (dib.topDown ? BMF_TOPDOWN : 0) | BMF_NOZEROINIT;
  // The memory is not cleared first, because the copy below writes every byte of each row, padding
  // included. Shared pixels that lack the last row's padding are copied too.
  b->bitmap_ = EngCreateBitmap({dib.width, dib.height}, static_cast<LONG>(stride), format, flags,
                               shared ? const_cast<BYTE*>(dib.bits.data()) : nullptr);
  b->surface_ =
      b->bitmap_ != nullptr ? EngLockSurface(reinterpret_cast<HSURF>(b->bitmap_)) : nullptr;
  if (b->surface_ == nullptr) return fail("its pixels do not fit in memory");
  if (shared) {
    // Keeps the application's pixels alive while the engine bitmap points into them.
    b->owner_ = dib.owner;
    return b;
  }
  // The engine's bitmap has the same rows in the same order in memory.
  auto* bits = static_cast<BYTE*>(b->surface_->pvBits);
  for (LONG i = 0; i < dib.height; ++i) {
    std::memcpy(bits + stride * static_cast<size_t>(i),
                dib.bits.data() + stride * static_cast<size_t>(i), rowBytes);
    std::memset(bits + stride * static_cast<size_t>(i) + rowBytes, 0, stride - rowBytes);
  }
  return b;
}

std::unique_ptr<RowsFormat> RowsFormat::Check(const DeviceIndependentBitmap& format,
                                              std::string* error) {
  std::string why;
  size_t rowBytes = 0, stride = 0;
  std::unique_ptr<RowsFormat> f(new RowsFormat());
  f->format_ = CheckLayout(format, &rowBytes, &stride, &why);
  if (f->format_ != 0) f->palette_ = CreatePaletteOf(format, &why);
  // One test covers both failures: a bad layout leaves the palette null as well, and why holds the
  // reason of whichever step failed.
  if (f->palette_ == nullptr) {
    if (error != nullptr) *error = "bitmap: " + why;
    return nullptr;
  }
  f->width_ = format.width;
  f->height_ = format.height;
  f->stride_ = static_cast<LONG>(stride);
  return f;
}

RowsFormat::~RowsFormat() {
  if (palette_ != nullptr) EngDeletePalette(palette_);
}

// The bitmap lies directly over the caller's memory, so bits must stay valid until ReleaseRows.
// Rows run top down from bits.
SURFOBJ* RowsFormat::LockRows(const BYTE* bits, LONG rows) const {
  HBITMAP bitmap = EngCreateBitmap({width_, rows}, stride_, format_, BMF_TOPDOWN | BMF_NOZEROINIT,
                                   const_cast<BYTE*>(bits));
  if (bitmap == nullptr) return nullptr;
  SURFOBJ* surface = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
  if (surface == nullptr) EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
  return surface;
}

void RowsFormat::ReleaseRows(SURFOBJ* surface) {
  // The handle is read first, since the SURFOBJ may not be used once it is unlocked.
  HSURF handle = surface->hsurf;
  EngUnlockSurface(surface);
  EngDeleteSurface(handle);
}

// The surface is unlocked before its bitmap is deleted. owner_ is released after this body, so
// shared pixels outlast the bitmap over them.
EngineBitmap::~EngineBitmap() {
  if (surface_ != nullptr) EngUnlockSurface(surface_);
  if (bitmap_ != nullptr) EngDeleteSurface(reinterpret_cast<HSURF>(bitmap_));
  if (palette_ != nullptr) EngDeletePalette(palette_);
}

}  // namespace platform::application
