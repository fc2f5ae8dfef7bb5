/*
 * Opens the driver's document property sheet inside the test process and works it as a user would.
 * The constructor prepares the printer's files and loads the interface module; Run then shows the
 * sheet while a pump function supplies the steps, taken either from a list of actions or from a
 * parsed script. Steps find their controls through the topmost window, so the same calls serve the
 * sheet and a dialog above it. The sheet writes its result into one output buffer, which Output()
 * reads as a record. The colour file helpers read and write the registration file in the printer's
 * own copy of the driver files.
 */
#include "colour_sheet_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "files.h"
#include "module/entry_points.h"
#include "module/module_entry.h"
#include "platform/home.h"
#include "platform/kernel32.h"
#include "platform/winddiui.h"
#include "shared/job_settings.h"
#include "sheet_runner/script.h"
#include "sheet_runner/script_runner.h"
#include "sheets/page_protocol.h"

namespace qdtest {

namespace {

// Fill value of the output buffer before the first run; OutputWritten looks for a byte that
// differs from it.
constexpr BYTE kUnwritten = 0xAB;

const char* const kSampleFiles[] = {
    "QD5293photo24.bmp", "QD5293graph24.bmp", "QD5293text24.bmp",
    "QD5293chart24.bmp", "QD5293photo8.bmp",  "QD5293graph8.bmp",
    "QD5293text8.bmp",   "QD5293chart8.bmp",  "QD5293balance.bmp",
};

}  // namespace

// The sample bitmaps are put in place before the module is loaded. Records are cleared last, so
// nothing the setup caused is counted by a test.
ColourSheetTest::ColourSheetTest() : output_(DRIVER_DEVMODE_SIZE, kUnwritten) {
  for (const char* name : kSampleFiles) {
    WriteFileBytes(printer_.copy.File(name), ReadFileBytes(DriverDirectory() + "/" + name));
  }
  std::u16string path = Wide(DriverDirectory() + "/RB3817ui.so");
  interface_ = LoadLibraryW(path.c_str());
  DllInitialize(interface_, DLL_PROCESS_ATTACH, nullptr);
  platform::ui::ClearRecords();
}

// The order matters: the pump goes first so no step can run during the teardown, and the windows
// are destroyed while the module that serves them is still loaded. The screen depth is put back to
// 32 for the next test.
ColourSheetTest::~ColourSheetTest() {
  platform::ui::SetPump(nullptr);
  for (HWND w : platform::ui::TopLevelWindows()) DestroyWindow(w);
  platform::ui::ClearRecords();
  platform::ui::SetScreenBitsPerPixel(32);
  hModule = nullptr;
  if (interface_ != nullptr) FreeLibrary(interface_);
}

LONG ColourSheetTest::Run(std::function<bool()> pump, const std::vector<BYTE>* input,
                          DWORD extraMode) {
  std::u16string name = Wide(TestPrinter::kName);
  // Works on a copy, because the header takes a non-const pointer and the caller's record has to
  // stay unchanged.
  std::vector<BYTE> in = input != nullptr ? *input : std::vector<BYTE>();
  // DM_COPY asks for the result in the output buffer. DM_MODIFY is set only together with an input
  // record; with none, the input pointer is null and the sheet starts from its own defaults.
  DOCUMENTPROPERTYHEADER header{sizeof header,
                                0,
                                printer_.printer.handle(),
                                name.data(),
                                in.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(in.data()),
                                reinterpret_cast<DEVMODEW*>(output_.data()),
                                static_cast<DWORD>(output_.size()),
                                DM_COPY | extraMode | (in.empty() ? 0u : DM_MODIFY)};
  // The pump must be in place before the call below, which returns only when the sheet has closed.
  // It is removed afterwards because it refers to locals of the caller.
  platform::ui::SetPump(std::move(pump));
  result_ = 0;
  const LONG status = CommonPropertySheetUIW(nullptr, DrvDocumentPropertySheets,
                                             reinterpret_cast<LPARAM>(&header), &result_);
  platform::ui::SetPump(nullptr);
  return status;
}

LONG ColourSheetTest::RunDocumentSheet(Actions actions, const std::vector<BYTE>* input,
                                       DWORD extraMode) {
  size_t next = 0;
  const LONG status = Run(
      [&] {
        if (next >= actions.size()) return false;
        // The index moves on before the action runs. An action that opens a modal dialog may pump
        // again before it returns, and that inner call then gets the next action instead of
        // repeating this one.
        actions[next++]();
        return true;
      },
      input, extraMode);
  EXPECT_EQ(next, actions.size()) << "the sheet ended before every action ran";
  return status;
}

// Returns an empty string on success, or the script name and line with the reason. The status from
// Run is dropped here; result() still has the sheet's outcome.
std::string ColourSheetTest::RunScript(const std::string& name, const std::vector<BYTE>* input) {
  const sheet_runner::Script script =
      sheet_runner::ParseScript(ReadFileBytes(std::string(QD_SHEET_SCRIPTS) + "/" + name));
  if (!script.errors.empty()) {
    return name + ":" + std::to_string(script.errors[0].line) + ": " + script.errors[0].message;
  }
  std::u16string resourcePath = Wide(DriverDirectory() + "/RB3817rc.so");
  HMODULE resources = LoadLibraryW(resourcePath.c_str());
  sheet_runner::SheetDriver driver(resources);
  sheet_runner::ScriptRunner runner(script.actions, &driver);
  Run([&runner] { return runner.Step(); }, input, 0);
  if (resources != nullptr) FreeLibrary(resources);
  // A failed step is reported ahead of unrun ones, since the steps after it would not have run
  // either.
  if (runner.failed())
    return name + ":" + std::to_string(runner.errorLine()) + ": " + runner.error();
  if (const sheet_runner::Action* unrun = runner.firstUnrun()) {
    return name + ":" + std::to_string(unrun->line) + ": the sheet had ended";
  }
  return "";
}

std::vector<BYTE> ColourSheetTest::Input(const std::function<void(DriverDevmode&)>& change) const {
  DriverDevmode record{};
  // Starting from the driver's defaults lets a test set only the fields it is about.
  SetDefaultDEVMODE(&record, printer_.Model().get(), 0);
  change(record);
  return CallerBytes(record);
}

HWND ColourSheetTest::Top() { return platform::ui::TopmostWindow(); }
HWND ColourSheetTest::Control(int id) { return platform::ui::FindControl(Top(), id); }
platform::ui::WindowInfo ColourSheetTest::Info(int id) {
  return platform::ui::Describe(Control(id));
}

// For the property sheet this is the data of the current page, otherwise that of the topmost
// dialog itself. Returns null when the sheet has no current page.
UiInfo* ColourSheetTest::Ui() {
  const platform::ui::WindowInfo top = platform::ui::Describe(Top());
  if (top.kind != "propertysheet") return DialogUiInfo(Top());
  if (top.currentPage < 0) return nullptr;
  return DialogUiInfo(top.pages[static_cast<size_t>(top.currentPage)]);
}

// Pages are selected by position, so the template id is first turned into its index. A failed
// assertion leaves only this function; the remaining actions still run.
void ColourSheetTest::ShowPage(int templateId) {
  const platform::ui::WindowInfo sheet = platform::ui::Describe(Top());
  auto at = std::find(sheet.pageTemplates.begin(), sheet.pageTemplates.end(), templateId);
  ASSERT_NE(at, sheet.pageTemplates.end()) << "no page " << templateId;
  ASSERT_TRUE(platform::ui::SelectPage(Top(), static_cast<int>(at - sheet.pageTemplates.begin())));
}

void ColourSheetTest::Click(int id) {
  HWND control = Control(id);
  ASSERT_NE(control, nullptr) << "no control " << id;
  ASSERT_TRUE(platform::ui::Click(control)) << "control " << id << " cannot be clicked";
}

void ColourSheetTest::Type(int id, const std::u16string& text) {
  HWND control = Control(id);
  ASSERT_NE(control, nullptr) << "no control " << id;
  ASSERT_TRUE(platform::ui::TypeText(control, text));
}

// A view into the buffer, not a copy: the next run writes over what a kept reference shows.
const DriverDevmode& ColourSheetTest::Output() const {
  return *reinterpret_cast<const DriverDevmode*>(output_.data());
}

bool ColourSheetTest::OutputWritten() const {
  return std::any_of(output_.begin(), output_.end(), [](BYTE b) { return b != kUnwritten; });
}

ColourTable ColourSheetTest::ColourFile() const {
  const std::string bytes = ReadFileBytes(printer_.copy.File("QD5293color.dat"));
  ColourTable table(COLOR_ENTRY_COUNT);
  EXPECT_EQ(bytes.size(), COLOR_FILE_SIZE);
  // Copies no more than the smaller size, so a file of the wrong length fails the check above
  // without reading or writing out of bounds.
  std::memcpy(table.data(), bytes.data(), std::min<size_t>(bytes.size(), COLOR_FILE_SIZE));
  return table;
}

// The table must hold at least COLOR_FILE_SIZE bytes, as one from ColourFile() does.
void ColourSheetTest::WriteColourFile(const ColourTable& table) const {
  WriteFileBytes(printer_.copy.File("QD5293color.dat"),
                 std::string(reinterpret_cast<const char*>(table.data()), COLOR_FILE_SIZE));
}

// The setting takes effect through ReloadHome(), which has to follow the write.
void ColourSheetTest::UseCodePage(int codePage) const {
  const char* home = std::getenv("QD5293_HOME");
  ASSERT_NE(home, nullptr);
  WriteFileBytes(std::string(home) + "/platform.conf",
                 "codepage=" + std::to_string(codePage) + "\n");
  platform::ReloadHome();
}

// Takes the table by value and returns the changed copy. Name i goes to entry 6 + i, so more than
// ten names would run past entry 15.
ColourTable WithRegisteredNames(ColourTable table, const std::vector<std::u16string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    CustomColorData& entry = table[6 + i];
    // Clears the whole field first, so the end of a longer old name cannot remain behind a shorter
    // new one.
    std::fill(std::begin(entry.Name), std::end(entry.Name), u'\0');
    std::copy(names[i].begin(), names[i].end(), entry.Name);
  }
  return table;
}

// Stops at the first zero or after 64 units, so a name that fills the field without a terminator
// is still read within bounds.
std::u16string NameOf(const CustomColorData& entry) {
  size_t n = 0;
  while (n < 64 && entry.Name[n] != 0) ++n;
  return std::u16string(entry.Name, n);
}

}  // namespace qdtest
