// Property sheets (pages on first display, switching, OK, Apply, PSM_APPLY, Cancel) and the
// common property-sheet service with its reasons and callback functions.
#include "platform/compstui.h"
#include "platform/text.h"
#include "ui_test_support.h"

namespace uitest {
namespace {
namespace property_sheet_test {

using platform::ui::Click;
using platform::ui::FindControl;
using platform::ui::TopmostWindow;

struct Page {
  Page(int id, std::vector<std::pair<int, UINT>>* pageLog) : templateId(id), log(pageLog) {}
  int templateId;
  std::vector<std::pair<int, UINT>>* log;  // (template, notification) of every page, in order
  LONG_PTR killActiveAnswer = 0;
  LONG_PTR applyAnswer = PSNRET_NOERROR;
  std::function<void(HWND)> onApply;
  HWND window = nullptr;
  LPARAM initParameter = 0;
};

INT_PTR PageProcedure(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* sheetPage = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    auto* page = reinterpret_cast<Page*>(sheetPage->lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, sheetPage->lParam);
    page->window = dialog;
    page->initParameter = sheetPage->lParam;
    page->log->emplace_back(page->templateId, WM_INITDIALOG);
    return TRUE;
  }
  auto* page = reinterpret_cast<Page*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (page == nullptr || message != WM_NOTIFY) return FALSE;
  auto* notify = reinterpret_cast<PSHNOTIFY*>(lParam);
  page->log->emplace_back(page->templateId, notify->hdr.code);
  LONG_PTR answer = 0;
  if (notify->hdr.code == PSN_KILLACTIVE) answer = page->killActiveAnswer;
  if (notify->hdr.code == PSN_APPLY) {
    if (page->onApply) page->onApply(dialog);
    answer = page->applyAnswer;
    page->log->back().second = notify->lParam ? PSN_APPLY + 1000 : PSN_APPLY;  // closing or not
  }
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, answer);
  return TRUE;
}

constexpr UINT kApplyClosing = PSN_APPLY + 1000;

PROPSHEETPAGEW Describe(Page& page) {
  PROPSHEETPAGEW p{};
  p.dwSize = PROPSHEETPAGEW_V1_SIZE;
  p.hInstance = Resources();
  p.pszTemplate = MAKEINTRESOURCEW(static_cast<WORD>(page.templateId));
  p.pfnDlgProc = PageProcedure;
  p.lParam = reinterpret_cast<LPARAM>(&page);
  return p;
}

class SheetTest : public UiTest {
 protected:
  INT_PTR Run(DWORD flags, std::vector<std::function<void()>> actions) {
    actions_ = std::move(actions);
    platform::ui::SetPump([this] {
      if (next_ >= actions_.size()) return false;
      actions_[next_++]();
      return true;
    });
    PROPSHEETPAGEW pages[3] = {Describe(paper), Describe(options), Describe(about)};
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | flags;
    header.pszCaption = u"QD5293";
    header.nPages = 3;
    header.ppsp = pages;
    return PropertySheetW(&header);
  }
  std::vector<std::pair<int, UINT>> log;
  Page paper{1000, &log};
  Page options{2500, &log};
  Page about{3000, &log};
  std::vector<std::function<void()>> actions_;
  size_t next_ = 0;
};

TEST_F(SheetTest, PagesAreMadeWhenFirstShownAndSwitchWithKillThenSetActive) {
  platform::ui::WindowInfo seen;
  INT_PTR result = Run(PSH_PROPTITLE, {
                                          [&] { platform::ui::SelectPage(TopmostWindow(), 2); },
                                          [&] {
                                            seen = platform::ui::Describe(TopmostWindow());
                                            Click(FindControl(TopmostWindow(), IDCANCEL));
                                          },
                                      });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(about.initParameter, reinterpret_cast<LPARAM>(&about))
      << "the page's parameter reaches it";
  EXPECT_EQ(log, (std::vector<std::pair<int, UINT>>{{1000, WM_INITDIALOG},
                                                    {1000, PSN_SETACTIVE},
                                                    {1000, PSN_KILLACTIVE},
                                                    {3000, WM_INITDIALOG},
                                                    {3000, PSN_SETACTIVE},
                                                    {3000, PSN_QUERYCANCEL},
                                                    {1000, PSN_RESET},
                                                    {3000, PSN_RESET}}));
  EXPECT_EQ(seen.text, "QD5293 Properties");
  EXPECT_EQ(seen.pageTitles, (std::vector<std::string>{"Paper", "Options", "About"}));
  EXPECT_EQ(seen.pageTemplates, (std::vector<int>{1000, 2500, 3000}));
  EXPECT_EQ(seen.currentPage, 2);
  EXPECT_EQ(seen.pages[1], nullptr) << "the options page was never shown";
}

TEST_F(SheetTest, APageThatRefusesToBeLeftStaysCurrent) {
  paper.killActiveAnswer = TRUE;
  int current = -1;
  Run(0, {[&] { EXPECT_FALSE(platform::ui::SelectPage(TopmostWindow(), 1)); },
          [&] { current = platform::ui::Describe(TopmostWindow()).currentPage; }});
  EXPECT_EQ(current, 0);
  EXPECT_EQ(options.window, nullptr);
}

TEST_F(SheetTest, OkAppliesEveryCreatedPageInOrder) {
  INT_PTR result = Run(0, {[&] { platform::ui::SelectPage(TopmostWindow(), 2); },
                           [&] { platform::ui::SelectPage(TopmostWindow(), 0); },
                           [&] {
                             log.clear();
                             Click(FindControl(TopmostWindow(), IDOK));
                           }});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(log, (std::vector<std::pair<int, UINT>>{
                     {1000, PSN_KILLACTIVE}, {1000, kApplyClosing}, {3000, kApplyClosing}}));
}

TEST_F(SheetTest, AnInvalidPageKeepsTheSheetOpen) {
  options.applyAnswer = PSNRET_INVALID;
  int current = -1;
  INT_PTR result = Run(0, {[&] { platform::ui::SelectPage(TopmostWindow(), 1); },
                           [&] { platform::ui::SelectPage(TopmostWindow(), 0); },
                           [&] { Click(FindControl(TopmostWindow(), IDOK)); },
                           [&] {
                             current = platform::ui::Describe(TopmostWindow()).currentPage;
                             Click(FindControl(TopmostWindow(), IDCANCEL));
                           }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(current, 1) << "the sheet shows the page that refused";
}

TEST_F(SheetTest, ChangedEnablesApplyAndPsmApplySkipsKillActive) {
  bool enabledBefore = true, enabledAfterChange = false, enabledAfterApply = true;
  options.onApply = [](HWND) {};
  INT_PTR result =
      Run(0, {
                 [&] {
                   HWND sheet = TopmostWindow();
                   enabledBefore = IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW));
                   SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(paper.window), 0);
                   enabledAfterChange = IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW));
                   log.clear();
                   Click(GetDlgItem(sheet, ID_APPLY_NOW));
                   enabledAfterApply = IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW));
                 },
                 [&] {
                   EXPECT_EQ(log, (std::vector<std::pair<int, UINT>>{{1000, PSN_KILLACTIVE},
                                                                     {1000, PSN_APPLY}}));
                   log.clear();
                   EXPECT_TRUE(SendMessageW(GetParent(paper.window), PSM_APPLY, 0, 0));
                   EXPECT_EQ(log, (std::vector<std::pair<int, UINT>>{{1000, PSN_APPLY}}));
                   SendMessageW(GetParent(paper.window), PSM_CHANGED,
                                reinterpret_cast<WPARAM>(paper.window), 0);
                   SendMessageW(GetParent(paper.window), PSM_UNCHANGED,
                                reinterpret_cast<WPARAM>(paper.window), 0);
                   EXPECT_FALSE(IsWindowEnabled(GetDlgItem(TopmostWindow(), ID_APPLY_NOW)));
                 },
             });
  EXPECT_EQ(result, 0) << "no more actions: cancelled";
  EXPECT_FALSE(enabledBefore);
  EXPECT_TRUE(enabledAfterChange);
  EXPECT_FALSE(enabledAfterApply);
}

