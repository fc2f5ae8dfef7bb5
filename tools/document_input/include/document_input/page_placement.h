// Where a page (or a picture) goes in the printable area of a sheet, in pixels at the job's
// resolution: fitted, filling (cropped) or at its actual size, centred, turned a quarter
// when its orientation differs from the area's and the job asks for that.
#pragma once

#include <cstdint>

#include "document_input/input_error.h"

namespace docinput {

// A page's upright size in points (1/72 inch): a PDF page as shown (its own rotation
// applied), an image at its own resolution (72 pixels per inch when it names none),
// after its Exif orientation.
struct PageSize {
  double width = 0;
  double height = 0;
};

// The printable area of the sheet: its size in pixels and the job's resolution.
struct PrintableArea {
  int32_t width = 0;
  int32_t height = 0;
  int32_t dpi = 0;
};

enum class PlacementMode : uint8_t {
  kFit,         // as large as fits, aspect kept, centred
  kFill,        // as small as covers the area, aspect kept, centred, the overhang cut off
  kActualSize,  // at its own size, centred, cut off where it is larger than the area
};

// Counter-clockwise turn of the page on the sheet; a quarter turn puts the page's top
// at the sheet's left edge.
enum class Rotation : uint8_t { k0, k90, k180, k270 };

enum class OrientationPolicy : uint8_t {
  kAsIs,        // never turned
  kAutoRotate,  // a landscape page on a portrait area (and the reverse) turned by 90°
};

struct PixelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct PagePlacement {
  Rotation rotation = Rotation::k0;
  // The whole placed page, turned, relative to the printable area's top left; it reaches
  // outside the area when filling or at actual size.
  PixelRect page;
  // The part of `page` inside the area: what a render draws, and the bitmap covers.
  PixelRect visible;
};

// Largest printable area side accepted, in pixels (a 1.3 m sheet side at 600 dpi).
constexpr int32_t kMaxAreaSide = 32000;

bool PlacePage(const PageSize& size, const PrintableArea& area, PlacementMode mode,
               OrientationPolicy orientation, PagePlacement* placement, InputError* error);
// The same with the page turned as `rotation` says, whatever its orientation (a job that
// names its orientation).
bool PlaceTurnedPage(const PageSize& size, const PrintableArea& area, PlacementMode mode,
                     Rotation rotation, PagePlacement* placement, InputError* error);

}  // namespace docinput
