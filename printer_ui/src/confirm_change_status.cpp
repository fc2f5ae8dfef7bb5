/*
 * Reads the stamp dialog's controls into a local record, compares it with the stamp settings held
 * in UiInfo, and copies it over them when a compared field differs. The result is 1 when the
 * compared fields match, which leaves UiInfo untouched, and 0 after a copy. Both sides must be in
 * the same units, so control positions are converted while reading, before the comparison.
 */
#include "confirm_change_status.h"

#include <cstring>

#include "control_routines.h"
#include "platform/commctrl.h"

namespace {

enum : int {
  kStampOn = 2002,
  kStampText = 2004,
  kFaceName = 2009,
  kStyle = 2011,
  kFontSize = 2013,
  kColor = 2016,
  kPosition = 2018,
  kDensity = 2020,
  kAngle = 2022,
};

// Degrees per position of the angle trackbar.
constexpr int kAngleStep = 5;

// The stamp fields of UiInfo, Stamp through StampAngle.
struct StampFields {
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

StampFields ReadControls(HWND dialog) {
  StampFields read{};
  read.Stamp = GetCheckButton(dialog, kStampOn);
  GetDlgItemTextW(dialog, kStampText, read.StampText, STAMP_TEXT_UNITS);
  GetDlgItemTextW(dialog, kFaceName, read.StampFaceName, STAMP_TEXT_UNITS);
  read.StampStyle = static_cast<BYTE>(GetComboBoxItem(dialog, kStyle));
  // With no success flag passed, text that is not a number reads as 0, just like a typed 0.
  read.StampFontSize = static_cast<LONG>(GetDlgItemInt(dialog, kFontSize, nullptr, FALSE));
  read.StampColor = static_cast<BYTE>(GetComboBoxItem(dialog, kColor));
  read.StampPosition = static_cast<BYTE>(GetComboBoxItem(dialog, kPosition));
  read.StampDensity = static_cast<SHORT>(SendDlgItemMessageW(dialog, kDensity, TBM_GETPOS, 0, 0));
  // The trackbar counts steps of 5 degrees, so position 9 is stored as 45, and a negative position
  // gives a negative angle.
  read.StampAngle =
      static_cast<SHORT>(SendDlgItemMessageW(dialog, kAngle, TBM_GETPOS, 0, 0) * kAngleStep);
  return read;
}

// Stops at the first common terminator, so leftover units behind it cannot make equal texts
// differ; two arrays without a terminator are compared over their full length.
bool SameText(const WCHAR (&a)[STAMP_TEXT_UNITS], const WCHAR (&b)[STAMP_TEXT_UNITS]) {
  for (size_t i = 0; i < STAMP_TEXT_UNITS; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

}  // namespace

BOOL ConfirmChangeStatus(HWND stampDialog, UiInfo* ui) {
  const StampFields read = ReadControls(stampDialog);
  const bool same = SameText(read.StampText, ui->StampText) &&
                    SameText(read.StampFaceName, ui->StampFaceName) &&
                    read.StampStyle == ui->StampStyle && read.StampFontSize == ui->StampFontSize &&
                    read.StampColor == ui->StampColor && read.StampDensity == ui->StampDensity &&
                    read.StampAngle == ui->StampAngle && read.StampPosition == ui->StampPosition;
  if (same) return 1;
  ui->Stamp = read.Stamp;
  ui->StampNumber = read.StampNumber;
  std::memcpy(ui->StampText, read.StampText, sizeof ui->StampText);
  std::memcpy(ui->StampFaceName, read.StampFaceName, sizeof ui->StampFaceName);
  ui->StampStyle = read.StampStyle;
  ui->StampFontSize = read.StampFontSize;
  ui->StampColor = read.StampColor;
  ui->StampPosition = read.StampPosition;
  ui->StampDensity = read.StampDensity;
  ui->StampAngle = read.StampAngle;
  return 0;
}
