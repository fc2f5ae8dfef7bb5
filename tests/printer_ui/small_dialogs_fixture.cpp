/*
 * Loads the resource module into a UiInfo for dialogs shown without a sheet, and feeds them
 * scripted user actions. Pump must be called before the dialog is opened; its loop then takes one
 * action per turn until none is left.
 */
#include "small_dialogs_fixture.h"

#include "files.h"
#include "platform/kernel32.h"

namespace qdtest {

DialogTest::DialogTest() {
  std::u16string path = Wide(DriverDirectory() + "/RB3817rc.so");
  ui_->hResource = LoadLibraryW(path.c_str());
  ui_->Permission = 1;
  platform::ui::ClearRecords();
}

DialogTest::~DialogTest() {
  platform::ui::SetPump(nullptr);
  for (HWND w : platform::ui::TopLevelWindows()) DestroyWindow(w);
  platform::ui::ClearRecords();
  if (ui_->hResource != nullptr) FreeLibrary(ui_->hResource);
}

void DialogTest::Pump(Actions actions) {
  actions_ = std::move(actions);
  next_ = 0;
  platform::ui::SetPump([this] {
    if (next_ >= actions_.size()) return false;
    actions_[next_++]();
    return true;
  });
}

}  // namespace qdtest
