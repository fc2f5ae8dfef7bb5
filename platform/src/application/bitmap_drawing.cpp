// The drawing calls of rectangles, regions and bitmaps: checked, turned into engine objects
// of the page and recorded.
#include <algorithm>
#include <cstdint>

#include "page_recording.h"
#include "platform/drawing_api.h"

namespace platform {

namespace {

using application::EngineBitmap;

// Swaps edges given in reverse; without this, IsEmpty would take a rectangle from 300 to 100 for
// an empty one.
RECTL Ordered(const RECTL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

RECTL Intersect(const RECTL& a, const RECTL& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

// The byte is a truth table indexed by the pattern, source and target bits, so an input matters
// only if flipping its index bit changes some entry. For 0xCC (source copy) the sides are 0x33 and
// 0x00: the source is used. For 0xF0 (pattern copy) both are 0x30: it is not.
bool UsesSource(BYTE rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
// The pattern is the top index bit, so the two nibbles are compared: those of 0xF0 differ, those
// of 0xCC do not.
bool UsesPattern(BYTE rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }

// A mix byte is one of the sixteen binary raster operations, R2_BLACK (1) to R2_WHITE (16).
bool IsMixByte(ULONG b) { return b >= 1 && b <= 16; }

// The raster operation that keeps the target pixel; as the background byte of a ROP4 it leaves the
// gaps of a transparent brush untouched.
constexpr BYTE kLeaveTarget = 0xAA;

// The pixels of rect whose source pixel (from source onwards) lies in a bitmap of size.
RECTL ReachOfSource(const RECTL& rect, POINTL source, LONG width, LONG height) {
  // Where the bitmap's first column falls on the page. With rect from 100 to 200, source.x 10 and
  // width 50, the bitmap spans 90 to 140, so the reach is 100 to 140. The 64-bit type keeps this
  // subtraction and the additions below from overflowing.
  const int64_t left = int64_t{rect.left} - source.x;
  const int64_t top = int64_t{rect.top} - source.y;
  auto clamp = [](int64_t v) {
    return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return Intersect(rect, {clamp(left), clamp(top), clamp(left + width), clamp(top + height)});
}

}  // namespace

// The operation and a needed brush are checked before the empty test, so a bad one fails even for
// an empty rectangle, which otherwise succeeds with nothing recorded.
bool PrintDocument::PatternBlit(const RECTL& rect, const Brush& brush, BYTE rop3) {
  if (!Drawing()) return false;
  if (UsesSource(rop3))
    return Refuse("a pattern blit has no source, but the raster operation uses one");
  const bool pattern = UsesPattern(rop3);
  if (pattern && !UsableBrush(brush)) return false;
  const RECTL area = Ordered(rect);
  if (IsEmpty(area)) return true;
  auto command = std::make_unique<application::PatternBlitCommand>();
  if (pattern) {
    command->brush = page_->brushes.Of(brush, &lastError_);
    if (command->brush == nullptr) return false;
  }
  command->rect = area;
  command->brushOrigin = page_->brushOrigin;
  const BYTE background = pattern && application::IsTransparent(brush) ? kLeaveTarget : rop3;
  // The low byte is for the brush's foreground pixels, the high byte for its background: pattern
  // copy gives 0xF0F0 with an opaque brush and 0xAAF0 with a transparent one.
  command->rop4 = rop3 | (ROP4{background} << 8);
  Record(std::move(command), area);
  return true;
}

// Paints by clipping: the rectangles, already cut to the page's clip, become the command's own
// clip region, and their bounding box goes to Record as the area.
bool PrintDocument::PaintRegion(std::span<const RECTL> rectangles, const Brush& brush, MIX mix) {
  if (!Drawing()) return false;
  const ULONG foreground = mix & 0xFF;
  ULONG background = (mix >> 8) & 0xFF;
  if (!IsMixByte(foreground) || (background != 0 && !IsMixByte(background)) || (mix >> 16) != 0) {
    return Refuse("a mix of " + std::to_string(mix) +
                  " is not one or two raster operations (1 to 16)");
  }
  if (!UsableBrush(brush)) return false;
  // Order matters: a transparent brush forces R2_NOP (11) first, and only a background still zero
  // takes the foreground. Mix 13 thus becomes 0x0D0D, or 0x0B0D with a transparent brush.
  if (application::IsTransparent(brush)) background = R2_NOP;
  if (background == 0) background = foreground;
  // The painted region is the rectangles within the clip region.
  auto region = std::make_shared<application::ClipRegion>();
  for (const RECTL& r : rectangles) {
    std::vector<RECTL> parts;
    if (page_->clip == nullptr) {
      parts.push_back(Ordered(r));
    } else {
      // Pairs the rectangle with each clip rectangle, so 3 rectangles under 2 clip rectangles give
      // up to 6 parts; empty ones are dropped below.
      for (const RECTL& c : page_->clip->rects) parts.push_back(Intersect(Ordered(r), c));
    }
    for (const RECTL& p : parts) {
      if (IsEmpty(p)) continue;
      // The first part sets the bounds outright; merging it with the initial zero rectangle would
      // stretch them to the page origin.
      region->bounds = region->rects.empty() ? p
                                             : RECTL{std::min(region->bounds.left, p.left),
                                                     std::min(region->bounds.top, p.top),
                                                     std::max(region->bounds.right, p.right),
                                                     std::max(region->bounds.bottom, p.bottom)};
      region->rects.push_back(p);
    }
  }
  if (region->rects.empty()) return true;
  auto command = std::make_unique<application::PaintCommand>();
  command->brush = page_->brushes.Of(brush, &lastError_);
  if (command->brush == nullptr) return false;
  command->brushOrigin = page_->brushOrigin;
  command->mix = foreground | (background << 8);
  command->clip = region;
  Record(std::move(command), region->bounds);
  return true;
}

// Draws without scaling: source is the bitmap pixel that lands on the top left corner of the
// ordered rect. The bitmap is handed to the page and the command recorded only after the import,
// translation and brush have succeeded.
bool PrintDocument::DrawBitmap(const RECTL& rect, const DeviceIndependentBitmap& bitmap,
                               POINTL source, BYTE rop3, const Brush& brush) {
  if (!Drawing()) return false;
  const bool pattern = UsesPattern(rop3);
  if (pattern && !UsableBrush(brush)) return false;
  std::unique_ptr<EngineBitmap> engine = EngineBitmap::Import(bitmap, &lastError_);
  if (engine == nullptr) return false;
  const RECTL area = Ordered(rect);
  auto command = std::make_unique<application::BitmapCommand>();
  command->xlate = page_->brushes.TranslationFrom(engine->palette(), &lastError_);
  if (command->xlate == nullptr) return false;
  if (pattern) {
    command->brush = page_->brushes.Of(brush, &lastError_);
    if (command->brush == nullptr) return false;
  }
  const BYTE background = pattern && application::IsTransparent(brush) ? kLeaveTarget : rop3;
  command->rop4 = rop3 | (ROP4{background} << 8);
  command->rect = area;
  // The command takes only the surface, so the page must take over the bitmap below; otherwise it
  // would be freed on return. That move must follow the reach, which still reads the bitmap's
  // size.
  command->source = engine->surface();
  command->sourceAt = source;
  command->brushOrigin = page_->brushOrigin;
  // Bands the source cannot reach are skipped; a band that the rectangle only partly covers
  // still gets a clip object (a driver may draw the whole rectangle).
  const RECTL reach =
      UsesSource(rop3) ? ReachOfSource(area, source, engine->width(), engine->height()) : area;
  page_->bitmaps.push_back(std::move(engine));
  Record(std::move(command), reach, area);
  return true;
}

// Only the format is checked here; no pixels are read, and the command shares ownership of rows so
// that they can be fetched later.
bool PrintDocument::DrawBitmapRows(POINTL at, const DeviceIndependentBitmap& format,
                                   std::shared_ptr<BitmapRows> rows, bool halftone) {
  if (!Drawing()) return false;
  if (rows == nullptr) return Refuse("a bitmap made row by row needs its source of rows");
  if (!format.topDown) return Refuse("a bitmap made row by row is top-down");
  std::unique_ptr<application::RowsFormat> checked =
      application::RowsFormat::Check(format, &lastError_);
  if (checked == nullptr) return false;
  auto command = std::make_unique<application::BitmapRowsCommand>();
  command->xlate = page_->brushes.TranslationFrom(checked->palette(), &lastError_);
  if (command->xlate == nullptr) return false;
  // The far edges are summed in 64 bits and cut at INT32_MAX, so a bitmap placed near the limit is
  // shortened rather than given a negative edge.
  const RECTL area{at.x, at.y,
                   static_cast<LONG>(std::min<int64_t>(int64_t{at.x} + format.width, INT32_MAX)),
                   static_cast<LONG>(std::min<int64_t>(int64_t{at.y} + format.height, INT32_MAX))};
  command->at = at;
  command->format = std::move(checked);
  command->rows = std::move(rows);
  command->halftone = halftone;
  Record(std::move(command), area);
  return true;
}

// Both operations come from the caller and go through unchanged, even with a transparent brush:
// 0xAACC copies the source where the mask bit is 1 and keeps the target where it is 0.
bool PrintDocument::DrawMaskedBitmap(const RECTL& rect, const DeviceIndependentBitmap& bitmap,
                                     POINTL source, const DeviceIndependentBitmap& mask,
                                     POINTL maskAt, ROP4 rop4, const Brush& brush) {
  if (!Drawing()) return false;
  if ((rop4 >> 16) != 0) return Refuse("a ROP4 has two bytes");
  const BYTE foreground = static_cast<BYTE>(rop4);
  const BYTE background = static_cast<BYTE>(rop4 >> 8);
  const bool pattern = UsesPattern(foreground) || UsesPattern(background);
  if (pattern && !UsableBrush(brush)) return false;
  if (mask.bitsPerPixel != 1) return Refuse("a mask has one bit a pixel");
  std::unique_ptr<EngineBitmap> engine = EngineBitmap::Import(bitmap, &lastError_);
  if (engine == nullptr) return false;
  // A separate string lets the message say that the mask, not the bitmap, failed.
  std::string why;
  std::unique_ptr<EngineBitmap> maskBits = EngineBitmap::Import(mask, &why);
  if (maskBits == nullptr) return Refuse("mask: " + why);
  auto command = std::make_unique<application::BitmapCommand>();
  command->xlate = page_->brushes.TranslationFrom(engine->palette(), &lastError_);
  if (command->xlate == nullptr) return false;
  if (pattern) {
    command->brush = page_->brushes.Of(brush, &lastError_);
    if (command->brush == nullptr) return false;
  }
  const RECTL area = Ordered(rect);
  command->rect = area;
  command->source = engine->surface();
  command->sourceAt = source;
  command->mask = maskBits->surface();
  command->maskAt = maskAt;
  command->brushOrigin = page_->brushOrigin;
  command->rop4 = rop4;
  page_->bitmaps.push_back(std::move(engine));
  page_->bitmaps.push_back(std::move(maskBits));
  Record(std::move(command), area);
  return true;
}

bool PrintDocument::StretchBitmap(const RECTL& rect, const DeviceIndependentBitmap& bitmap,
                                  const RECTL& source, StretchMode mode,
                                  const DeviceIndependentBitmap* mask, POINTL maskAt,
                                  const COLORADJUSTMENT* adjustment) {
  if (!Drawing()) return false;
  if (mask != nullptr && mask->bitsPerPixel != 1) return Refuse("a mask has one bit a pixel");
  std::unique_ptr<EngineBitmap> engine = EngineBitmap::Import(bitmap, &lastError_);
  if (engine == nullptr) return false;
  std::unique_ptr<EngineBitmap> maskBits;
  if (mask != nullptr) {
    std::string why;
    maskBits = EngineBitmap::Import(*mask, &why);
    if (maskBits == nullptr) return Refuse("mask: " + why);
  }
  const RECTL area = Ordered(rect);
  // Tested after the imports, so an invalid bitmap or mask fails even when there is nothing to
  // draw.
  if (IsEmpty(area) || IsEmpty(Ordered(source))) return true;
  auto command = std::make_unique<application::StretchCommand>();
  command->xlate = page_->brushes.TranslationFrom(engine->palette(), &lastError_);
  if (command->xlate == nullptr) return false;
  // Both rectangles keep the caller's edge order, which expresses mirroring, while Record gets the
  // ordered area: for left 300 and right 100 the command holds them as given and the area spans
  // 100 to 300.
  command->rect = rect;
  command->source = engine->surface();
  command->sourceRect = source;
  command->mask = maskBits != nullptr ? maskBits->surface() : nullptr;
  command->maskAt = maskAt;
  if (adjustment != nullptr) command->adjustment = *adjustment;
  switch (mode) {
    case StretchMode::ColorOnColor: command->mode = COLORONCOLOR; break;
    case StretchMode::BlackOnWhite: command->mode = BLACKONWHITE; break;
    case StretchMode::WhiteOnBlack: command->mode = WHITEONBLACK; break;
    case StretchMode::Halftone: command->mode = HALFTONE; break;
  }
  page_->bitmaps.push_back(std::move(engine));
  if (maskBits != nullptr) page_->bitmaps.push_back(std::move(maskBits));
  Record(std::move(command), area);
  return true;
}

}  // namespace platform
