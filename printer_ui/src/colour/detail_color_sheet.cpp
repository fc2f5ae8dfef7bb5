/*
 * Chooses the pages that suit the current colour setting and runs them as a modal property sheet.
 * The pages share one UiInfo, and through it WorkColor.
 */
#include "colour/detail_color_sheet.h"

#include "colour/color_setting_page.h"
#include "colour/density_page.h"
#include "platform/prsht.h"
#include "sheets/property_sheet_pages.h"
#include "state/color_modes.h"

namespace {

constexpr int kCaptionUnits = 128;

}  // namespace

UINT DetailColorPageCount(const UiInfo* ui) {
  const bool both =
      ui->ColorMode == COLOR_MODE_CUSTOM && ui->CustomColorMode != 0 &&
      !(ui->CustomColorMode >= FIRST_USER_COLOR_ENTRY && ui->WorkColor.BaseColor == 0);
  return both ? 2 : 1;
}

INT_PTR ShowDetailColorProperty(HWND page, UiInfo* ui) {
  PROPSHEETPAGEW pages[2];
  const UINT count = DetailColorPageCount(ui);
  if (count == 2) {
    FillInPropertyPage(&pages[0], COLOR_SETTING_PAGE_TEMPLATE, ColorSettingSheetProc, ui);
    FillInPropertyPage(&pages[1], DENSITY_PAGE_TEMPLATE, DensitySheetProc, ui);
  } else {
    FillInPropertyPage(&pages[0], DENSITY_PAGE_TEMPLATE, DensitySheetProc, ui);
  }
  WCHAR caption[kCaptionUnits] = {};
  LoadStringW(ui->hResource, DETAIL_COLOR_CAPTION_STRING, caption, kCaptionUnits);
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  // PSH_PROPSHEETPAGE makes ppsp an array of page structures instead of handles; nPages keeps an
  // unfilled second element from being read.
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.hwndParent = page;
  header.hInstance = ui->hResource;
  header.pszCaption = caption;
  header.nPages = count;
  header.nStartPage = 0;
  header.ppsp = pages;
  return PropertySheetW(&header);
}
