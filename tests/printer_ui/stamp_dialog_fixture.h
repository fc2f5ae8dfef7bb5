// The stamp dialog and the print detail dialog shown modally over no window, on a UiInfo of
// a printer whose driver directory is the test's own (so that registering stamps writes a
// copy of the stamp file), filled from the driver's default job settings.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui_host.h"
#include "printer_ui_fixture.h"
#include "shared/devmode.h"

namespace qdtest {

class UiDialogTest : public ::testing::Test {
 protected:
  using Actions = std::vector<std::function<void()>>;

  UiDialogTest();
  ~UiDialogTest() override;

  // Shows the stamp dialog (the print detail dialog) with the actions as the user's, one per
  // turn of its modal loop; its result.
  INT_PTR RunStampDialog(Actions actions);
  INT_PTR RunPrintDetailDialog(Actions actions);

  static HWND Control(int id) {
    return platform::ui::FindControl(platform::ui::TopmostWindow(), id);
  }
  static platform::ui::WindowInfo Info(int id) { return platform::ui::Describe(Control(id)); }
  // The data of the selected item of a list or combo box, -1 without one.
  static int64_t SelectedData(int id);

  // Makes user entry index (10..19) an entry in use with that text, in UiInfo's table and in
  // the stamp file.
  void RegisterInFile(int index, const std::u16string& text);
  // The stamp file as it is now.
  std::vector<StampInfo> FileTable() const;
  std::string StampFilePath() const { return printer_.copy.File("QD5293stamp.dat"); }

  UiInfo* ui() { return ui_.ui.get(); }

  PrinterOnCopy printer_;
  UiInfoOf ui_{printer_.printer};

 private:
  INT_PTR Run(Actions actions, INT_PTR (*show)(HWND, UiInfo*));
  Actions actions_;
  size_t next_ = 0;
};

// The text of a stamp entry or field as UTF-8.
std::string Text(const WCHAR* units, size_t count = 64);

}  // namespace qdtest
