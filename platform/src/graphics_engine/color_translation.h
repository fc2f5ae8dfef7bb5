// Palettes and the translation of pixel values between them, as the engine's drawing code
// uses them: decoded once per call, then applied per pixel without locks.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/winddi.h"

namespace engine {

struct Rgb {
  BYTE r;
  BYTE g;
  BYTE b;
};

struct PaletteData {
  ULONG mode = PAL_RGB;
  std::vector<ULONG> colors;   // PAL_INDEXED: PAL_RGB values
  ULONG masks[3] = {0, 0, 0};  // PAL_BITFIELDS: red, green, blue

  Rgb Decode(ULONG value) const;
  ULONG Encode(Rgb colour) const;  // PAL_INDEXED: the index of the nearest colour
};

bool PaletteOf(HPALETTE hpal, PaletteData* data);

// A translation object decoded for one drawing call.
class ColorTranslator {
 public:
  explicit ColorTranslator(XLATEOBJ* pxlo);
  ULONG operator()(ULONG value) const;
  bool IsIdentity() const { return kind_ == Kind::kIdentity; }

 private:
  enum class Kind { kIdentity, kTable, kSwapRedBlue, kPalettes };
  Kind kind_ = Kind::kIdentity;
  const ULONG* table_ = nullptr;
  ULONG entries_ = 0;
  PaletteData source_;
  PaletteData destination_;
  mutable std::unordered_map<ULONG, ULONG> nearest_;
};

// The palettes a translation object the engine made was built from; false for translations
// from no palette (or a null one) and for objects the engine did not make.
bool PalettesOfXlate(XLATEOBJ* pxlo, PaletteData* source, PaletteData* destination);

// A registered copy of any translation object (its table and palettes included), which the
// caller deletes with platform::DeleteXlateObj; null for a null translation.
XLATEOBJ* CloneXlate(XLATEOBJ* pxlo);

}  // namespace engine
