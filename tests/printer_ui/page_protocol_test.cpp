// The page protocol of the sheets: a page shown fills from UiInfo, an apply stores what the
// pages show and reports it, or re-fills the pages whose settings were replaced behind them;
// restore defaults on the About page replaces the settings of every page.
#include <cstring>

#include "files.h"
#include "platform/kernel32.h"
#include "platform/printer_store.h"
#include "platform/ui_host.h"
#include "printer_ui_fixture.h"
#include "shared/job_settings.h"
#include "sheet_fixture.h"
#include "sheets/about_page.h"
#include "sheets/option_page.h"
#include "sheets/property_sheet_pages.h"
#include "state/resource_ids.h"
#include "state/ui_info_conversion.h"

namespace qdtest {
namespace {

using platform::ui::Click;

using PageProtocol = SheetTest;

// UiInfo is changed while the About page is in front, so the option page can show these values
// only if it reads UiInfo when it is shown.
TEST_F(PageProtocol, AShownPageFillsFromUiInfo) {
  std::vector<int> checked;
  int64_t source = 0;
  // Starts as the opposite of the expected value, so a pass needs the control to have been read.
  bool specialText = true;
  std::string message;
  RunDocumentSheet(DM_COPY, {[&] { ShowPage(ABOUT_PAGE_TEMPLATE); },
                             [&] {
                               UiInfo* ui = Ui();
                               ui->TonerSave = 1;
                               ui->TagPaperOn = 1;
                               ui->TagPaper = 4;
                               ui->TagPaperSource = 2;
                               ui->UserInfomation = 1;
                               // Twelve bytes are the five UTF-16 characters of "Hello" and the
                               // terminating zero, two bytes each.
                               std::memcpy(ui->UserInfomationMessage, u"Hello", 12);
                               ShowPage(OPTION_PAGE_TEMPLATE);
                             },
                             [&] {
                               // Tag paper switch, its three places, user information, toner save.
                               // TagPaper 4 checks only the third place, 2505, which gives 1, 0,
                               // 0, 1, 1, 1.
                               for (int id : {2502, 2503, 2504, 2505, 2511, 2515}) {
                                 checked.push_back(Info(id).checked);
                               }
                               auto combo = Info(2507);
                               // The item's data is the stored setting; the selected index is only
                               // its position in the list.
                               source = static_cast<int64_t>(
                                   combo.items[static_cast<size_t>(combo.selected)].data);
                               specialText = Info(2521).enabled;
                               message = Info(2512).text;
                               Click(Control(IDCANCEL));
                             }});
  EXPECT_EQ(checked, (std::vector<int>{1, 0, 0, 1, 1, 1}));
  EXPECT_EQ(source, 2);
  EXPECT_FALSE(specialText);
  EXPECT_EQ(message, "Hello");
}

// The output record is read between the apply and the cancel. The apply has already written it,
// although the sheet as a whole still ends with CPSUI_CANCEL.
TEST_F(PageProtocol, AnApplyStoresThePagesAndReportsTheResult) {
  bool written = false;
  LONG smoothing = -1;
  RunDocumentSheet(DM_COPY, {[&] { ShowPage(OPTION_PAGE_TEMPLATE); },
                             [&] { Click(Control(2514)); },  // smoothing off
                             [&] {
                               // Asks the sheet to act as if its Apply button had been pressed, so
                               // the pages get their usual apply notification.
                               SendMessageW(Top(), PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
                               written = OutputWritten();
                               smoothing = Output().dmPrivate.Smoothing;
                               Click(Control(IDCANCEL));
                             }});
  EXPECT_EQ(result(), static_cast<DWORD>(CPSUI_CANCEL));
  EXPECT_TRUE(written) << "the page reported its result at the apply";
  EXPECT_EQ(smoothing, 0);
}

// The first apply finds the option page's flag set, so it fills the page from UiInfo, clears the
// flag and reports nothing. The second finds it clear, stores what the page now shows and reports.
// If the first apply stored instead, the page's old 0 would overwrite the new Fine of 1.
TEST_F(PageProtocol, AnApplyRefillsAPageWhoseSettingsWereReplaced) {
  int shownBefore = -1, shownAfter = -1;
  DWORD flagsAfter = 0;
  bool reported = true;
  LONG fine = -1;
  RunDocumentSheet(DM_COPY, {[&] { ShowPage(OPTION_PAGE_TEMPLATE); },
                             [&] {
                               shownBefore = Info(2517).checked;
                               // Changes the setting behind the page: its control still shows 0
                               // until the page is filled again.
                               Ui()->Fine = 1;
                               Ui()->ReinitFlags =
                                   REINIT_PAPER_PAGE | REINIT_COLOR_PAGE | REINIT_OPTION_PAGE;
                               SendMessageW(Top(), PSM_APPLY, 0, 0);
                               shownAfter = Info(2517).checked;
                               flagsAfter = Ui()->ReinitFlags;
                               // Has to be read before the second apply, which does write the
                               // output.
                               reported = OutputWritten();
                             },
                             [&] {
                               SendMessageW(Top(), PSM_APPLY, 0, 0);
                               fine = Output().dmPrivate.Fine;
                               Click(Control(IDCANCEL));
                             }});
  EXPECT_EQ(shownBefore, 0);
  EXPECT_EQ(shownAfter, 1) << "re-filled from UiInfo, not stored over it";
  EXPECT_EQ(flagsAfter & REINIT_OPTION_PAGE, 0u);
  EXPECT_FALSE(reported) << "a re-fill reports nothing";
  EXPECT_EQ(fine, 1) << "the next apply stores and reports";
}

// The stored settings, the click on tag paper and the WIN.INI entry all start away from the
// defaults, so each expected value after the restore shows a real change. The restored settings
// are then followed through the pages and OK into the output record.
TEST_F(PageProtocol, RestoreDefaultsRefreshesEveryPageWithTheDriversDefaults) {
  // The printer's stored settings differ from the driver's own defaults.
  DriverDevmode stored{};
  SetDefaultDEVMODE(&stored, printer_.Model().get(), 0);
  stored.dmPrivate.Smoothing = 0;
  stored.dmPrivate.Compress = 0;
  stored.dmPrivate.TonerSave = 1;
  // Saved before the sheet opens, since it starts from the printer's stored settings, as the
  // values in before show.
  ASSERT_TRUE(platform::SavePrinterDevmode(TestPrinter::kName, &stored, sizeof stored, nullptr));
  WriteWinIni("[Duplex Memory]\nDisplay=Off\n");

  std::vector<int> before, after;
  DWORD flags = 0;
  LONG duplexMemoryDisplay = -1;
  std::string display;
  auto note = [](std::vector<int>& into) {
    for (int id : {2502, 2514, 2515, 2522}) into.push_back(Info(id).checked);
  };
  // The colour and option pages are both visited before the restore. A page not shown yet keeps
  // its re-fill flag, as the last test shows, and the exact comparison of flags would then fail.
  RunDocumentSheet(DM_COPY,
                   {[&] { ShowPage(COLOR_PAGE_TEMPLATE); }, [&] { ShowPage(OPTION_PAGE_TEMPLATE); },
                    [&] {
                      note(before);
                      // Turns tag paper on without applying it; the restore must undo this as
                      // well, so 2502 is 0 in after.
                      Click(Control(2502));
                    },
                    [&] { ShowPage(ABOUT_PAGE_TEMPLATE); },
                    [&] {
                      Click(Control(3001));
                      // Read before the next page change, because showing a page can clear its
                      // flag.
                      flags = Ui()->ReinitFlags;
                      duplexMemoryDisplay = Ui()->DuplexMemoryDisplay;
                      display = WinIniValue("Duplex Memory", "Display");
                    },
                    [&] { ShowPage(OPTION_PAGE_TEMPLATE); },
                    [&] {
                      note(after);
                      Click(Control(IDOK));
                    }});
  // In the order 2502, 2514, 2515, 2522: tag paper off, smoothing off, toner save on and compress
  // off, as saved above. After the restore the last three are reversed.
  EXPECT_EQ(before, (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(after, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(flags, static_cast<DWORD>(REINIT_STAMP_DIALOG))
      << "the shown pages re-read the defaults";
  EXPECT_EQ(display, "On") << "the duplex-memory warning is shown again";
  EXPECT_EQ(duplexMemoryDisplay, 1);
  DriverDevmode defaults{};
  SetDefaultDEVMODE(&defaults, printer_.Model().get(), 0);
  // The colour page shows the EPD's colour mode 1 (Normal) and stores it unchanged.
  EXPECT_EQ(defaults.dmPrivate.ColorMode, 1);
  // Compares the whole record byte by byte, so a page that changes any field while storing it
  // fails here, even if that field has no check of its own.
  EXPECT_EQ(std::memcmp(&Output(), &defaults, sizeof defaults), 0);
}

TEST_F(PageProtocol, TheAboutPageIsNotLeftWhileItsRestoreIsApplied) {
  bool left = true;
  RunDocumentSheet(DM_COPY, {[&] { ShowPage(ABOUT_PAGE_TEMPLATE); },
                             [&] {
                               // Stands for a restore still in progress: with its flag set, the
                               // page refuses to lose the focus, and SelectPage returns false.
                               Ui()->ReinitFlags = REINIT_ABOUT_PAGE;
                               left = platform::ui::SelectPage(Top(), 0);
                               // The flag is cleared again before Cancel, so the sheet closes in
                               // its normal state.
                               Ui()->ReinitFlags = 0;
                               Click(Control(IDCANCEL));
                             }});
  EXPECT_FALSE(left);
}

// A sheet of the About and option pages alone, so that restore defaults can be pressed before
// the option page was ever shown and no other page reports.
struct ReportCount {
  int reports = 0;
  // The first argument is the handle passed on by the caller. The test sets hComPropSheet to the
  // address of its ReportCount, so the cast gets the counter back. Only results of CPSUI_OK are
  // counted.
  static LONG_PTR Callback(HANDLE self, UINT function, LPARAM, LPARAM result) {
    if (function == CPSFUNC_SET_RESULT && result == CPSUI_OK)
      ++static_cast<ReportCount*>(self)->reports;
    return 1;
  }
};

// The sheet is built by hand instead of through RunDocumentSheet, which leaves the option page
// uncreated when restore defaults is pressed. Its flag therefore stays set until the page is
// shown, and must be cleared then; if it remained, OK would fill the page again and lose the
// user's click.
TEST_F(PageProtocol, APageFirstShownAfterRestoreDefaultsStoresWhatTheUserChanges) {
  UiInfoOf ui(printer_);
  ReportCount count;
  std::u16string resources = Wide(DriverDirectory() + "/RB3817rc.so");
  ui->hResource = LoadLibraryW(resources.c_str());
  ASSERT_NE(ui->hResource, nullptr);
  ui->Permission = 1;
  ui->PageSet = PAGESET_DOCUMENT;
  ui->hComPropSheet = &count;
  ui->pfnComPropSheet = ReportCount::Callback;
  // The record gets its defaults first, because SetUiInfo then takes the settings of UiInfo from
  // it.
  SetDefaultDEVMODE(&ui->Devmode, ui->Epd, 0);
  SetUiInfo(&ui->Devmode, ui.ui.get());
  PROPSHEETPAGEW pages[2];
  // The About page comes first, so the sheet opens on it, and its restore button can be clicked
  // without a page change.
  FillInPropertyPage(&pages[0], ABOUT_PAGE_TEMPLATE, AboutSheetProc, ui.ui.get());
  FillInPropertyPage(&pages[1], OPTION_PAGE_TEMPLATE, OptionSheetProc, ui.ui.get());

  DWORD flagsAfterRestore = 0, flagsAfterShown = 0;
  Actions actions = {[&] {
                       Click(Control(3001));
                       flagsAfterRestore = ui->ReinitFlags;
                     },
                     [&] { ShowPage(OPTION_PAGE_TEMPLATE); },
                     [&] {
                       flagsAfterShown = ui->ReinitFlags;
                       Click(Control(2514));
                       // What the page shows is what OK must store; a re-fill would keep this.
                       ui->Fine = 7;
                       Click(Control(IDOK));
                     }};
  size_t next = 0;
  // Each call runs one action and returns true; false tells the host that none are left. The index
  // moves on before the action runs, so a nested call would take the next action and not repeat
  // this one.
  platform::ui::SetPump([&] {
    if (next >= actions.size()) return false;
    actions[next++]();
    return true;
  });
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  // PSH_PROPSHEETPAGE says that ppsp points to page structures and not to page handles.
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.nPages = 2;
  header.ppsp = pages;
  EXPECT_EQ(PropertySheetW(&header), 1);
  // The pump refers to local variables, so it is removed before they go out of scope.
  platform::ui::SetPump(nullptr);
  // The resources are released only now, after PropertySheetW has returned and the pages are gone.
  FreeLibrary(ui->hResource);

  EXPECT_NE(flagsAfterRestore & REINIT_OPTION_PAGE, 0u) << "the option page was not shown yet";
  EXPECT_EQ(flagsAfterShown & REINIT_OPTION_PAGE, 0u) << "showing it filled it";
  // The default of 1 was shown, the click turned it off, and OK stored 0.
  EXPECT_EQ(ui->Smoothing, 0) << "the click after the restore";
  // The 7 was put into UiInfo behind the page, which still showed 0; storing at OK replaces it
  // with 0.
  EXPECT_EQ(ui->Fine, 0) << "OK stored the page";
  EXPECT_EQ(count.reports, 2) << "both pages reported at OK";
}

}  // namespace
}  // namespace qdtest