// A printer interface's property-sheet function as the common service sees it.
struct Interface {
  std::vector<WORD> reasons;
  std::vector<LRESULT> results;
  LONG initAnswer = 1;
  HANDLE lastPage = nullptr;
  std::vector<Page> pages;
  std::vector<std::pair<int, UINT>> log;
  WCHAR title[32] = u"QD5293";
  LPARAM destroyParameter = -1;
};
Interface* g_interface = nullptr;

LONG SheetFunction(PROPSHEETUI_INFO* info, LPARAM lParam) {
  Interface& ui = *g_interface;
  ui.reasons.push_back(info->Reason);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      if (ui.initAnswer <= 0) return ui.initAnswer;
      for (Page& page : ui.pages) {
        PROPSHEETPAGEW description = Describe(page);
        HPROPSHEETPAGE handle = CreatePropertySheetPageW(&description);
        ui.lastPage = reinterpret_cast<HANDLE>(info->pfnComPropSheet(
            info->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE, reinterpret_cast<LPARAM>(handle), 0));
        if (ui.lastPage == nullptr) {
          DestroyPropertySheetPage(handle);
          return 0;
        }
      }
      info->UserData = 42;
      return 1;
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam);
      header->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
      header->pTitle = ui.title;
      header->hInst = Resources();
      header->IconID = 64062;
      return 1;
    }
    case PROPSHEETUI_REASON_SET_RESULT:
      EXPECT_EQ(info->UserData, 42u) << "user data is kept between the calls";
      ui.results.push_back(reinterpret_cast<SETRESULT_INFO*>(lParam)->Result);
      EXPECT_EQ(reinterpret_cast<SETRESULT_INFO*>(lParam)->hSetResult, ui.lastPage);
      return 1;
    case PROPSHEETUI_REASON_DESTROY: ui.destroyParameter = lParam; return 1;
    default: return -1;
  }
}

