// The controls of the stamp dialog (template 2000) and what they show of the stamp.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

enum StampDialogControl : int {
  STAMP_GROUP = 2001,
  STAMP_ON = 2002,
  STAMP_TEXT_LABEL = 2003,
  STAMP_TEXT = 2004,  // owner-drawn combo box with an edit field: the table's entries
  STAMP_REGISTER = 2005,
  STAMP_MODIFY = 2006,
  STAMP_DELETE = 2007,
  STAMP_FACE = 2009,
  STAMP_STYLE = 2011,
  STAMP_FONT_SIZE = 2013,
  STAMP_FONT_SIZE_SPIN = 2014,
  STAMP_COLOR = 2016,
  STAMP_POSITION = 2018,
  STAMP_DENSITY = 2020,
  STAMP_ANGLE = 2022,
  STAMP_PREVIEW = 2023,
  STAMP_ANGLE_TEXT = 2024,
  STAMP_LIGHT_LABEL = 2025,
  STAMP_DARK_LABEL = 2026,
};

// Characters the stamp text field takes.
inline constexpr int STAMP_NAME_CHARACTERS = 16;
// Degrees per position of the angle trackbar.
inline constexpr int STAMP_ANGLE_STEP = 5;
// The characters allowed in the font-size field.
inline constexpr UINT FONT_SIZE_CHARACTERS_STRING = 9001;

// The stamp as the dialog's controls show it: the stamp fields of UiInfo, Stamp through
// StampAngle, in their order. StampNumber is 0: the controls do not say which entry it is.
struct StampControlValues {
  LONG Stamp;
  BYTE StampNumber;
  WCHAR StampText[STAMP_TEXT_UNITS];
  WCHAR StampFaceName[STAMP_TEXT_UNITS];
  BYTE StampStyle;
  LONG StampFontSize;
  BYTE StampColor;
  BYTE StampPosition;
  SHORT StampDensity;
  SHORT StampAngle;
};

StampControlValues ReadStampControls(HWND dialog);
