/*
 * Opens a single dialog without a sheet or an owner window and drives it with scripted actions.
 * The constructor loads the resources and fills the UiInfo from the default job settings, so a
 * test can change its fields before it runs a dialog and read them afterwards. Both run methods go
 * through Run, which feeds one action to each turn of the modal loop. RegisterInFile and FileTable
 * write and read the stamp file in the printer's own copy of the driver directory.
 */
#include "stamp_dialog_fixture.h"

#include <cstring>

#include "files.h"
#include "module/registration_files.h"
#include "paper/print_detail_dialog.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "shared/job_settings.h"
#include "stamp/stamp_dialog.h"
#include "state/ui_info_conversion.h"

namespace qdtest {

UiDialogTest::UiDialogTest() {
  std::u16string path = Wide(DriverDirectory() + "/RB3817rc.so");
  ui_->hResource = LoadLibraryW(path.c_str());
  // The default settings must be made first, as SetUiInfo takes the UiInfo's fields from them.
  SetDefaultDEVMODE(&ui_->Devmode, ui_->Epd, 0);
  SetUiInfo(&ui_->Devmode, ui_.ui.get());
  ui_->Permission = 1;
  platform::ui::ClearRecords();
}

UiDialogTest::~UiDialogTest() {
  platform::ui::SetPump(nullptr);
  for (HWND w : platform::ui::TopLevelWindows()) DestroyWindow(w);
  platform::ui::ClearRecords();
  if (ui_->hResource != nullptr) FreeLibrary(ui_->hResource);
}

// The position moves on before each action is called, so a modal loop opened from within an action
// continues with the next one. The pump is taken away afterwards because it refers to this object.
INT_PTR UiDialogTest::Run(Actions actions, INT_PTR (*show)(HWND, UiInfo*)) {
  actions_ = std::move(actions);
  next_ = 0;
  platform::ui::SetPump([this] {
    if (next_ >= actions_.size()) return false;
    actions_[next_++]();
    return true;
  });
  const INT_PTR result = show(nullptr, ui_.ui.get());
  platform::ui::SetPump(nullptr);
  EXPECT_EQ(next_, actions_.size()) << "the dialog ended before every action ran";
  return result;
}

INT_PTR UiDialogTest::RunStampDialog(Actions actions) {
  return Run(std::move(actions), ShowStampDialog);
}

INT_PTR UiDialogTest::RunPrintDetailDialog(Actions actions) {
  return Run(std::move(actions), ShowPrintDetailDialog);
}

// The window is described once, so the selection and the items come from the same moment.
int64_t UiDialogTest::SelectedData(int id) {
  const auto info = Info(id);
  if (info.selected < 0 || static_cast<size_t>(info.selected) >= info.items.size()) return -1;
  return static_cast<int64_t>(info.items[static_cast<size_t>(info.selected)].data);
}

// Starts from a copy of entry 0, so the fields besides number and text hold usable values. The
// text is cleared over its full length first: MINE written straight over CONFIDENTIAL would read
// MINEIDENTIAL. The new text must be shorter than the field so that a closing zero remains.
void UiDialogTest::RegisterInFile(int index, const std::u16string& text) {
  StampInfo& entry = ui_->StampTable[index];
  entry = ui_->StampTable[0];
  entry.Number = static_cast<BYTE>(index);
  std::memset(entry.Text, 0, sizeof entry.Text);
  std::memcpy(entry.Text, text.data(), text.size() * sizeof(WCHAR));
  // The whole table is written each time, so entries registered by earlier calls stay in the file.
  WriteFileBytes(StampFilePath(), std::string(reinterpret_cast<const char*>(ui_->StampTable),
                                              sizeof ui_->StampTable));
}

// At most one table's worth of bytes is copied. If the file is short, the size check reports it
// and the remaining entries stay zero.
std::vector<StampInfo> UiDialogTest::FileTable() const {
  const std::string bytes = ReadFileBytes(StampFilePath());
  std::vector<StampInfo> table(STAMP_ENTRY_COUNT);
  EXPECT_EQ(bytes.size(), STAMP_FILE_SIZE);
  std::memcpy(table.data(), bytes.data(), std::min(bytes.size(), sizeof(StampInfo) * table.size()));
  return table;
}

// Stops at the first zero or after count units, so a field filled to its end without a closing
// zero is read correctly too.
std::string Text(const WCHAR* units, size_t count) {
  size_t n = 0;
  while (n < count && units[n] != 0) ++n;
  return platform::ToUtf8(std::u16string_view(units, n));
}

}  // namespace qdtest
