// Registering, modifying and deleting the user's stamps, each written to the stamp
// registration file at once.
#include "module/registration_files.h"
#include "stamp/stamp_dialog.h"
#include "stamp/stamp_table.h"
#include "state/resource_ids.h"

namespace {

// The table changed: the dialog shows it and what it now offers.
void ShowTableChange(HWND dialog, UiInfo* ui) {
  InsertWatermarkList(dialog, ui, 0);
  MenulinkWatermark(dialog, ui);
}

// An entry without text is a free entry: registering or modifying one with an empty text
// would lose the stamp (and leave the stamp pointing at a free entry).
bool RefuseEmptyText(const UiInfo* ui) {
  if (ui->StampText[0] != 0) return false;
  MessageBeep(REFUSED_KEY_BEEP);
  return true;
}

}  // namespace

BOOL WriteStampTable(const UiInfo* ui) {
  return WriteWatermarkData(ui->hPrinter, EpdModuleFileName(ui->Epd, EpdModule::RegistStampModule),
                            ui->StampTable);
}

BOOL RegistWatermark(HWND dialog, UiInfo* ui) {
  const int free = FirstFreeUserStamp(ui->StampTable);
  if (free < 0 || RefuseEmptyText(ui)) return 0;
  const BYTE number = static_cast<BYTE>(free);
  ui->StampTable[free].Number = number;
  ui->StampNumber = number;
  ui->StampBaseNumber = NO_BASE_STAMP;
  StampInfoToWatermark(ui->StampTable, ui, number);
  ShowTableChange(dialog, ui);
  WriteStampTable(ui);
  return 1;
}

BOOL ModifyWatermark(HWND dialog, UiInfo* ui) {
  if (ui->StampNumber != EDITED_STAMP) return 0;
  // Only the user's own entries change; the supplied ones stay as the driver gave them.
  BOOL builtIn = 0;
  if (SearchWatermarkFile(ui->StampTable, ui->StampBaseNumber, &builtIn) == nullptr || builtIn) {
    return 0;
  }
  if (RefuseEmptyText(ui)) return 0;
  ui->StampNumber = ui->StampBaseNumber;
  ui->StampBaseNumber = NO_BASE_STAMP;
  StampInfoToWatermark(ui->StampTable, ui, ui->StampNumber);
  ShowTableChange(dialog, ui);
  WriteStampTable(ui);
  return 1;
}

BOOL DeleteWatermark(HWND dialog, UiInfo* ui) {
  if (!RemoveUserStamp(ui->StampTable, ui->StampNumber)) return 0;
  // The stamp becomes entry 0; the entry an earlier edit came from may have moved or gone.
  ui->StampNumber = DEFAULT_STAMP_ENTRY;
  ui->StampBaseNumber = NO_BASE_STAMP;
  WatermarkToStampInfo(ui, ui->StampTable, ui->StampNumber);
  ShowTableChange(dialog, ui);
  RepaintStampPreview(dialog);
  WriteStampTable(ui);
  return 1;
}
