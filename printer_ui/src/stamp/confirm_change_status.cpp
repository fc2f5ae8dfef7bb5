#include "stamp/confirm_change_status.h"

#include <cstring>

#include "stamp/stamp_dialog_controls.h"

namespace {

bool SameText(const WCHAR (&a)[STAMP_TEXT_UNITS], const WCHAR (&b)[STAMP_TEXT_UNITS]) {
  for (size_t i = 0; i < STAMP_TEXT_UNITS; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

}  // namespace

BOOL ConfirmChangeStatus(HWND stampDialog, UiInfo* ui) {
  const StampControlValues read = ReadStampControls(stampDialog);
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
