/*
 * Runs the driver's property sheets from start to end inside a test, with scripted actions in
 * place of a user. The constructor loads the built interface and initialises the module with its
 * handle, and the destructor undoes this in reverse. RunDocumentSheet and RunDeviceSheet each
 * build the header for their entry point and hand it to Run, which installs a pump that performs
 * one action per turn of the modal loop. The static helpers look at the topmost window, so they
 * are meant to be called from within an action.
 */
#include "sheet_fixture.h"

#include <algorithm>

#include "files.h"
#include "module/entry_points.h"
#include "module/module_entry.h"
#include "platform/kernel32.h"
#include "platform/winddiui.h"
#include "printer_ui_fixture.h"
#include "sheets/page_protocol.h"

namespace qdtest {

namespace {
// Fills the output buffer before a sheet runs. OutputWritten looks for any byte that differs from
// it.
constexpr BYTE kUnwritten = 0xAB;
}

SheetTest::SheetTest() : output_(DRIVER_DEVMODE_SIZE, kUnwritten) {
  // The module's instance is that of the built interface, so that its resource module is
  // found beside it in the driver directory.
  std::u16string path = Wide(DriverDirectory() + "/RB3817ui.so");
  interface_ = LoadLibraryW(path.c_str());
  DllInitialize(interface_, DLL_PROCESS_ATTACH, nullptr);
  platform::ui::ClearRecords();
}

// The pump goes first because it captures this. The windows are destroyed and hModule is cleared
// while the library is still loaded, and the screen depth returns to 32 bits for the next test.
SheetTest::~SheetTest() {
  platform::ui::SetPump(nullptr);
  for (HWND w : platform::ui::TopLevelWindows()) DestroyWindow(w);
  platform::ui::ClearRecords();
  platform::ui::SetScreenBitsPerPixel(32);
  hModule = nullptr;
  if (interface_ != nullptr) FreeLibrary(interface_);
}

LONG SheetTest::Run(PFNPROPSHEETUI function, LPARAM parameter, Actions actions) {
  actions_ = std::move(actions);
  next_ = 0;
  platform::ui::SetPump([this] {
    if (next_ >= actions_.size()) return false;
    // next_ moves on before the action runs. An action that opens a modal dialog does not return
    // until that dialog closes, and the dialog's own loop must go on with the following action
    // instead of repeating this one.
    actions_[next_++]();
    return true;
  });
  result_ = 0;
  LONG status = CommonPropertySheetUIW(owner_, function, parameter, &result_);
  platform::ui::SetPump(nullptr);
  // Fewer actions run than given means the sheet closed early, so the later checks would be
  // looking at a shorter session than the test describes.
  EXPECT_EQ(next_, actions_.size()) << "the sheet ended before every action ran";
  return status;
}

// The name, the copied input and the header are locals the sheet points to. That is enough because
// Run returns only after the modal sheet has ended. A null or empty input gives a null input
// record.
LONG SheetTest::RunDocumentSheet(DWORD mode, Actions actions, const std::vector<BYTE>* input) {
  std::u16string name = Wide(TestPrinter::kName);
  std::vector<BYTE> in = input != nullptr ? *input : std::vector<BYTE>();
  DOCUMENTPROPERTYHEADER header{sizeof header,
                                0,
                                printer_.handle(),
                                name.data(),
                                in.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(in.data()),
                                reinterpret_cast<DEVMODEW*>(output_.data()),
                                static_cast<DWORD>(output_.size()),
                                mode};
  return Run(DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&header), std::move(actions));
}

LONG SheetTest::RunDeviceSheet(WORD flags, Actions actions) {
  std::u16string name = Wide(TestPrinter::kName);
  DEVICEPROPERTYHEADER header{sizeof header, flags, printer_.handle(), name.data()};
  return Run(DrvDevicePropertySheets, reinterpret_cast<LPARAM>(&header), std::move(actions));
}

HWND SheetTest::Top() { return platform::ui::TopmostWindow(); }

HWND SheetTest::Control(int id) { return platform::ui::FindControl(Top(), id); }

platform::ui::WindowInfo SheetTest::Info(int id) { return platform::ui::Describe(Control(id)); }

// Null when the topmost window has no current page, which is the case when its page index is
// negative.
UiInfo* SheetTest::Ui() {
  const platform::ui::WindowInfo sheet = platform::ui::Describe(Top());
  if (sheet.currentPage < 0) return nullptr;
  return DialogUiInfo(sheet.pages[static_cast<size_t>(sheet.currentPage)]);
}

// Pages are selected by position, so the template id is first looked up in the sheet's list. A
// failed ASSERT only leaves this function, and the action that called it goes on.
void SheetTest::ShowPage(int templateId) {
  const platform::ui::WindowInfo sheet = platform::ui::Describe(Top());
  auto at = std::find(sheet.pageTemplates.begin(), sheet.pageTemplates.end(), templateId);
  ASSERT_NE(at, sheet.pageTemplates.end()) << "no page " << templateId;
  ASSERT_TRUE(platform::ui::SelectPage(Top(), static_cast<int>(at - sheet.pageTemplates.begin())));
}

const DriverDevmode& SheetTest::Output() const {
  return *reinterpret_cast<const DriverDevmode*>(output_.data());
}

bool SheetTest::OutputWritten() const {
  return std::any_of(output_.begin(), output_.end(), [](BYTE b) { return b != kUnwritten; });
}

}  // namespace qdtest
