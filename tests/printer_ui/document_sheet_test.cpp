// The document and device property sheets through the common property-sheet service: their
// pages in order, the header, the caller's mode flags, the result written on OK, creation that
// fails, and what the sheet leaves when it ends.
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "module/entry_points.h"
#include "platform/winddiui.h"
#include "printer_ui_fixture.h"
#include "shared/job_settings.h"
#include "sheet_fixture.h"
#include "sheets/device_sheet.h"
#include "sheets/property_sheet_pages.h"
#include "state/resource_ids.h"

namespace qdtest {
namespace {

using platform::ui::Click;
using platform::ui::Describe;
using platform::ui::WindowInfo;

using DocumentSheet = SheetTest;

// Cancel leaves the caller's buffer unwritten. The window description and the state are copied
// within the step, while the sheet exists, and compared after it has closed.
TEST_F(DocumentSheet, ShowsItsPagesUnderThePrinterName) {
  WindowInfo sheet;
  UiInfo seen{};
  LONG status = RunDocumentSheet(DM_COPY | DM_PROMPT, {[&] {
                                   sheet = Describe(Top());
                                   seen = *Ui();
                                   Click(Control(IDCANCEL));
                                 }});
  EXPECT_EQ(status, CPSUI_CANCEL);
  EXPECT_EQ(sheet.text, "Test Printer Properties");
  EXPECT_EQ(sheet.pageTemplates, (std::vector<int>{PAPER_PAGE_TEMPLATE, COLOR_PAGE_TEMPLATE,
                                                   OPTION_PAGE_TEMPLATE, ABOUT_PAGE_TEMPLATE}));
  EXPECT_EQ(sheet.pageTitles, (std::vector<std::string>{"Paper", "Colour", "Options", "About"}));
  EXPECT_EQ(sheet.currentPage, 0);
  EXPECT_EQ(sheet.imageId, SHEET_ICON);
  EXPECT_EQ(platform::ui::FindControl(Top(), ID_APPLY_NOW), nullptr);
  EXPECT_EQ(seen.PageSet, PAGESET_DOCUMENT);
  EXPECT_EQ(seen.Permission, 1);
  EXPECT_EQ(seen.PaletteDisplay, 0) << "a true-colour screen";
  EXPECT_NE(seen.hLastPage, nullptr);
  EXPECT_FALSE(OutputWritten()) << "a cancelled sheet writes nothing";
}

// DM_USER_DEFAULT changes the page set and DM_NOPERMISSION clears the permission, each without
// touching the other. PaletteDisplay goes with the screen depth, 1 at 8 bits and 0 at 32, so the
// depth is set before the sheet opens.
TEST_F(DocumentSheet, TheModeFlagsChooseThePagesAndThePermission) {
  struct Case {
    DWORD mode;
    DWORD pageSet;
    LONG permission;
    int screenBits;
    LONG palette;
  };
  for (const Case& c : {Case{DM_COPY, PAGESET_DOCUMENT, 1, 32, 0},
                        Case{DM_COPY | DM_USER_DEFAULT, PAGESET_USER_DEFAULT, 1, 8, 1},
                        Case{DM_COPY | DM_NOPERMISSION, PAGESET_DOCUMENT, 0, 32, 0}}) {
    platform::ui::SetScreenBitsPerPixel(c.screenBits);
    UiInfo seen{};
    RunDocumentSheet(c.mode, {[&] {
                       seen = *Ui();
                       Click(Control(IDCANCEL));
                     }});
    EXPECT_EQ(seen.PageSet, c.pageSet) << c.mode;
    EXPECT_EQ(seen.Permission, c.permission) << c.mode;
    EXPECT_EQ(seen.PaletteDisplay, c.palette) << c.mode;
  }
}

// The caller's record sets copies to 3 and the sheet switches toner save on, so the output has to
// hold both: 3 from the input and 1 from the click.
TEST_F(DocumentSheet, OkWritesTheEditedSettingsOverTheCallersRecord) {
  DriverDevmode input{};
  SetDefaultDEVMODE(&input, printer_.Model().get(), 0);
  input.dmPublic.dmCopies = 3;
  input.dmPublic.dmFields = DM_COPIES;
  const std::vector<BYTE> bytes = CallerBytes(input);
  LONG status = RunDocumentSheet(
      DM_COPY | DM_PROMPT | DM_MODIFY,
      {[&] { ShowPage(OPTION_PAGE_TEMPLATE); }, [&] { Click(Control(2515)); },  // toner save
       [&] { Click(Control(IDOK)); }},
      &bytes);
  EXPECT_EQ(status, CPSUI_OK);
  EXPECT_EQ(result(), static_cast<DWORD>(CPSUI_OK));
  EXPECT_EQ(Output().dmPublic.dmCopies, 3) << "the caller's settings are the start";
  EXPECT_EQ(Output().dmPrivate.TonerSave, 1);
  EXPECT_EQ(Output().dmPublic.dmSize, 220);
  EXPECT_EQ(Output().dmPublic.dmDriverExtra, sizeof(PrivateDevmode));
}

// The setting is changed and confirmed as before, but DM_PROMPT alone asks for no output, so OK
// ends the sheet without writing the record.
TEST_F(DocumentSheet, WithoutCopyOrUpdateOkLeavesTheOutputAlone) {
  LONG status =
      RunDocumentSheet(DM_PROMPT, {[&] { ShowPage(OPTION_PAGE_TEMPLATE); },
                                   [&] { Click(Control(2515)); }, [&] { Click(Control(IDOK)); }});
  EXPECT_EQ(status, CPSUI_OK);
  EXPECT_FALSE(OutputWritten());
}

// Collects the controls found enabled on the paper and options pages, which must be none. The
// sheet ends with OK and not with cancel, so the output is written and can be compared with the
// defaults.
TEST_F(DocumentSheet, WithoutPermissionEveryControlStaysDisabledAndNothingIsStored) {
  std::vector<int> enabled;
  bool restoreEnabled = true;
  RunDocumentSheet(DM_COPY | DM_NOPERMISSION,
                   {[&] {
                      // An apply stores nothing and must not bring
                      // controls back.
                      SendMessageW(Top(), PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
                      // The ids are scanned as a range, and numbers without a control are skipped
                      // by the null test.
                      for (int id = 1001; id <= 1027; ++id) {
                        HWND c = Control(id);
                        if (c != nullptr && IsWindowEnabled(c)) enabled.push_back(id);
                      }
                    },
                    [&] { ShowPage(OPTION_PAGE_TEMPLATE); },
                    [&] {
                      SendMessageW(Top(), PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
                      for (int id = 2501; id <= 2525; ++id) {
                        HWND c = Control(id);
                        if (c != nullptr && IsWindowEnabled(c)) enabled.push_back(id);
                      }
                    },
                    [&] { ShowPage(ABOUT_PAGE_TEMPLATE); },
                    [&] {
                      restoreEnabled = IsWindowEnabled(Control(3001));
                      Click(Control(IDOK));
                    }});
  EXPECT_EQ(enabled, std::vector<int>{});
  EXPECT_FALSE(restoreEnabled);
  DriverDevmode defaults{};
  SetDefaultDEVMODE(&defaults, printer_.Model().get(), 1);
  EXPECT_EQ(std::memcmp(&Output(), &defaults, sizeof defaults), 0);
}

// Where two records differ, by byte offset, for a message.
std::string Differences(const DriverDevmode& a, const DriverDevmode& b) {
  // Lists differing bytes as offset, first value and second value: a byte 12 that goes from 3 to 1
  // adds " 12:3->1". Equal records give an empty string.
  const auto* x = reinterpret_cast<const BYTE*>(&a);
  const auto* y = reinterpret_cast<const BYTE*>(&b);
  std::string list;
  for (size_t i = 0; i < sizeof a; ++i) {
    if (x[i] != y[i]) {
      list += " " + std::to_string(i) + ":" + std::to_string(x[i]) + "->" + std::to_string(y[i]);
    }
  }
  return list;
}

// Looking at a page or a dialog and leaving it with OK changes no setting: the record is the
// one an OK without looking gives.
TEST_F(DocumentSheet, LookingAtAPageOrDialogChangesNoSetting) {
  // One thing to look at. With opener 0 the page alone is shown and closer is not used.
  struct View {
    const char* name;
    int page;
    int opener;          // the button that opens the dialog; 0: the page alone
    int closer;          // the dialog's button that ends it as the user's "done"
    int dialogPage = 0;  // a page of the dialog's own sheet looked at too
  };
  const View views[] = {
      {"paper page", PAPER_PAGE_TEMPLATE, 0, 0},
      {"print details", PAPER_PAGE_TEMPLATE, 1018, IDOK},
      {"print mode", PAPER_PAGE_TEMPLATE, 1019, IDOK},
      {"colour page", COLOR_PAGE_TEMPLATE, 0, 0},
      {"colour details", COLOR_PAGE_TEMPLATE, 1523, IDOK},
      {"colour details, density page", COLOR_PAGE_TEMPLATE, 1523, IDOK, 5500},
      {"colour registration", COLOR_PAGE_TEMPLATE, 1526, 6008},
      {"options page", OPTION_PAGE_TEMPLATE, 0, 0},
      {"stamp dialog", OPTION_PAGE_TEMPLATE, 2524, IDOK},
      {"about page", ABOUT_PAGE_TEMPLATE, 0, 0},
  };

  // A job record to begin from, made by applying change to the defaults. The starts differ in
  // colour mode, resolution, stamp and paper size, because a dialog could rewrite a setting just
  // when it holds an unusual value.
  struct Start {
    const char* name;
    std::function<void(DriverDevmode&)> change;
  };
  const Start starts[] = {
      {"the defaults", [](DriverDevmode&) {}},
      {"monochrome",
       [](DriverDevmode& d) {
         d.dmPublic.dmColor = 1;
         d.dmPrivate.ColorMode = 5;
         d.dmPrivate.Resolution = -1;
       }},
      {"a custom colour",
       [](DriverDevmode& d) {
         d.dmPrivate.ColorMode = 16;
         d.dmPrivate.CustomColorMode = 255;
       }},
      {"a colour preset", [](DriverDevmode& d) { d.dmPrivate.ColorMode = 3; }},
      {"colour with monochrome's fine screen",
       [](DriverDevmode& d) { d.dmPrivate.Resolution = -1; }},
      {"a custom value the mode buttons show as Custom",
       [](DriverDevmode& d) { d.dmPrivate.ColorMode = 7; }},
      {"a stamp on", [](DriverDevmode& d) { d.dmPrivate.Stamp = 1; }},
      {"a custom paper size",
       [](DriverDevmode& d) {
         d.dmPublic.dmPaperSize = 256;
         d.dmPrivate.PaperSize = 256;
         d.dmPrivate.CustomPaperWidthMm = 2500;
         d.dmPrivate.CustomPaperLengthMm = 3000;
       }},
  };
  std::set<std::string> seen;  // the views that opened from at least one start
  for (const Start& start : starts) {
    DriverDevmode input{};
    SetDefaultDEVMODE(&input, printer_.Model().get(), 0);
    start.change(input);
    const std::vector<BYTE> bytes = CallerBytes(input);
    // The baseline is the output of an OK with no page or dialog visited by the test, and not the
    // input record, so a field the driver settles itself on OK is not taken for an effect of
    // looking.
    ASSERT_EQ(
        RunDocumentSheet(DM_COPY | DM_PROMPT | DM_MODIFY, {[] { Click(Control(IDOK)); }}, &bytes),
        CPSUI_OK);
    const DriverDevmode untouched = Output();
    for (const View& v : views) {
      bool opened = v.opener == 0;
      HWND sheet = nullptr;
      Actions actions = {[&] {
        // The document sheet's window is remembered so that later steps can tell a dialog on top
        // from the sheet itself.
        sheet = Top();
        ShowPage(v.page);
      }};
      if (v.opener != 0) {
        // A disabled opener (the registration dialog outside a custom setting) opens nothing.
        actions.push_back([&] { platform::ui::Click(Control(v.opener)); });
        // The steps are queued before it is known whether the dialog will open. Both steps below
        // therefore test again that the top window is no longer the document sheet, and do nothing
        // if the opener was disabled.
        if (v.dialogPage != 0) {
          actions.push_back([&] {
            if (Top() != sheet) ShowPage(v.dialogPage);
          });
        }
        actions.push_back([&] {
          opened = Top() != sheet;
          if (opened) Click(Control(v.closer));
        });
      }
      // Ends the document sheet in both cases, once the dialog has closed or when none opened.
      actions.push_back([] { Click(Control(IDOK)); });
      EXPECT_EQ(RunDocumentSheet(DM_COPY | DM_PROMPT | DM_MODIFY, actions, &bytes), CPSUI_OK)
          << start.name << ", " << v.name;
      // With no dialog opened there was nothing to look at, and the view has to be reached from
      // another start.
      if (!opened) continue;
      seen.insert(v.name);
      EXPECT_EQ(std::memcmp(&Output(), &untouched, sizeof untouched), 0)
          << start.name << ", " << v.name << ": bytes" << Differences(untouched, Output());
    }
  }
  // Without this count a dialog that opens from no start would go unnoticed, since the loop skips
  // it.
  EXPECT_EQ(seen.size(), std::size(views)) << "every page and dialog was looked at";
}

// The service's callback that takes the first page and refuses the second.
struct RefusingService {
  int calls = 0;
  HPROPSHEETPAGE taken = nullptr;
  HPROPSHEETPAGE refused = nullptr;
  // The service hands back hComPropSheet as self, which leads a static function to the object.
  // Return 1 stands for a taken page and 0 for a refused one; both handles are kept so the test
  // can ask who owns them afterwards.
  static LONG_PTR Callback(HANDLE self, UINT function, LPARAM page, LPARAM) {
    auto* s = static_cast<RefusingService*>(self);
    if (function != CPSFUNC_ADD_HPROPSHEETPAGE) return 0;
    if (++s->calls == 1) {
      s->taken = reinterpret_cast<HPROPSHEETPAGE>(page);
      return 1;
    }
    s->refused = reinterpret_cast<HPROPSHEETPAGE>(page);
    return 0;
  }
};

// The document sheet has four pages, yet the service is called twice: the first refusal ends the
// creation. Result 7 is set beforehand so that the expected 0 has to come from the call.
TEST_F(DocumentSheet, ARefusedPageFailsTheCreationAndReleasesTheSheet) {
  RefusingService service;
  std::u16string name = Wide(TestPrinter::kName);
  DOCUMENTPROPERTYHEADER header{
      sizeof header, 0, printer_.handle(), name.data(), nullptr, nullptr, 0, DM_COPY};
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof info;
  info.Reason = PROPSHEETUI_REASON_INIT;
  info.hComPropSheet = &service;
  info.pfnComPropSheet = RefusingService::Callback;
  info.lParamInit = reinterpret_cast<LPARAM>(&header);
  info.Result = 7;
  EXPECT_EQ(DrvDocumentPropertySheets(&info, info.lParamInit), 0);
  EXPECT_EQ(info.Result, 0u);
  EXPECT_EQ(info.UserData, 0u) << "no state is left for later reasons";
  EXPECT_EQ(service.calls, 2);
  // Destroying a page that is already gone fails, while success on the taken page shows that it
  // was left alive; that call also frees it.
  EXPECT_FALSE(DestroyPropertySheetPage(service.refused)) << "the refused page was destroyed";
  EXPECT_TRUE(DestroyPropertySheetPage(service.taken)) << "the service owns the page it took";
  // Reasons after a failed creation find no sheet.
  info.Reason = PROPSHEETUI_REASON_DESTROY;
  // UserData is 0 after the failed creation, so the destroy reason is refused.
  EXPECT_EQ(DrvDocumentPropertySheets(&info, 0), -1);
}

// The choice is stored though the sheet is cancelled: what counts is the paper in the state when
// the sheet ends, with WordHost set.
TEST_F(DocumentSheet, ASheetShownByMicrosoftWordLeavesItsPaperForWordsNextRequest) {
  RunDocumentSheet(DM_COPY, {[&] {
                     Ui()->WordHost = 1;  // as the paper page finds when Word hosts it
                     Ui()->Devmode.dmPublic.dmPaperSize = 13;
                     Click(Control(IDCANCEL));
                   }});
  EXPECT_EQ(WinIniValue("Select Paper", "Paper Type"), "13");
}

// The page starts filled with 0x5A, so the zero and null expectations hold just when the function
// wrote those fields. The module handle is a made-up value that is compared and not used.
TEST(PropertyPages, APageDescriptionNamesTheTemplateProcedureAndState) {
  UiInfo ui{};
  ui.hResource = reinterpret_cast<HMODULE>(0x1234);
  PROPSHEETPAGEW page;
  std::memset(&page, 0x5A, sizeof page);
  auto procedure = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
  EXPECT_EQ(FillInPropertyPage(&page, 2500, procedure, &ui), &page);
  EXPECT_EQ(page.dwSize, 40u);
  EXPECT_EQ(page.dwFlags, 0u);
  EXPECT_EQ(page.hInstance, ui.hResource);
  EXPECT_EQ(page.pszTemplate, MAKEINTRESOURCEW(2500));
  EXPECT_EQ(page.hIcon, nullptr);
  EXPECT_EQ(page.pszTitle, nullptr);
  EXPECT_EQ(page.pfnDlgProc, static_cast<DLGPROC>(procedure));
  EXPECT_EQ(page.lParam, reinterpret_cast<LPARAM>(&ui));
}

using DeviceSheet = SheetTest;

// The page set, unlike the resource handle and the description, is still in the shared record
// after the sheet has ended. The second round shows that a released record can be set up again.
TEST_F(DeviceSheet, IsTheAboutPageWithoutRestoreDefaults) {
  for (int round = 0; round < 2; ++round) {  // the shared record serves sheet after sheet
    WindowInfo sheet;
    bool restoreVisible = true;
    std::vector<int> enabled;
    LONG status = RunDeviceSheet(0, {[&] {
                                   sheet = Describe(Top());
                                   restoreVisible = IsWindowVisible(Control(3001));
                                   for (int id = 3002; id <= 3007; ++id) {
                                     if (IsWindowEnabled(Control(id))) enabled.push_back(id);
                                   }
                                   Click(Control(IDOK));
                                 }});
    EXPECT_EQ(status, CPSUI_OK);
    EXPECT_EQ(sheet.text, "Test Printer Properties");
    EXPECT_EQ(sheet.pageTemplates, std::vector<int>{ABOUT_PAGE_TEMPLATE});
    EXPECT_FALSE(restoreVisible);
    EXPECT_EQ(enabled, (std::vector<int>{3002, 3003, 3004, 3005, 3006, 3007}));
    EXPECT_EQ(globalprintdata.PageSet, PAGESET_ABOUT_ONLY);
    EXPECT_EQ(globalprintdata.hResource, nullptr) << "released when the sheet ended";
    EXPECT_EQ(globalprintdata.Epd, nullptr);
  }
}

// Permission is read after the sheet has closed, as the shared record keeps it. The range starts
// at 3001 here, so the restore control is covered along with the texts.
TEST_F(DeviceSheet, WithoutPermissionTheTextsAreDisabled) {
  std::vector<int> enabled;
  RunDeviceSheet(DPS_NOPERMISSION, {[&] {
                   for (int id = 3001; id <= 3007; ++id) {
                     if (IsWindowEnabled(Control(id))) enabled.push_back(id);
                   }
                   Click(Control(IDCANCEL));
                 }});
  EXPECT_EQ(enabled, std::vector<int>{});
  EXPECT_EQ(globalprintdata.Permission, 0);
}

// The second call has a reason to create a sheet, but its header pointer is zero, both in
// lParamInit and in the argument.
TEST(DeviceSheetEntry, RefusesCallsWithoutSheetInformationOrHeader) {
  EXPECT_EQ(DrvDevicePropertySheets(nullptr, 0), -1);
  PROPSHEETUI_INFO info{};
  info.Reason = PROPSHEETUI_REASON_INIT;
  EXPECT_EQ(DrvDevicePropertySheets(&info, 0), -1);
}

}  // namespace
}  // namespace qdtest
