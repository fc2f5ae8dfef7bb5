/*
 * Describes the device to the graphics engine: the print mode decides between a 1-bit format with
 * 8 x 8 dithering and a two-colour palette, and a 24-bit format with an RGB or BGR palette.
 */
#include <algorithm>
#include <cstring>

#include "device_caps.h"

namespace {

constexpr FLONG kGraphicsCaps = 0x10E;
constexpr FLONG kDitherCaps =
    GCAPS_FORCEDITHER | GCAPS_MONO_DITHER | GCAPS_COLOR_DITHER | GCAPS_HALFTONE;
static_assert(kDitherCaps == 0x800430);

}  // namespace

bool FillDevInfo(PDEV* pdev, ULONG cj, DEVINFO* devInfo) {
  // A repeated call replaces the palette, so the earlier one is deleted first; clearing the field
  // keeps a later failure from leaving a stale handle.
  if (pdev->Palette != nullptr) {
    EngDeletePalette(pdev->Palette);
    pdev->Palette = nullptr;
  }
  const SHORT mode = pdev->Paper.PrintMode;
  DEVINFO d{};
  d.flGraphicsCaps = kGraphicsCaps;
  if (pdev->Devmode.dmPrivate.EMFSpool == 0) d.flGraphicsCaps |= GCAPS_DONTJOURNAL;
  if (IsMonoMode(mode)) {
    ULONG colors[2] = {0x000000, 0xFFFFFF};
    d.flGraphicsCaps |= kDitherCaps;
    d.iDitherFormat = BMF_1BPP;
    d.cxDither = 8;
    d.cyDither = 8;
    pdev->Palette = EngCreatePalette(PAL_INDEXED, 2, colors, 0, 0, 0);
  } else {
    d.iDitherFormat = BMF_24BPP;
    pdev->Palette = EngCreatePalette(IsGrayMode(mode) ? PAL_RGB : PAL_BGR, 0, nullptr, 0, 0, 0);
  }
  if (pdev->Palette == nullptr) return false;
  d.hpalDefault = pdev->Palette;
  // The palette is made even when the caller passes no record to fill.
  if (devInfo != nullptr) std::memcpy(devInfo, &d, std::min<size_t>(cj, sizeof d));
  return true;
}
