// The stamp preview of the stamp dialog (its owner-drawn button 2023): the paper reduced
// into the button, divided into the pages a sheet carries, and the stamp drawn on each page
// where the printed stamp goes, at the size it has on the reduced page.
//
// Placement follows the spool side's: the text is aligned at its bottom centre and turned
// about that point, which is put so that the turned text is centred on the page, then moved
// to the edges its position names (3 pixels in from them here).
#pragma once

#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "state/ui_info.h"

// The square the preview is drawn in: the item's smaller side, about the item's centre.
struct PreviewBox {
  LONG side;
  POINT centre;
};
PreviewBox GetBtnSize(const RECT& item);

// The reduced sheet: its rectangle in the item, the paper's width and length in tenths of a
// millimetre as the sheet lies (turned for landscape, turned again for two pages a sheet),
// and how many pages it carries (1, 2 or 4).
struct PreviewPage {
  RECT rect;
  LONG paperWidth;
  LONG paperLength;
  int pages;
  bool landscape;
};
PreviewPage PaperReduction(const UiInfo* ui, const PreviewBox& box);

// The pages of the sheet, each with the text's reference point (bottom centre). The first is
// the whole sheet, the right half (two pages in portrait), the top half (two pages in
// landscape) or the top-right quarter (four pages); the others are it moved by half the
// sheet to the left and/or down.
struct StampPlacement {
  int count;
  RECT pages[4];
  POINT points[4];
};
// text is the extent of the unturned text.
StampPlacement SetStampPreviewPos(const PreviewPage& page, SIZE text, LONG angle, BYTE position);

// The height in pixels of a font of fontSize points on the reduced page, for a screen of dpi
// pixels per inch; at least 3.
LONG StampPreviewFontHeight(const PreviewPage& page, LONG dpi, LONG fontSize);
// The font of the stamp on the reduced page (turned by the stamp's angle).
LOGFONTW WaterMarkFont(HDC dc, const UiInfo* ui, const PreviewPage& page);
// Font enumeration callback: takes the character set and pitch and family of the first font
// the face enumerates into the LOGFONTW that parameter points to, and stops.
int TypePic(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM parameter);
// The extent of the stamp text in that font, unturned.
SIZE ZeroAngleFontSize(HDC dc, const UiInfo* ui, const LOGFONTW& font);

// The stamp colour lightened by the density: level v = 256 - 16 x (density + 1), the colour's
// zero components become v (density 0: 240, density 15: 0, the full colour).
COLORREF StampPreviewColor(BYTE color, SHORT density);

// The sheet: white with its dividing lines while the stamp is on, grey without.
void Preview(HDC dc, const UiInfo* ui, const PreviewPage& page);
// The stamp text on every page, clipped to the page less 2 pixels.
void DrawStamp(HDC dc, const UiInfo* ui, const StampPlacement& placement);

// The preview button's WM_DRAWITEM: draws the whole preview when the whole item is asked.
void StampMain(HWND dialog, const DRAWITEMSTRUCT* item);
