/*
 * Stretches the contrast of a source bitmap before it is drawn. CreateColorLevelSurface counts the
 * values of each channel, turns the counts into one lookup table per channel and writes a
 * translated copy, which the PDEV owns until DeleteColorLevelSurface. When the copy is not wanted
 * or cannot be made, the caller gets its own source back and can draw from it all the same.
 */
#include "color_level.h"

#include <cstdlib>
#include <cstring>

bool ConfirmSurface(const SURFOBJ* pso, LONG* bytesPerPixel, LONG* stride) {
  if (pso == nullptr || pso->iType != STYPE_BITMAP || pso->pvScan0 == nullptr) return false;
  if (pso->iBitmapFormat == BMF_24BPP) {
    *bytesPerPixel = 3;
  } else if (pso->iBitmapFormat == BMF_32BPP) {
    *bytesPerPixel = 4;
  } else {
    return false;
  }
  *stride = std::abs(pso->lDelta);
  // Compared in 64 bits, since width times bytes per pixel could overflow a LONG.
  return pso->sizlBitmap.cx > 0 && pso->sizlBitmap.cy > 0 &&
         int64_t{*stride} >= int64_t{pso->sizlBitmap.cx} * *bytesPerPixel;
}

// Values 0 and 255 are not considered when looking for the limits, so large pure black or white
// areas do not prevent stretching. With limits 50 and 200, 49 becomes 0, 125 becomes 127 and 200
// becomes 255.
void BuildLevelTable(const ULONG counts[256], ULONG threshold, BYTE table[256]) {
  int lo = -1;
  for (int v = 1; v <= 254; ++v) {
    if (counts[v] > threshold) {
      lo = v;
      break;
    }
  }
  if (lo < 0) {
    for (int v = 0; v < 256; ++v) table[v] = static_cast<BYTE>(v);
    return;
  }
  int hi = lo;
  for (int v = 254; v >= lo; --v) {
    if (counts[v] > threshold) {
      hi = v;
      break;
    }
  }
  for (int v = 0; v < 256; ++v) {
    if (v < lo) {
      table[v] = 0;
    } else if (v >= hi) {
      table[v] = 255;
    } else {
      // Reached only when lo <= v < hi, so the divisor is not zero even if a single value passed
      // the threshold.
      table[v] = static_cast<BYTE>((v - lo) * 255 / (hi - lo));
    }
  }
}

SURFOBJ* CreateColorLevelSurface(PDEV* pdev, SURFOBJ* source, XLATEOBJ*) {
  const BYTE level = pdev->Devmode.dmPrivate.ColorLevel;
  LONG bytesPerPixel = 0;
  LONG stride = 0;
  if ((level != 2 && level != 3) || !ConfirmSurface(source, &bytesPerPixel, &stride)) {
    return source;
  }
  const LONG width = source->sizlBitmap.cx;
  const LONG height = source->sizlBitmap.cy;
  const uint64_t pixels = uint64_t{static_cast<ULONG>(width)} * static_cast<ULONG>(height);
  // A value must cover more than 0.03 % (level 2) or 0.08 % (level 3) of the pixels: 300 or 800 in
  // a million. In small images this rounds to 0, and one pixel is enough.
  const auto threshold = static_cast<ULONG>(pixels * (level == 2 ? 3 : 8) / 10000);

  const auto* scan0 = static_cast<const BYTE*>(source->pvScan0);
  ULONG counts[3][256] = {};
  for (LONG y = 0; y < height; ++y) {
    // The signed lDelta makes the same formula work for bottom-up bitmaps, whose lines run
    // backwards in memory from pvScan0.
    const BYTE* p = scan0 + static_cast<ptrdiff_t>(source->lDelta) * y;
    for (LONG x = 0; x < width; ++x, p += bytesPerPixel) {
      ++counts[0][p[0]];
      ++counts[1][p[1]];
      ++counts[2][p[2]];
    }
  }
  BYTE tables[3][256];
  for (int c = 0; c < 3; ++c) BuildLevelTable(counts[c], threshold, tables[c]);

  const FLONG topDown = (source->fjBitmap & BMF_TOPDOWN) != 0 ? BMF_TOPDOWN : 0;
  HBITMAP bitmap =
      EngCreateBitmap({width, height}, stride, source->iBitmapFormat, topDown, nullptr);
  if (bitmap == nullptr) return source;
  auto hsurf = reinterpret_cast<HSURF>(bitmap);
  SURFOBJ* copy = EngAssociateSurface(hsurf, pdev->Device, 0) ? EngLockSurface(hsurf) : nullptr;
  if (copy == nullptr) {
    EngDeleteSurface(hsurf);
    return source;
  }
  for (LONG y = 0; y < height; ++y) {
    const BYTE* from = scan0 + static_cast<ptrdiff_t>(source->lDelta) * y;
    BYTE* to = static_cast<BYTE*>(copy->pvScan0) + static_cast<ptrdiff_t>(copy->lDelta) * y;
    for (LONG x = 0; x < width; ++x, from += bytesPerPixel, to += bytesPerPixel) {
      to[0] = tables[0][from[0]];
      to[1] = tables[1][from[1]];
      to[2] = tables[2][from[2]];
    }
  }
  // These overwrite the stored handles, so an earlier copy has to be deleted before the next one
  // is made.
  pdev->LevelBitmap = bitmap;
  pdev->LevelSurface = copy;
  return copy;
}

void DeleteColorLevelSurface(PDEV* pdev) {
  if (pdev->LevelSurface != nullptr) EngUnlockSurface(pdev->LevelSurface);
  if (pdev->LevelBitmap != nullptr) EngDeleteSurface(reinterpret_cast<HSURF>(pdev->LevelBitmap));
  pdev->LevelSurface = nullptr;
  pdev->LevelBitmap = nullptr;
}
