// The printer interface's property sheets as an application (or the printers folder) opens
// them: its DrvDocumentPropertySheets and DrvDevicePropertySheets run by the common
// property-sheet service, on a printer in a temporary home, with the user's actions given
// through the host interface, one per turn of the modal loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/compstui.h"
#include "platform/ui_host.h"
#include "platform/winddiui.h"
#include "printer_ui_fixture.h"
#include "shared/devmode.h"
#include "state/ui_info.h"

namespace qdtest {

class SheetTest : public ::testing::Test {
 protected:
  using Actions = std::vector<std::function<void()>>;

  SheetTest();
  ~SheetTest() override;

  // The document sheet with the caller's mode flags and input record (none: null). Returns
  // what CommonPropertySheetUIW returns; the output buffer is Output().
  LONG RunDocumentSheet(DWORD mode, Actions actions, const std::vector<BYTE>* input = nullptr);
  LONG RunDeviceSheet(WORD flags, Actions actions);

  // While an action runs: the topmost window, a control of it (of the current page of a
  // sheet), the state record of the sheet's current page, switching pages.
  static HWND Top();
  static HWND Control(int id);
  static platform::ui::WindowInfo Info(int id);
  static UiInfo* Ui();
  static void ShowPage(int templateId);

  // The output buffer as the sheet left it (filled with 0xAB before the sheet).
  const DriverDevmode& Output() const;
  bool OutputWritten() const;
  DWORD result() const { return result_; }

  TestPrinter printer_;
  HWND owner_ = nullptr;  // the application's window the sheets are shown over

 private:
  LONG Run(PFNPROPSHEETUI function, LPARAM parameter, Actions actions);
  HMODULE interface_ = nullptr;
  std::vector<BYTE> output_;
  Actions actions_;
  size_t next_ = 0;
  DWORD result_ = 0;
};

}  // namespace qdtest
