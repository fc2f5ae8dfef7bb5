// The document's fonts at the job's resolution and their glyph images, made once and kept
// for the document: the string objects of every page point into them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "../fonts/font_library.h"
#include "platform/drawing_api.h"

namespace platform::application {

struct Glyph {
  std::vector<BYTE> storage;  // the GLYPHBITS record and its rows
  GLYPHDEF definition{};
  LONG advance = 0;
  RECTL box{};  // the image's pixels relative to the pen (empty for blank glyphs)
};

class RealizedFont {
 public:
  RealizedFont(ULONG id, fonts::ResolvedFace face, std::unique_ptr<fonts::ScaledFont> scaled,
               double points, LONG dpi);
  const Glyph& GlyphOf(char32_t character);
  const fonts::FontMetrics& metrics() const { return scaled_->Metrics(); }
  // The font object drivers are handed (iUniq and iFace name this realization).
  const FONTOBJ& object() const { return object_; }

 private:
  fonts::ResolvedFace face_;
  std::unique_ptr<fonts::ScaledFont> scaled_;
  FONTOBJ object_{};
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs_;
};

class GlyphCache {
 public:
  // The font at dpi (its em height: points × dpi / 72 pixels, at least one); null with the
  // reason when no face can be opened.
  RealizedFont* Realize(const Font& font, LONG dpi, std::string* error);

 private:
  std::map<std::tuple<std::string, LONG, bool, bool, LONG>, std::unique_ptr<RealizedFont>> fonts_;
};

}  // namespace platform::application
