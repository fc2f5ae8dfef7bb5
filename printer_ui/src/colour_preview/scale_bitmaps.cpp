/*
 * Looks up a bitmap resource by control ID and display type and stretches it over the control's
 * rectangle; an ID of 0 or a bitmap that fails to load ends the drawing with nothing painted.
 */
#include "colour_preview/scale_bitmaps.h"

#include "platform/wingdi.h"

namespace {

struct ScaleBitmap {
  UINT control;
  WORD trueColour;
  WORD palette;
};

// Control 5012 gets bitmap 706 when paletteDisplay is exactly 1 and 700 for other values; the last
// four rows name one bitmap for both displays.
constexpr ScaleBitmap kScales[] = {
    {5012, 700, 706}, {5018, 702, 708}, {5024, 701, 707}, {5033, 703, 709}, {5038, 704, 710},
    {5043, 705, 711}, {5511, 712, 712}, {5515, 713, 713}, {5519, 714, 714}, {5523, 715, 715},
};

}  // namespace

WORD ScaleBitmapOf(UINT controlId, LONG paletteDisplay) {
  for (const ScaleBitmap& s : kScales) {
    if (s.control == controlId) return paletteDisplay == 1 ? s.palette : s.trueColour;
  }
  return 0;
}

void DrawColorSclollBars(UiInfo* ui, const DRAWITEMSTRUCT* item) {
  if (ui == nullptr || item == nullptr || item->hDC == nullptr ||
      (item->itemAction & ODA_DRAWENTIRE) == 0 || (item->itemState & ODS_DISABLED) != 0) {
    return;
  }
  const WORD id = ScaleBitmapOf(item->CtlID, ui->PaletteDisplay);
  if (id == 0) return;
  HBITMAP bitmap = LoadBitmapW(ui->hResource, MAKEINTRESOURCEW(id));
  if (bitmap == nullptr) return;
  BITMAP size{};
  GetObjectW(bitmap, sizeof size, &size);
  if (HDC picture = CreateCompatibleDC(item->hDC)) {
    HGDIOBJ previous = SelectObject(picture, bitmap);
    const RECT& r = item->rcItem;
    const int mode = SetStretchBltMode(item->hDC, COLORONCOLOR);
    StretchBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, picture, 0, 0,
               size.bmWidth, size.bmHeight, SRCCOPY);
    SetStretchBltMode(item->hDC, mode);
    // The bitmap has to leave the memory DC first, because DeleteObject fails on a bitmap that is
    // still selected.
    SelectObject(picture, previous);
    DeleteDC(picture);
  }
  DeleteObject(bitmap);
}
