/*
 * Turns brushes and colours into engine brush objects for one device and caches them until the
 * DeviceBrushes object is destroyed. Of picks a route by the brush's kind; each route looks in its
 * own map first and stores only what was made successfully, so a failure is tried again on the
 * next call. Solid colours go through Dithered when the device can dither, hatches are drawn into
 * small one-bit bitmaps, and patterns use the imported bitmap with a translation from its palette.
 * The cache owns the returned brushes and translations, so callers must not delete them.
 */
#include "device_brushes.h"

#include <cstring>

#include "brush_pattern.h"
#include "platform/graphics_objects.h"
#include "platform/winddi_driver.h"

namespace platform::application {

namespace {

constexpr LONG kHatchSize = 8;

// Packs a colour with red in the low byte: red 0x12, green 0x34, blue 0x56 gives 0x563412. The
// result serves both as a PAL_RGB value and as a cache key.
ULONG RgbValue(Rgb c) { return ULONG{c.red} | ULONG{c.green} << 8 | ULONG{c.blue} << 16; }

ULONG HatchIndex(HatchStyle style) {
  switch (style) {
    case HatchStyle::Horizontal: return HS_HORIZONTAL;
    case HatchStyle::Vertical: return HS_VERTICAL;
    case HatchStyle::ForwardDiagonal: return HS_FDIAGONAL;
    case HatchStyle::BackwardDiagonal: return HS_BDIAGONAL;
    case HatchStyle::Cross: return HS_CROSS;
    case HatchStyle::DiagonalCross: return HS_DIAGCROSS;
  }
  return HS_HORIZONTAL;
}

// Whether pixel (x, y) of the 8 x 8 hatch cell lies on a line: a forward diagonal runs from
// the top left down to the bottom right, a backward one from the bottom left up.
bool OnHatchLine(HatchStyle style, LONG x, LONG y) {
  // The straight lines run through index 4 of the cell, so repeated cells put them 8 pixels apart.
  // The diagonals meet the corners and join up from cell to cell.
  const bool horizontal = y == kHatchSize / 2;
  const bool vertical = x == kHatchSize / 2;
  const bool forward = x == y;
  const bool backward = x == kHatchSize - 1 - y;
  switch (style) {
    case HatchStyle::Horizontal: return horizontal;
    case HatchStyle::Vertical: return vertical;
    case HatchStyle::ForwardDiagonal: return forward;
    case HatchStyle::BackwardDiagonal: return backward;
    case HatchStyle::Cross: return horizontal || vertical;
    case HatchStyle::DiagonalCross: return forward || backward;
  }
  return false;
}

// A locked engine bitmap that lives for one function.
class ScratchBitmap {
 public:
  // Either step may fail, and so() is then null; callers test it before they use Row.
  ScratchBitmap(SIZEL size, LONG stride, ULONG format) {
    handle_ = EngCreateBitmap(size, stride, format, BMF_TOPDOWN, nullptr);
    so_ = handle_ != nullptr ? EngLockSurface(reinterpret_cast<HSURF>(handle_)) : nullptr;
  }
  ~ScratchBitmap() {
    if (so_ != nullptr) EngUnlockSurface(so_);
    if (handle_ != nullptr) EngDeleteSurface(reinterpret_cast<HSURF>(handle_));
  }
  ScratchBitmap(const ScratchBitmap&) = delete;
  ScratchBitmap& operator=(const ScratchBitmap&) = delete;
  SURFOBJ* so() const { return so_; }
  BYTE* Row(LONG y) const {
    // lDelta is the signed distance in bytes from one scan line to the next, so rows are reached
    // through it and not through a computed stride.
    return static_cast<BYTE*>(so_->pvScan0) + static_cast<ptrdiff_t>(y) * so_->lDelta;
  }

