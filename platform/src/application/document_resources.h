// What the pages of a print document share: colours are given as PAL_RGB values of
// rgbPalette, geometric pens are measured through the identity transform, and fonts stay
// realized for the whole document.
#pragma once

#include "glyph_cache.h"
#include "platform/drawing_api.h"
#include "platform/graphics_objects.h"

namespace platform {

struct PrintDocument::Resources {
  Resources() {
    rgbPalette = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    identity = CreateXformObj(1, 0, 0, 1);
  }
  ~Resources() {
    DeleteXformObj(identity);
    EngDeletePalette(rgbPalette);
  }
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  HPALETTE rgbPalette = nullptr;
  XFORMOBJ* identity = nullptr;
  application::GlyphCache fonts;
};

}  // namespace platform
