// Text: UTF-8 decoded, laid out glyph after glyph in a realized font, and recorded as a string
// object's glyph positions with its opaque box and its underline and strike-out bars.
#include <algorithm>
#include <cstdint>

#include "document_resources.h"
#include "glyph_cache.h"
#include "page_recording.h"
#include "platform/drawing_api.h"

namespace platform {

namespace {

// Turns a UTF-8 string into either a width or a recorded text command. Both entry points decode
// the whole string first, realize the font at the document's vertical resolution and add up glyph
// advances in 64 bits. DrawText also gathers glyph positions and ink boxes, then the background,
// bars and opaque box, and hands the command to Record with a rectangle covering them. Record
// comes last, so a failed decoding, font or brush leaves nothing recorded. The rectangle union
// here lets an empty rectangle contribute nothing, so it can start from zeros.
RECTL Union(const RECTL& a, const RECTL& b) {
  if (a.left >= a.right || a.top >= a.bottom) return b;
  if (b.left >= b.right || b.top >= b.bottom) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Strict UTF-8: no overlong forms, surrogates or values beyond U+10FFFF; false at the first
// byte that does not fit, with its offset.
bool DecodeUtf8(std::string_view text, std::u32string* out, size_t* badAt) {
  out->clear();
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F, extra = 1, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F, extra = 2, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07, extra = 3, least = 0x10000;
    } else {
      *badAt = i;
      return false;
    }
    // The sequence occupies bytes i to i + extra, so i + extra must still index the text: a
    // three-byte lead at offset 4 of a 6-byte text gives 4 + 2 >= 6 and fails.
    if (extra != 0 && i + extra >= text.size()) {
      *badAt = i;
      return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        *badAt = i;
        return false;
      }
      c = (c << 6) | (next & 0x3F);
    }
    // least is the smallest value that needs this many bytes, which is how an overlong form shows:
    // C0 80 decodes to 0, below 0x80.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      *badAt = i;
      return false;
    }
    out->push_back(c);
    i += extra + 1;
  }
  return true;
}

std::u16string ToUtf16(const std::u32string& text) {
  std::u16string out;
  for (char32_t c : text) {
    if (c >= 0x10000) {
      // For U+1F600 the remainder is 0xF600: its high ten bits, 0x3D, give 0xD83D and its low ten
      // bits, 0x200, give 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

// Saturates at the 32-bit limits, so that a very long text ends at the edge of the coordinate
// range instead of wrapping round to the other side.
LONG Clamped(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

bool PrintDocument::MeasureText(std::string_view utf8, const Font& font, LONG* width,
                                std::string* error) {
  std::string ignored;
  // A caller may pass no error string; the local one lets the code below write through the pointer
  // without testing it again.
  if (error == nullptr) error = &ignored;
  std::u32string text;
  size_t badAt = 0;
  if (!DecodeUtf8(utf8, &text, &badAt)) {
    *error = "the text is not UTF-8 (byte " + std::to_string(badAt) + ")";
    return false;
  }
  application::RealizedFont* realized = resources_->fonts.Realize(font, dpiY(), error);
  if (realized == nullptr) return false;
  int64_t pen = 0;
  for (char32_t c : text) pen += realized->GlyphOf(c).advance;
  *width = Clamped(pen);
  return true;
}

bool PrintDocument::DrawText(POINTL origin, std::string_view utf8, const TextStyle& style) {
  if (!Drawing()) return false;
  std::u32string text;
  size_t badAt = 0;
  if (!DecodeUtf8(utf8, &text, &badAt)) {
    return Refuse("the text is not UTF-8 (byte " + std::to_string(badAt) + ")");
  }
  // An empty string succeeds before the font is looked up, and no command is recorded for it.
  if (text.empty()) return true;
  application::RealizedFont* font = resources_->fonts.Realize(style.font, dpiY(), &lastError_);
  if (font == nullptr) return false;
  const fonts::FontMetrics& m = font->metrics();

  auto command = std::make_unique<application::TextCommand>();
  RECTL glyphs{0, 0, 0, 0};
  int64_t pen = origin.x;
  for (char32_t c : text) {
    const application::Glyph& glyph = font->GlyphOf(c);
    const POINTL at{Clamped(pen), origin.y};
    // The command keeps a pointer into the font's glyph, not a copy, so the glyphs GlyphOf returns
    // must stay in place while the loop goes on and for as long as the command is used.
    command->glyphs.push_back(
        {static_cast<HGLYPH>(c), const_cast<GLYPHDEF*>(&glyph.definition), at});
    // A glyph without ink, such as a space, adds no box but still moves the pen.
    if (glyph.box.left < glyph.box.right) {
      glyphs = Union(
          glyphs,
          {Clamped(int64_t{at.x} + glyph.box.left), Clamped(int64_t{at.y} + glyph.box.top),
           Clamped(int64_t{at.x} + glyph.box.right), Clamped(int64_t{at.y} + glyph.box.bottom)});
    }
    pen += glyph.advance;
  }
  const LONG end = Clamped(pen);
  // With the baseline at 100, an ascent of 12 and a descent of 3, the cell runs from 88 to 103.
  const RECTL cell{origin.x, Clamped(int64_t{origin.y} - m.ascent), end,
                   Clamped(int64_t{origin.y} + m.descent)};
  // Ink may stick out of the cell, as a slanted last letter does, so the background is widened to
  // hold it.
  command->background = Union(cell, glyphs);
  RECTL reach = command->background;
  if (style.underline) {
    const LONG top = Clamped(int64_t{origin.y} + m.underlinePosition);
    command->extras.push_back({origin.x, top, end, Clamped(int64_t{top} + m.underlineThickness)});
  }
  if (style.strikeOut) {
    // strikeoutPosition counts upwards from the baseline and is subtracted, while
    // underlinePosition counts downwards and is added.
    const LONG top = Clamped(int64_t{origin.y} - m.strikeoutPosition);
    command->extras.push_back({origin.x, top, end, Clamped(int64_t{top} + m.strikeoutThickness)});
  }
  for (const RECTL& r : command->extras) reach = Union(reach, r);
  command->fore = page_->brushes.OfColour(style.colour, &lastError_);
  if (command->fore == nullptr) return false;
  // Drivers are always handed an opaque brush; it paints only with an opaque rectangle.
  command->opaqueBrush = page_->brushes.OfColour(style.opaque.value_or(kWhite), &lastError_);
  if (command->opaqueBrush == nullptr) return false;
  if (style.opaque.has_value()) {
    RECTL box = style.box.value_or(cell);
    // The caller's box may have its corners swapped; Union would take such a box for an empty one
    // and leave it out of reach.
    box = {std::min(box.left, box.right), std::min(box.top, box.bottom),
           std::max(box.left, box.right), std::max(box.top, box.bottom)};
    command->opaque = box;
    reach = Union(reach, box);
  }
  command->givePositions = options_.glyphs == GlyphDelivery::InString;
  command->text = ToUtf16(text);
  command->font = font->object();
  command->brushOrigin = page_->brushOrigin;
  Record(std::move(command), reach);
  return true;
}

}  // namespace platform
