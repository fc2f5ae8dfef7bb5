/*
 * Turns font requests into scaled faces, and their characters into one-bit glyph images that
 * drivers can draw. Realize looks for a face already opened at the same pixel size, style and
 * resolution before it resolves and opens one. GlyphOf does the same per character, rendering on
 * the first request. Both maps hold their entries by unique_ptr and nothing here removes one, so
 * the pointers and references handed out stay good while the maps grow.
 */
#include "glyph_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace platform::application {

RealizedFont::RealizedFont(ULONG id, fonts::ResolvedFace face,
                           std::unique_ptr<fonts::ScaledFont> scaled, double points, LONG dpi)
    : face_(std::move(face)), scaled_(std::move(scaled)) {
  object_.iUniq = id;
  object_.iFace = id;
  object_.cxMax = static_cast<ULONG>(std::max(0, scaled_->Metrics().maxWidth));
  object_.flFontType = FO_TYPE_TRUETYPE | (face_.syntheticBold ? FO_SIM_BOLD : 0) |
                       (face_.syntheticItalic ? FO_SIM_ITALIC : 0);
  object_.iTTUniq = id;
  object_.sizLogResPpi = {dpi, dpi};
  object_.ulStyleSize = static_cast<ULONG>(std::lround(points));
}

const Glyph& RealizedFont::GlyphOf(char32_t character) {
  auto it = glyphs_.find(character);
  if (it != glyphs_.end()) return *it->second;
  auto glyph = std::make_unique<Glyph>();
  glyph->advance = scaled_->Advance(character);
  const fonts::GlyphImage image = scaled_->Render(character, 0, 0, false);
  const LONG rowBytes = (image.width + 7) / 8;
  const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(image.height);
  // GLYPHBITS ends in a variable array, so the size counts from aj. The zero fill matters: the
  // loop below only sets bits.
  glyph->storage.assign(offsetof(GLYPHBITS, aj) + std::max<size_t>(bytes, 1), 0);
  auto* bits = reinterpret_cast<GLYPHBITS*>(glyph->storage.data());
  bits->ptlOrigin = {image.left, image.top};
  bits->sizlBitmap = {image.width, image.height};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.coverage[static_cast<size_t>(y) * image.width + x] >= 128) {
        // The leftmost pixel is the high bit: x = 10 sets 0x20 in byte 1 of its row.
        bits->aj[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      }
    }
  }
  if (image.width > 0 && image.height > 0) {
    glyph->box = {image.left, image.top, image.left + image.width, image.top + image.height};
  }
  glyph->definition.pgb = bits;
  const Glyph& made = *glyph;
  glyphs_.emplace(character, std::move(glyph));
  return made;
}

RealizedFont* GlyphCache::Realize(const Font& font, LONG dpi, std::string* error) {
  const double em = font.points * dpi / 72.0;
  if (!std::isfinite(em) || em < 0.5 || em > 16384) {
    *error = "a font size of " + std::to_string(font.points) + " points gives no usable em height";
    return nullptr;
  }
  const LONG emPixels = std::max<LONG>(1, static_cast<LONG>(std::lround(em)));
  // The key holds the rounded em, so 12 and 12.01 points at 600 dpi (100 pixels) share the
  // realization made first.
  const auto key = std::make_tuple(font.face, emPixels, font.bold, font.italic, dpi);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  fonts::FaceRequest request{font.face, font.bold ? 700 : 400, font.italic};
  fonts::ResolvedFace face = fonts::ResolveFace(request);
  std::unique_ptr<fonts::ScaledFont> scaled =
      face.path.empty() ? nullptr : fonts::ScaledFont::Open(face, emPixels, 0, 0);
  if (scaled == nullptr) {
    *error = "no font could be opened for the face \"" + font.face + "\" (nor the fallback " +
             fonts::kFallbackFamily + ")";
    return nullptr;
  }
  // Ids run from 1 in order of creation; a failed open uses none up.
  auto realized = std::make_unique<RealizedFont>(
      static_cast<ULONG>(fonts_.size() + 1), std::move(face), std::move(scaled), font.points, dpi);
  RealizedFont* out = realized.get();
  fonts_.emplace(key, std::move(realized));
  return out;
}

}  // namespace platform::application
