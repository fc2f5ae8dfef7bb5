#include "sheets/property_sheet_pages.h"

#include <cstddef>

#include "colour/color_page.h"
#include "colour_preview/sample_files.h"
#include "paper/paper_page.h"
#include "platform/wingdi.h"
#include "sheets/about_page.h"
#include "sheets/option_page.h"
#include "state/resource_ids.h"

namespace {

struct SheetPage {
  WORD templateId;
  DLGPROC procedure;
};

// In the order the sheets show them.
constexpr SheetPage kDocumentPages[] = {
    {PAPER_PAGE_TEMPLATE, PaperSheetProc},
    {COLOR_PAGE_TEMPLATE, ColorSheetProc},
    {OPTION_PAGE_TEMPLATE, OptionSheetProc},
    {ABOUT_PAGE_TEMPLATE, AboutSheetProc},
};
constexpr SheetPage kDevicePages[] = {
    {ABOUT_PAGE_TEMPLATE, AboutSheetProc},
};

// A screen of 20 or more palette colours shows the colour previews through a palette.
constexpr int kPaletteColours = 20;

template <size_t N>
BOOL AddPages(UiInfo* ui, PROPSHEETUI_INFO* info, const SheetPage (&pages)[N]) {
  PROPSHEETPAGEW descriptions[N];
  for (size_t i = 0; i < N; ++i) {
    FillInPropertyPage(&descriptions[i], pages[i].templateId, pages[i].procedure, ui);
  }
  LONG_PTR added = 0;
  for (size_t i = 0; i < N; ++i) {
    HPROPSHEETPAGE page = CreatePropertySheetPageW(&descriptions[i]);
    added = page == nullptr ? 0
                            : info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE,
                                                    reinterpret_cast<LPARAM>(page), 0);
    if (added == 0) {
      if (page != nullptr) DestroyPropertySheetPage(page);
      info->Result = 0;
      return 0;
    }
  }
  ui->hLastPage = reinterpret_cast<HANDLE>(added);
  return 1;
}

}  // namespace

PROPSHEETPAGEW* FillInPropertyPage(PROPSHEETPAGEW* page, WORD templateId, DLGPROC procedure,
                                   UiInfo* ui) {
  *page = {};
  page->dwSize = PROPSHEETPAGEW_V1_SIZE;
  page->dwFlags = PSP_DEFAULT;
  page->hInstance = ui->hResource;
  page->pszTemplate = MAKEINTRESOURCEW(templateId);
  page->pfnDlgProc = procedure;
  page->lParam = reinterpret_cast<LPARAM>(ui);
  return page;
}

BOOL SetPropertiesSheet(UiInfo* ui, PROPSHEETUI_INFO* info) {
  HDC screen = GetDC(nullptr);
  ui->PaletteDisplay = GetDeviceCaps(screen, NUMCOLORS) >= kPaletteColours ? 1 : 0;
  ReleaseDC(nullptr, screen);
  // The colour preview's pictures, for the document sheet's colour pages.
  if ((ui->PageSet & PAGESET_ABOUT_ONLY) == 0) ReadSampleFiles(ui, &ui->SampleSet);
  ui->hComPropSheet = info->hComPropSheet;
  ui->pfnComPropSheet = info->pfnComPropSheet;
  const BOOL added = (ui->PageSet & PAGESET_ABOUT_ONLY) != 0 ? AddPages(ui, info, kDevicePages)
                                                             : AddPages(ui, info, kDocumentPages);
  if (!added) return 0;
  info->UserData = reinterpret_cast<ULONG_PTR>(ui);
  info->Result = 1;
  return 1;
}
