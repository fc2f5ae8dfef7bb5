// The colour pages as a user meets them: the document sheet through the common property-sheet
// service on a printer whose driver directory is the test's own copy (the build's EPD file,
// registration files and sample pictures), so that registrations write that copy's colour
// file. Actions run one per turn of the modal loops, given as functions or as a sheet script.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/compstui.h"
#include "platform/ui_host.h"
#include "printer_ui_fixture.h"
#include "shared/devmode.h"
#include "state/ui_info.h"

namespace qdtest {

// A colour registration file's entries as a test sets them up.
using ColourTable = std::vector<CustomColorData>;

class ColourSheetTest : public ::testing::Test {
 protected:
  using Actions = std::vector<std::function<void()>>;

  ColourSheetTest();
  ~ColourSheetTest() override;

  // The document sheet (mode DM_COPY, DM_MODIFY with an input record, and extraMode); returns
  // what CommonPropertySheetUIW returns.
  LONG RunDocumentSheet(Actions actions, const std::vector<BYTE>* input = nullptr,
                        DWORD extraMode = 0);
  // The same with the actions of a script of tests/data/sheets; the runner's first error, or
  // "" when every line ran and passed.
  std::string RunScript(const std::string& name, const std::vector<BYTE>* input = nullptr);

  // A caller's record: the driver's defaults, changed.
  std::vector<BYTE> Input(const std::function<void(DriverDevmode&)>& change) const;

  // While an action runs: the topmost window, a control of it, its state record.
  static HWND Top();
  static HWND Control(int id);
  static platform::ui::WindowInfo Info(int id);
  static UiInfo* Ui();
  static void ShowPage(int templateId);
  static void Click(int id);
  // Each of the 64 or fewer units of text, as typed.
  static void Type(int id, const std::u16string& text);

  // The output record as the sheet left it, and whether the sheet wrote it.
  const DriverDevmode& Output() const;
  bool OutputWritten() const;
  DWORD result() const { return result_; }

  // The printer's colour registration file.
  ColourTable ColourFile() const;
  void WriteColourFile(const ColourTable& table) const;
  // Sets the ANSI code page of the printer's platform home.
  void UseCodePage(int codePage) const;
  std::string DriverFile(const std::string& name) const { return printer_.copy.File(name); }

  PrinterOnCopy printer_;

 private:
  LONG Run(std::function<bool()> pump, const std::vector<BYTE>* input, DWORD extraMode);
  HMODULE interface_ = nullptr;
  std::vector<BYTE> output_;
  DWORD result_ = 0;
};

// The colour file of the build with names given to user entries 6, 7, ... (values as given).
ColourTable WithRegisteredNames(ColourTable table, const std::vector<std::u16string>& names);
std::u16string NameOf(const CustomColorData& entry);

}  // namespace qdtest