 private:
  HBITMAP handle_ = nullptr;
  SURFOBJ* so_ = nullptr;
};

}  // namespace

bool IsTransparent(const Brush& brush) {
  return brush.kind() == Brush::Kind::Hatch && !brush.background().has_value();
}

DeviceBrushes::DeviceBrushes(const DocumentDriver& driver, HPALETTE rgbPalette) : driver_(driver) {
  toDevice_ = CreateXlateObj(rgbPalette, driver_.devInfo().hpalDefault);
  const FLONG caps = driver_.devInfo().flGraphicsCaps;
  // Dithering needs both a capability flag and the driver's DrvDitherColor; without either,
  // OfColour makes plain solid brushes.
  dither_ = (caps & (GCAPS_COLOR_DITHER | GCAPS_MONO_DITHER)) != 0 &&
            driver_.driver().DrvDitherColor != nullptr;
}

// Brushes go before the translations and, since members are destroyed after this body, before the
// patterns held in keptPatterns_.
DeviceBrushes::~DeviceBrushes() {
  for (auto& [key, brush] : solids_) DeleteBrush(brush);
  for (auto& [key, brush] : hatches_) DeleteBrush(brush);
  for (auto& [key, brush] : patterns_) DeleteBrush(brush);
  for (auto& [key, xlate] : translations_) DeleteXlateObj(xlate);
  DeleteXlateObj(toDevice_);
}

ULONG DeviceBrushes::DeviceColour(Rgb colour) const {
  return XLATEOBJ_iXlate(toDevice_, RgbValue(colour));
}

// Keyed by palette handle: bitmaps that use the same palette share one translation. It belongs to
// this object.
XLATEOBJ* DeviceBrushes::TranslationFrom(HPALETTE source, std::string* error) {
  auto it = translations_.find(source);
  if (it != translations_.end()) return it->second;
  XLATEOBJ* xlate = CreateXlateObj(source, driver_.devInfo().hpalDefault);
  if (xlate == nullptr) {
    *error = "no colour translation into the device's palette";
    return nullptr;
  }
  translations_[source] = xlate;
  return xlate;
}

BRUSHOBJ* DeviceBrushes::Of(const Brush& brush, std::string* error) {
  switch (brush.kind()) {
    // A null without a reason: the error text is left untouched, which sets this case apart from a
    // failure.
    case Brush::Kind::None: return nullptr;
    case Brush::Kind::Solid: return OfColour(brush.colour(), error);
    case Brush::Kind::Hatch: return Hatch(brush, error);
    case Brush::Kind::Pattern: return Patterned(brush, error);
  }
  return nullptr;
}

BRUSHOBJ* DeviceBrushes::OfColour(Rgb colour, std::string* error) {
  const ULONG key = RgbValue(colour);
  auto it = solids_.find(key);
  if (it != solids_.end()) return it->second;
  BRUSHOBJ* brush = dither_ ? Dithered(colour, error) : CreateSolidBrush(DeviceColour(colour));
  if (brush == nullptr) {
    // Keeps the more exact reason that Dithered may already have given.
    if (error->empty()) *error = "no brush could be made for the colour";
    return nullptr;
  }
  solids_[key] = brush;
  return brush;
}

// Asks the driver for a dither cell and acts on its answer: DCR_DRIVER makes a pattern brush from
// the cell, DCR_HALFTONE on a one-bit device tries an engine halftone brush, and what remains
// becomes a solid brush in the translated colour.
BRUSHOBJ* DeviceBrushes::Dithered(Rgb colour, std::string* error) {
  const DEVINFO& info = driver_.devInfo();
  const FLONG caps = info.flGraphicsCaps;
  const ULONG mode = (caps & GCAPS_COLOR_DITHER) != 0 ? DM_DEFAULT : DM_MONOCHROME;
  const ULONG bpp = info.iDitherFormat == BMF_1BPP    ? 1
                    : info.iDitherFormat == BMF_4BPP  ? 4
                    : info.iDitherFormat == BMF_8BPP  ? 8
                    : info.iDitherFormat == BMF_16BPP ? 16
                    : info.iDitherFormat == BMF_24BPP ? 24
                    : info.iDitherFormat == BMF_32BPP ? 32
                                                      : 0;
  const LONG cx = info.cxDither;
  const LONG cy = info.cyDither;
  // The answer that stands when the driver is not asked, because its dither format is unknown or
  // its cell has no size.
  ULONG result = DCR_HALFTONE;
  std::vector<ULONG> cell;
  LONG stride = 0;
  if (bpp != 0 && cx > 0 && cy > 0) {
    // Scan lines are rounded up to whole 32-bit words. A cell 8 pixels wide at 1 bit gives (8 +
    // 31) / 32 * 4 = 4 bytes, and 8 such rows take 8 ULONGs.
    stride = static_cast<LONG>((static_cast<ULONG>(cx) * bpp + 31) / 32 * 4);
    cell.assign(static_cast<size_t>(stride) * static_cast<size_t>(cy) / 4, 0);
    result = driver_.driver().DrvDitherColor(driver_.pdev(), mode, RgbValue(colour), cell.data());
  }
  if (result == DCR_DRIVER) {
    ScratchBitmap pattern({cx, cy}, stride, info.iDitherFormat);
    if (pattern.so() == nullptr) {
      *error = "no memory for a dither pattern";
      return nullptr;
    }
    const auto* bytes = reinterpret_cast<const BYTE*>(cell.data());
    for (LONG y = 0; y < cy; ++y) {
      // Copied row by row, so the bitmap's own line distance need not match that of the cell.
      std::memcpy(pattern.Row(y), bytes + static_cast<size_t>(y) * static_cast<size_t>(stride),
                  static_cast<size_t>(stride));
    }
    // The cell holds device values: no translation.
    return CreatePatternBrush(driver_.surfaceHandle(), pattern.so(), nullptr, nullptr, HS_DDI_MAX);
  }
  if (result == DCR_HALFTONE && driver_.gdiInfo().cBitsPixel == 1) {
    BRUSHOBJ* halftone =
        CreateHalftoneBrush(driver_.surfaceHandle(), info.hpalDefault, RgbValue(colour));
    // If no halftone brush can be made, the colour falls through to the solid brush.
    if (halftone != nullptr) return halftone;
  }
  return CreateSolidBrush(DeviceColour(colour));
}

BRUSHOBJ* DeviceBrushes::Hatch(const Brush& brush, std::string* error) {
  // A missing background is keyed as -1, which no colour can equal because packed colours end at
  // 0xFFFFFF. A transparent hatch and one on white therefore stay apart.
  const auto key =
      std::make_tuple(static_cast<int>(brush.hatch()), RgbValue(brush.colour()),
                      brush.background() ? static_cast<long>(RgbValue(*brush.background())) : -1L);
  auto it = hatches_.find(key);
  if (it != hatches_.end()) return it->second;
  ScratchBitmap pattern({kHatchSize, kHatchSize}, 0, BMF_1BPP);
  ScratchBitmap mask({kHatchSize, kHatchSize}, 0, BMF_1BPP);
  if (pattern.so() == nullptr || mask.so() == nullptr) {
    *error = "no memory for a hatch";
    return nullptr;
  }
  for (LONG y = 0; y < kHatchSize; ++y) {
    BYTE bits = 0;
    for (LONG x = 0; x < kHatchSize; ++x) {
      // The leftmost pixel is the highest bit. A diagonal cross has 0x81 in row 0, and a cross has
      // 0xFF in row 4 and 0x08 in the others.
      if (OnHatchLine(brush.hatch(), x, y)) bits |= static_cast<BYTE>(0x80 >> x);
    }
    pattern.Row(y)[0] = bits;  // 1: the line's colour
    mask.Row(y)[0] = bits;     // 1: drawn with the foreground mix, 0: the background mix
  }
  // Pattern index 0 is the background, 1 the line.
  const Rgb background = brush.background().value_or(kWhite);
  // Without a background, index 0 is white, but the mask marks those pixels for the background
  // mix, which decides whether they are drawn.
  ULONG colours[2] = {RgbValue(background), RgbValue(brush.colour())};
  HPALETTE twoColours = EngCreatePalette(PAL_INDEXED, 2, colours, 0, 0, 0);
  // Made directly and not through TranslationFrom, whose entries stay cached under the palette's
  // handle; this palette is deleted at once.
  XLATEOBJ* xlate = CreateXlateObj(twoColours, driver_.devInfo().hpalDefault);
  EngDeletePalette(twoColours);
  if (xlate == nullptr) {
    *error = "no colour translation of a hatch into the device's palette";
    return nullptr;
  }
  BRUSHOBJ* made = CreatePatternBrush(driver_.surfaceHandle(), pattern.so(), mask.so(), xlate,
                                      HatchIndex(brush.hatch()));
  DeleteXlateObj(xlate);
  if (made == nullptr) {
    *error = "no hatch brush could be made";
    return nullptr;
  }
  hatches_[key] = made;
  return made;
}

BRUSHOBJ* DeviceBrushes::Patterned(const Brush& brush, std::string* error) {
  const auto& bits = brush.pattern();
  if (bits == nullptr || bits->bitmap == nullptr) {
    *error = "the pattern brush has no pattern";
    return nullptr;
  }
  auto it = patterns_.find(bits.get());
  if (it != patterns_.end()) return it->second;
  XLATEOBJ* xlate = TranslationFrom(bits->bitmap->palette(), error);
  if (xlate == nullptr) return nullptr;
  BRUSHOBJ* made = CreatePatternBrush(driver_.surfaceHandle(), bits->bitmap->surface(), nullptr,
                                      xlate, HS_DDI_MAX);
  if (made == nullptr) {
    *error = "no pattern brush could be made";
    return nullptr;
  }
  patterns_[bits.get()] = made;
  // The map is keyed by address. Holding the pattern stops a later one from getting the same
  // address and finding this brush.
  keptPatterns_.push_back(bits);
  return made;
}

}  // namespace platform::application
