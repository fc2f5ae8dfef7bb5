/*
 * Reads the stamp dialog's controls into a zeroed record in one pass, narrowing each value to its
 * field's type, and leaves UiInfo untouched.
 */
#include "stamp/stamp_dialog_controls.h"

#include "platform/commctrl.h"
#include "sheets/control_routines.h"

StampControlValues ReadStampControls(HWND dialog) {
  StampControlValues read{};
  read.Stamp = GetCheckButton(dialog, STAMP_ON);
  GetDlgItemTextW(dialog, STAMP_TEXT, read.StampText, STAMP_TEXT_UNITS);
  GetDlgItemTextW(dialog, STAMP_FACE, read.StampFaceName, STAMP_TEXT_UNITS);
  read.StampStyle = static_cast<BYTE>(GetComboBoxItem(dialog, STAMP_STYLE));
  // With no success flag asked for, an empty size field reads as 0, just like a typed 0.
  read.StampFontSize = static_cast<LONG>(GetDlgItemInt(dialog, STAMP_FONT_SIZE, nullptr, FALSE));
  read.StampColor = static_cast<BYTE>(GetComboBoxItem(dialog, STAMP_COLOR));
  read.StampPosition = static_cast<BYTE>(GetComboBoxItem(dialog, STAMP_POSITION));
  read.StampDensity =
      static_cast<SHORT>(SendDlgItemMessageW(dialog, STAMP_DENSITY, TBM_GETPOS, 0, 0));
  // The trackbar counts steps: position 9 gives 9 x 5 = 45 degrees.
  read.StampAngle = static_cast<SHORT>(SendDlgItemMessageW(dialog, STAMP_ANGLE, TBM_GETPOS, 0, 0) *
                                       STAMP_ANGLE_STEP);
  return read;
}
