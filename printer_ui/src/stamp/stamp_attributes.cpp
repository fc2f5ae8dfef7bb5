#include "stamp/stamp_attributes.h"

namespace {

struct StampColorBytes {
  BYTE blue;
  BYTE green;
  BYTE red;
};
// By colour value, from 1.
constexpr StampColorBytes kStampColors[] = {
    {0, 0, 0},        // black
    {0, 0, 255},      // red
    {0, 255, 0},      // green
    {255, 0, 0},      // blue
    {255, 255, 0},    // cyan
    {255, 0, 255},    // magenta
    {0, 255, 255},    // yellow
    {255, 255, 255},  // white
};
constexpr BYTE kStampColorCount = sizeof kStampColors / sizeof kStampColors[0];
static_assert(kStampColorCount == STAMP_COLOR_WHITE);

}  // namespace

BYTE StampStyleOf(LONG bold, LONG italic) {
  if (bold == 1 && italic == 0) return STAMP_STYLE_BOLD;
  if (bold == 0 && italic == 1) return STAMP_STYLE_ITALIC;
  if (bold == 1 && italic == 1) return STAMP_STYLE_BOLD_ITALIC;
  return STAMP_STYLE_REGULAR;
}

LONG StampStyleIsBold(BYTE style) {
  return style == STAMP_STYLE_BOLD || style == STAMP_STYLE_BOLD_ITALIC ? 1 : 0;
}

LONG StampStyleIsItalic(BYTE style) {
  return style == STAMP_STYLE_ITALIC || style == STAMP_STYLE_BOLD_ITALIC ? 1 : 0;
}

BYTE StampColorOf(const StampInfo& stamp) {
  for (BYTE i = 0; i < kStampColorCount; ++i) {
    const StampColorBytes& c = kStampColors[i];
    if (stamp.ColorBlue == c.blue && stamp.ColorGreen == c.green && stamp.ColorRed == c.red) {
      return static_cast<BYTE>(i + 1);
    }
  }
  return 0;
}

bool SetStampColorBytes(BYTE color, StampInfo* stamp) {
  if (color < 1 || color > kStampColorCount) return false;
  const StampColorBytes& c = kStampColors[color - 1];
  stamp->ColorBlue = c.blue;
  stamp->ColorGreen = c.green;
  stamp->ColorRed = c.red;
  return true;
}