HANDLE* g_service = nullptr;
PFNCOMPROPSHEET* g_callback = nullptr;

LONG CapturingFunction(PROPSHEETUI_INFO* info, LPARAM lParam) {
  if (info->Reason == PROPSHEETUI_REASON_INIT) {
    *g_service = info->hComPropSheet;
    *g_callback = info->pfnComPropSheet;
  }
  return SheetFunction(info, lParam);
}

TEST_F(UiTest, CommonServiceRunsTheReasonsAndPassesPageResults) {
  Interface ui;
  g_interface = &ui;
  ui.pages = {Page{2500, &ui.log}, Page{3000, &ui.log}};
  // The last page reports its result the way the printer interface's pages do.
  PFNCOMPROPSHEET callback = nullptr;
  HANDLE service = nullptr;
  ui.pages[1].onApply = [&](HWND) {
    callback(service, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(ui.lastPage), CPSUI_OK);
  };
  platform::ui::WindowInfo sheet;
  bool hasApply = true;
  platform::ui::SetPump([&, step = 0]() mutable {
    if (step++ > 0) return false;
    sheet = platform::ui::Describe(TopmostWindow());
    hasApply = GetDlgItem(TopmostWindow(), ID_APPLY_NOW) != nullptr;
    platform::ui::SelectPage(TopmostWindow(), 1);
    Click(FindControl(TopmostWindow(), IDOK));
    return true;
  });
  // The service's handle and callback reach the function in the INIT call; keep them.
  g_service = &service;
  g_callback = &callback;
  DWORD result = 99;
  EXPECT_EQ(CommonPropertySheetUIW(nullptr, CapturingFunction, 7, &result), CPSUI_OK);
  EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
  EXPECT_EQ(ui.reasons,
            (std::vector<WORD>{PROPSHEETUI_REASON_INIT, PROPSHEETUI_REASON_GET_INFO_HEADER,
                               PROPSHEETUI_REASON_SET_RESULT, PROPSHEETUI_REASON_DESTROY}));
  EXPECT_EQ(ui.results, std::vector<LRESULT>{CPSUI_OK});
  EXPECT_EQ(ui.destroyParameter, 1) << "destroyed after OK";
  EXPECT_EQ(sheet.text, "QD5293 Properties");
  EXPECT_EQ(sheet.pageTitles, (std::vector<std::string>{"Options", "About"}));
  EXPECT_FALSE(hasApply) << "the header asked for no Apply button";
  EXPECT_EQ(sheet.imageId, 64062) << "the icon the header named";
  EXPECT_EQ(sheet.kind, "propertysheet");
  g_interface = nullptr;
}

TEST_F(UiTest, CommonServiceStopsWhenInitFailsOrThePageLimitIsReached) {
  Interface ui;
  g_interface = &ui;
  ui.initAnswer = 0;
  DWORD result = 99;
  EXPECT_LT(CommonPropertySheetUIW(nullptr, SheetFunction, 0, &result), 0);
  EXPECT_EQ(ui.reasons, std::vector<WORD>{PROPSHEETUI_REASON_INIT}) << "nothing more is asked";
  EXPECT_EQ(result, static_cast<DWORD>(CPSUI_CANCEL));
  Interface many;
  g_interface = &many;
  for (int i = 0; i < 65; ++i) many.pages.push_back(Page{3000, &many.log});
  EXPECT_LT(CommonPropertySheetUIW(nullptr, SheetFunction, 0, &result), 0)
      << "the 65th page is refused";
  EXPECT_EQ(many.lastPage, nullptr);
  g_interface = nullptr;
}

}  // namespace property_sheet_test
}  // namespace
}  // namespace uitest
