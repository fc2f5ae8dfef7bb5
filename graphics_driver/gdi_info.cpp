/*
 * Reports the page's size, resolution, colour depth and halftoning to the graphics engine. It
 * reads the geometry in pdev->Paper, so FillDevData has to have filled that first.
 */
#include <algorithm>
#include <cstring>

#include "device_caps.h"
#include "shared/job_settings.h"

const DEVHTINFO DefDevHTInfo = DefDevHTInfo2;

namespace {

constexpr FLONG kTextCaps = 0x19F7;

// The 600-dpi flag is tested first and so wins over the fine flag when both are set.
ULONG HalftonePatternSize(SHORT mode) {
  if ((mode & PRINT_MODE_600DPI) != 0) return 15;
  if ((mode & PRINT_MODE_FINE) != 0) return 7;
  return 3;
}

}  // namespace

void FillGdiInfo(PDEV* pdev, ULONG cj, GDIINFO* gdiInfo) {
  if (gdiInfo == nullptr) return;
  const PaperInfo& paper = pdev->Paper;
  const SHORT mode = paper.PrintMode;
  const bool mono = IsMonoMode(mode);
  // Scaling counts in ten-thousandths: 600 dpi at 5000 is reported as 300, so applications lay out
  // the page for the scaled resolution.
  const ULONG h = static_cast<ULONG>(LONG{paper.Scaling} * paper.Resolution / 10000);
  const DEVHTINFO& ht = mono ? pdev->Devmode.dmPrivate.DevHTInfo : DefDevHTInfo;

  GDIINFO g{};
  g.ulVersion = GDIINFO_VERSION_NT4;
  g.ulTechnology = DT_RASPRINTER;
  // The engine expects millimetres here: a PrintableWidth of 2000 gives 200.
  g.ulHorzSize = static_cast<ULONG>(paper.PrintableWidth / 10);
  g.ulVertSize = static_cast<ULONG>(paper.PrintableLength / 10);
  g.ulHorzRes = static_cast<ULONG>(paper.ImageWidthPixels);
  g.ulVertRes = static_cast<ULONG>(paper.ImageLengthPixels);
  g.cBitsPixel = mono ? 1 : 24;
  g.cPlanes = 1;
  g.ulNumColors = mono ? 2 : 0x1000000;
  g.flRaster = 0;
  g.ulLogPixelsX = h;
  g.ulLogPixelsY = h;
  g.flTextCaps = kTextCaps;
  g.ulAspectX = h;
  g.ulAspectY = h;
  // The diagonal of a square pixel, h times the root of 2 in whole numbers: 600 gives 848.
  g.ulAspectXY = h * 1414 / 1000;
  g.xStyleStep = 1;
  g.yStyleStep = 1;
  g.denStyleStep = static_cast<LONG>(h / 25);
  g.ptlPhysOffset = {paper.MarginLeftPixels, paper.MarginTopPixels};
  g.szlPhysSize = {paper.PageWidthPixels, paper.PageLengthPixels};
  g.ulNumPalReg = 0;
  g.ciDevice = ht.ColorInfo;
  g.ulDevicePelsDPI = ht.DevPelsDPI;
  g.ulPrimaryOrder = mono || IsGrayMode(mode) ? PRIMARY_ORDER_ABC : PRIMARY_ORDER_CBA;
  g.ulHTPatternSize = HalftonePatternSize(mode);
  g.ulHTOutputFormat = mono ? HT_FORMAT_1BPP : HT_FORMAT_24BPP;
  g.flHTFlags = HT_FLAG_SQUARE_DEVICE_PEL;
  // A caller with a shorter record gets just its leading cj bytes.
  std::memcpy(gdiInfo, &g, std::min<size_t>(cj, sizeof g));
}
