// The pages of the two property sheets and how a sheet hands them to the common
// property-sheet service.
#pragma once

#include "platform/compstui.h"
#include "state/ui_info.h"

// A page description of the resource module's template with its dialog procedure, UiInfo as
// the page's parameter; no icon and no title of its own (the template's caption is the
// title). Returns page.
PROPSHEETPAGEW* FillInPropertyPage(PROPSHEETPAGEW* page, WORD templateId, DLGPROC procedure,
                                   UiInfo* ui);

// Builds the pages of the sheet that ui->PageSet asks for (the device sheet: the About page
// only) and adds them one by one through the service's callback. On success the sheet
// information's user data is ui, its result 1, and the result is 1; when the callback refuses
// a page the result (and the sheet information's) is 0.
BOOL SetPropertiesSheet(UiInfo* ui, PROPSHEETUI_INFO* info);
