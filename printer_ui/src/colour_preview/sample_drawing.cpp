/*
 * Draws one recoloured sample picture into an owner-drawn control. DrawSampleBmp chooses the slot
 * and stores the colours, device context and rectangle in the set, which the two drawing functions
 * and Stretch read from there, so it has to fill them first. Both functions prepare the picture in
 * the shared work buffer, overwriting what the previous drawing left.
 */
#include "colour_preview/sample_drawing.h"

#include <cstring>

#include "colour_preview/sample_bitmap_check.h"
#include "colour_preview/sample_correction.h"
#include "colour_preview/sample_files.h"
#include "platform/wingdi.h"

namespace {

// The information header of a file image, in place (file images keep it 4-byte aligned).
const BITMAPINFO* InfoOf(const BYTE* image) {
  return reinterpret_cast<const BITMAPINFO*>(image + BITMAP_FILE_HEADER_SIZE);
}

void Stretch(const SampleSet* set, const BYTE* bits, const BITMAPINFO* info, UINT usage) {
  const LONG* r = set->ItemRect;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // The source height must be positive, while the header keeps its sign to tell the row order. The
  // old stretch mode is put back, as the context belongs to the caller.
  const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const int mode = SetStretchBltMode(set->hDC, COLORONCOLOR);
  StretchDIBits(set->hDC, r[0], r[1], r[2] - r[0], r[3] - r[1], 0, 0, h.biWidth, height, bits, info,
                usage, SRCCOPY);
  SetStretchBltMode(set->hDC, mode);
}

}  // namespace

void DrawRGBColorBmp(SampleSet* set, int slot) {
  const SampleBitmap* bitmap = SampleSlot(set, slot);
  if (bitmap == nullptr || set->WorkBuffer == nullptr) return;
  const BITMAPINFO* info = InfoOf(bitmap->Image);
  // A 256-colour picture left in a set that went over to 24-bit pictures is not drawn.
  if (info->bmiHeader.biBitCount != 24) return;
  // Clearing gives the row padding a defined value. It also wipes the header area, so the
  // information header is taken from the file image, not from the work buffer.
  std::memset(set->WorkBuffer, 0, bitmap->bfSize);
  ColorCorrect24Bpp(set, slot, &info->bmiHeader);
  Stretch(set, set->WorkBuffer + bitmap->bfOffBits, info, DIB_RGB_COLORS);
}

void DrawColorPaletteBmp(SampleSet* set, int slot) {
  const SampleBitmap* bitmap = SampleSlot(set, slot);
  if (bitmap == nullptr || set->WorkBuffer == nullptr || bitmap->ColorTableOffset == 0) return;
  const BITMAPINFO* original = InfoOf(bitmap->Image);
  if (original->bmiHeader.biBitCount != 8) return;
  // A fresh copy is needed for every drawing, because the last one replaced the colour table with
  // palette indices.
  std::memcpy(set->WorkBuffer, bitmap->Image, bitmap->bfSize);
  ColorCorrectPalette(set, slot);
  auto* info = reinterpret_cast<BITMAPINFO*>(set->WorkBuffer + BITMAP_FILE_HEADER_SIZE);
  const int entries = GetPaletteNum(&info->bmiHeader);
  // The palette has to be made before the loop below overwrites the colours it is read from.
  HPALETTE palette = MakeDIBPalette(info, entries);
  if (palette == nullptr) return;
  // The colour table becomes the palette indices 0..n-1, two bytes each.
  BYTE* table = set->WorkBuffer + bitmap->ColorTableOffset;
  // DIB_PAL_COLORS expects 16-bit indices into the selected palette. For 256 entries they fill 512
  // of the table's 1024 bytes.
  for (int i = 0; i < entries; ++i) {
    const WORD index = static_cast<WORD>(i);
    std::memcpy(table + 2 * i, &index, sizeof index);
  }
  HPALETTE previous = SelectPalette(set->hDC, palette, FALSE);
  RealizePalette(set->hDC);
  Stretch(set, set->WorkBuffer + bitmap->bfOffBits, info, DIB_PAL_COLORS);
  // The palette must be out of the context before it is deleted.
  if (previous != nullptr) SelectPalette(set->hDC, previous, FALSE);
  DeleteObject(palette);
}

void DrawSampleBmp(UiInfo* ui, const DRAWITEMSTRUCT* item) {
  if (ui == nullptr || item == nullptr || item->hDC == nullptr ||
      (item->itemAction & ODA_DRAWENTIRE) == 0) {
    return;
  }
  SampleSet& set = ui->SampleSet;
  int slot = ui->WorkColor.Preview;
  if (item->CtlID == COLOR_BALANCE_CONTROL) {
    if (set.PaletteSamples == 1) return;
    slot = COLOR_BALANCE_SLOT;
  }
  // Copying WorkColor on every drawing is what makes a changed adjustment show at the next
  // repaint.
  set.Color = ui->WorkColor;
  set.hDC = item->hDC;
  set.ItemRect[0] = item->rcItem.left;
  set.ItemRect[1] = item->rcItem.top;
  set.ItemRect[2] = item->rcItem.right;
  set.ItemRect[3] = item->rcItem.bottom;
  // The set's own flag decides, not the display setting, since loading may have switched the set
  // to true colour.
  if (set.PaletteSamples == 1) {
    DrawColorPaletteBmp(&set, slot);
  } else {
    DrawRGBColorBmp(&set, slot);
  }
}
