#include "document_input/page_placement.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace docinput {

namespace {

// Smallest and largest resolutions a placement is computed for.
constexpr int32_t kMinDpi = 36;
constexpr int32_t kMaxDpi = 2400;

// Largest placed page side: a page may overhang the area (fill, actual size), but not
// without bound.
constexpr double kMaxPlacedSide = 1 << 20;

int32_t RoundToPixels(double value) {
  return static_cast<int32_t>(std::max(1.0, std::floor(value + 0.5)));
}

}  // namespace

bool PlacePage(const PageSize& size, const PrintableArea& area, PlacementMode mode,
               OrientationPolicy orientation, PagePlacement* placement, InputError* error) {
  const bool pageLandscape = size.width > size.height;
  const bool areaLandscape = area.width > area.height;
  const bool turn = orientation == OrientationPolicy::kAutoRotate && size.width != size.height &&
                    area.width != area.height && pageLandscape != areaLandscape;
  return PlaceTurnedPage(size, area, mode, turn ? Rotation::k90 : Rotation::k0, placement, error);
}

bool PlaceTurnedPage(const PageSize& size, const PrintableArea& area, PlacementMode mode,
                     Rotation rotation, PagePlacement* placement, InputError* error) {
  if (area.width <= 0 || area.height <= 0 || area.width > kMaxAreaSide ||
      area.height > kMaxAreaSide) {
    return Fail(error, "printable area " + std::to_string(area.width) + " x " +
                           std::to_string(area.height) + " pixels is out of range");
  }
  if (area.dpi < kMinDpi || area.dpi > kMaxDpi) {
    return Fail(error, "resolution " + std::to_string(area.dpi) + " dpi is out of range");
  }
  if (!(size.width > 0) || !(size.height > 0) || !std::isfinite(size.width) ||
      !std::isfinite(size.height)) {
    return Fail(error, "the page has no size");
  }
  const bool turn = rotation == Rotation::k90 || rotation == Rotation::k270;
  placement->rotation = rotation;

  // The page's natural size in pixels at the job's resolution, as it lies on the sheet.
  double width = size.width * area.dpi / 72.0;
  double height = size.height * area.dpi / 72.0;
  if (turn) std::swap(width, height);

  double scale = 1.0;
  if (mode == PlacementMode::kFit) {
    scale = std::min(area.width / width, area.height / height);
  } else if (mode == PlacementMode::kFill) {
    scale = std::max(area.width / width, area.height / height);
  }
  if (width * scale > kMaxPlacedSide || height * scale > kMaxPlacedSide) {
    return Fail(error, "the page is too large to place at " + std::to_string(area.dpi) + " dpi");
  }
  PixelRect& page = placement->page;
  page.width = RoundToPixels(width * scale);
  page.height = RoundToPixels(height * scale);
  if (mode == PlacementMode::kFit) {
    // The side that fits exactly must not gain a pixel from rounding.
    page.width = std::min(page.width, area.width);
    page.height = std::min(page.height, area.height);
  }
  // Centred; an odd pixel of difference goes to the right and bottom.
  page.left = static_cast<int32_t>(std::floor((area.width - static_cast<double>(page.width)) / 2));
  page.top = static_cast<int32_t>(std::floor((area.height - static_cast<double>(page.height)) / 2));

  PixelRect& visible = placement->visible;
  visible.left = std::max(page.left, 0);
  visible.top = std::max(page.top, 0);
  visible.width = std::min(page.left + page.width, area.width) - visible.left;
  visible.height = std::min(page.top + page.height, area.height) - visible.top;
  return true;
}

}  // namespace docinput
