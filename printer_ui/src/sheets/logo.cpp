#include "sheets/logo.h"

#include "platform/wingdi.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

// Transparency by three transfers: the target takes bitmap XOR target, then AND the mask
// (white where the bitmap is white, black elsewhere), then XOR the bitmap again. Where the
// bitmap is white the two XORs cancel and the target stays; elsewhere the AND cleared the
// target and the bitmap lands as it is.
void DrawLogo(const UiInfo* ui, const DRAWITEMSTRUCT* item, WORD bitmapId) {
  if (ui == nullptr || item == nullptr || item->hDC == nullptr) return;
  HBITMAP bitmap = LoadBitmapW(ui->hResource, MAKEINTRESOURCEW(bitmapId));
  if (bitmap == nullptr) return;
  BITMAP size{};
  GetObjectW(bitmap, sizeof size, &size);
  HDC target = item->hDC;
  HDC picture = CreateCompatibleDC(target);
  HDC maskDc = CreateCompatibleDC(target);
  HBITMAP mask = CreateBitmap(size.bmWidth, size.bmHeight, 1, 1, nullptr);
  if (picture != nullptr && maskDc != nullptr && mask != nullptr) {
    HGDIOBJ oldPicture = SelectObject(picture, bitmap);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // A colour-to-monochrome copy gives 1 where a pixel has the source's background colour.
    const COLORREF pictureBackground = SetBkColor(picture, kWhite);
    BitBlt(maskDc, 0, 0, size.bmWidth, size.bmHeight, picture, 0, 0, SRCCOPY);
    // A monochrome-to-colour copy gives the background colour for 1, the text colour for 0.
    const COLORREF targetBackground = SetBkColor(target, kWhite);
    const COLORREF targetText = SetTextColor(target, kBlack);
    const int mode = SetStretchBltMode(target, COLORONCOLOR);
    const RECT& r = item->rcItem;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    StretchBlt(target, r.left, r.top, width, height, picture, 0, 0, size.bmWidth, size.bmHeight,
               SRCINVERT);
    StretchBlt(target, r.left, r.top, width, height, maskDc, 0, 0, size.bmWidth, size.bmHeight,
               SRCAND);
    StretchBlt(target, r.left, r.top, width, height, picture, 0, 0, size.bmWidth, size.bmHeight,
               SRCINVERT);
    SetStretchBltMode(target, mode);
    SetTextColor(target, targetText);
    SetBkColor(target, targetBackground);
    SetBkColor(picture, pictureBackground);
    SelectObject(maskDc, oldMask);
    SelectObject(picture, oldPicture);
  }
  if (mask != nullptr) DeleteObject(mask);
  if (maskDc != nullptr) DeleteDC(maskDc);
  if (picture != nullptr) DeleteDC(picture);
  DeleteObject(bitmap);
}
