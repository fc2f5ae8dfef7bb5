// The stamp's style and colour as the stamp dialog lists them (StampStyleList and
// StampColorList values) and as the stamp record holds them (Bold, Italic and the three
// colour bytes).
#pragma once

#include "platform/types.h"
#include "shared/devmode.h"

// StampStyleList values.
inline constexpr BYTE STAMP_STYLE_REGULAR = 1;
inline constexpr BYTE STAMP_STYLE_BOLD = 2;
inline constexpr BYTE STAMP_STYLE_ITALIC = 3;
inline constexpr BYTE STAMP_STYLE_BOLD_ITALIC = 4;

// StampColorList values 1..8: black, red, green, blue, cyan, magenta, yellow, white.
inline constexpr BYTE STAMP_COLOR_BLACK = 1;
inline constexpr BYTE STAMP_COLOR_RED = 2;
inline constexpr BYTE STAMP_COLOR_GREEN = 3;
inline constexpr BYTE STAMP_COLOR_BLUE = 4;
inline constexpr BYTE STAMP_COLOR_CYAN = 5;
inline constexpr BYTE STAMP_COLOR_MAGENTA = 6;
inline constexpr BYTE STAMP_COLOR_YELLOW = 7;
inline constexpr BYTE STAMP_COLOR_WHITE = 8;

// StampPositionList values.
inline constexpr BYTE STAMP_POSITION_CENTRE = 1;
inline constexpr BYTE STAMP_POSITION_TOP_LEFT = 2;
inline constexpr BYTE STAMP_POSITION_TOP_CENTRE = 3;
inline constexpr BYTE STAMP_POSITION_TOP_RIGHT = 4;
inline constexpr BYTE STAMP_POSITION_BOTTOM_LEFT = 5;
inline constexpr BYTE STAMP_POSITION_BOTTOM_CENTRE = 6;
inline constexpr BYTE STAMP_POSITION_BOTTOM_RIGHT = 7;

// The style of a record's flags: (1, 0) bold, (0, 1) italic, (1, 1) bold italic, any other
// pair regular.
BYTE StampStyleOf(LONG bold, LONG italic);
LONG StampStyleIsBold(BYTE style);    // 1 for bold and bold italic
LONG StampStyleIsItalic(BYTE style);  // 1 for italic and bold italic

// The colour value of the record's colour bytes, 0 when they are none of the eight colours.
BYTE StampColorOf(const StampInfo& stamp);
// Writes the colour bytes of a colour value; false, leaving them, for a value outside 1..8.
bool SetStampColorBytes(BYTE color, StampInfo* stamp);
