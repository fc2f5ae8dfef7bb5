// The stamp preview's drawing into the preview button's pixels.
#include "stamp/stamp_preview.h"
#include "sheets/page_protocol.h"
#include "stamp/stamp_attributes.h"

namespace {

constexpr COLORREF kPaperWhite = RGB(255, 255, 255);
constexpr LONG kDefaultDpi = 96;
constexpr int kClipInset = 2;

// Counts up to the terminator or the end of the array, so a text that fills every unit is not read
// past its end. Measuring and drawing both use it and so cover the same characters.
int TextLength(const WCHAR* text, size_t units) {
  size_t n = 0;
  while (n < units && text[n] != 0) ++n;
  return static_cast<int>(n);
}

}  // namespace

int TypePic(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM parameter) {
  auto* wanted = reinterpret_cast<LOGFONTW*>(parameter);
  if (font == nullptr || wanted == nullptr) return 0;
  wanted->lfCharSet = font->lfCharSet;
  wanted->lfPitchAndFamily = font->lfPitchAndFamily;
  return 0;
}

// A face the system does not enumerate never reaches TypePic, and the font then keeps the default
// character set and pitch set here.
LOGFONTW WaterMarkFont(HDC dc, const UiInfo* ui, const PreviewPage& page) {
  LONG dpi = GetDeviceCaps(dc, LOGPIXELSY);
  if (dpi <= 0) dpi = kDefaultDpi;
  LOGFONTW font{};
  // A negative height asks for the character height; a positive one would be taken as the cell
  // height, which includes the internal leading.
  font.lfHeight = -StampPreviewFontHeight(page, dpi, ui->StampFontSize);
  // GDI takes the escapement in tenths of a degree: 45 degrees become 450.
  font.lfEscapement = ui->StampAngle * 10;
  font.lfWeight = StampStyleIsBold(ui->StampStyle) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = static_cast<BYTE>(StampStyleIsItalic(ui->StampStyle));
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfPitchAndFamily = DEFAULT_PITCH;
  font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  // Stops one unit short of the array, so the zeroed last unit ends the name.
  for (size_t i = 0; i + 1 < LF_FACESIZE && ui->StampFaceName[i] != 0; ++i) {
    font.lfFaceName[i] = ui->StampFaceName[i];
  }
  // The character set and pitch of the face as the system has it.
  EnumFontFamiliesW(dc, font.lfFaceName, TypePic, reinterpret_cast<LPARAM>(&font));
  return font;
}

// SetStampPreviewPos turns the text itself, so it needs the level extent. The extent stays 0 by 0
// when the font cannot be created.
SIZE ZeroAngleFontSize(HDC dc, const UiInfo* ui, const LOGFONTW& font) {
  LOGFONTW level = font;
  level.lfEscapement = 0;
  level.lfOrientation = 0;
  SIZE extent{0, 0};
  HFONT measured = CreateFontIndirectW(&level);
  if (measured == nullptr) return extent;
  HGDIOBJ previous = SelectObject(dc, measured);
  GetTextExtentPoint32W(dc, ui->StampText, TextLength(ui->StampText, STAMP_TEXT_UNITS), &extent);
  // The font is taken out of the device context before it is deleted, as a selected font must not
  // be.
  SelectObject(dc, previous);
  DeleteObject(measured);
  return extent;
}

void Preview(HDC dc, const UiInfo* ui, const PreviewPage& page) {
  const bool on = ui->Stamp == 1;
  // Stock objects stand in for a pen or brush that UiInfo does not hold. Neither kind is deleted
  // here.
  HGDIOBJ pen = ui->hBlackPen != nullptr ? ui->hBlackPen : GetStockObject(BLACK_PEN);
  HGDIOBJ paper = on ? (ui->hWhiteBrush != nullptr ? ui->hWhiteBrush : GetStockObject(WHITE_BRUSH))
                     : (ui->hGreyBrush != nullptr ? ui->hGreyBrush : GetStockObject(GRAY_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, paper);
  const RECT& r = page.rect;
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  if (on && page.pages > 1) {
    const LONG middleX = r.left + (r.right - r.left) / 2;
    const LONG middleY = r.top + (r.bottom - r.top) / 2;
    // Pages side by side in portrait, one above the other in landscape; four in both ways.
    if (page.pages == 4 || !page.landscape) {
      MoveToEx(dc, middleX, r.top, nullptr);
      LineTo(dc, middleX, r.bottom);
    }
    if (page.pages == 4 || page.landscape) {
      MoveToEx(dc, r.left, middleY, nullptr);
      LineTo(dc, r.right, middleY);
    }
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void DrawStamp(HDC dc, const UiInfo* ui, const StampPlacement& placement) {
  // This alignment makes each point the text's bottom centre, the reference SetStampPreviewPos
  // computes. Changing one without the other displaces the stamp.
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
  const int length = TextLength(ui->StampText, STAMP_TEXT_UNITS);
  for (int i = 0; i < placement.count; ++i) {
    // The clip is a copy shrunk by 2 pixels on each side, which keeps the text off the page's
    // border and dividing lines.
    RECT clip = placement.pages[i];
    InflateRect(&clip, -kClipInset, -kClipInset);
    ExtTextOutW(dc, placement.points[i].x, placement.points[i].y, ETO_CLIPPED, &clip, ui->StampText,
                static_cast<UINT>(length), nullptr);
  }
  SetTextAlign(dc, oldAlign);
}

// The order is fixed by what each step needs: the reduced page sets the font height, the font
// gives the text extent, and page and extent together give the placement.
void StampMain(HWND dialog, const DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->hDC == nullptr || (item->itemAction & ODA_DRAWENTIRE) == 0) return;
  const UiInfo* ui = DialogUiInfo(dialog);
  if (ui == nullptr) return;
  HDC dc = item->hDC;
  FillRect(dc, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
  const PreviewPage page = PaperReduction(ui, GetBtnSize(item->rcItem));
  Preview(dc, ui, page);
  // With the stamp off, the grey sheet is the whole preview.
  if (ui->Stamp != 1) return;
  const LOGFONTW logical = WaterMarkFont(dc, ui, page);
  const SIZE text = ZeroAngleFontSize(dc, ui, logical);
  HFONT font = CreateFontIndirectW(&logical);
  if (font == nullptr) return;
  HGDIOBJ oldFont = SelectObject(dc, font);
  const COLORREF oldText = SetTextColor(dc, StampPreviewColor(ui->StampColor, ui->StampDensity));
  // In opaque background mode the box behind the text is painted in this colour, so it matches the
  // paper.
  const COLORREF oldBack = SetBkColor(dc, kPaperWhite);
  DrawStamp(dc, ui, SetStampPreviewPos(page, text, ui->StampAngle, ui->StampPosition));
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldFont);
  DeleteObject(font);
}
