/*
 * Applies the adjustments in the set's Color to a sample picture, building a fresh lattice on each
 * call. True-colour pixels go from the file image to the work buffer, while a colour table is
 * changed in place there, so the caller must copy the file image first. MakeDIBPalette then turns
 * the corrected table into a palette.
 */
#include "colour_preview/sample_correction.h"

#include <array>
#include <cstring>
#include <vector>

#include "colour_preview/sample_bitmap_check.h"
#include "colour_preview/sample_files.h"

namespace {

constexpr int kMostPaletteEntries = 256;

}  // namespace

// The values are matched by position, so their order must follow the members of
// PreviewAdjustments; two swapped SHORT values would still compile.
PreviewAdjustments PreviewAdjustmentsOf(const ColorSetting& s) {
  return {s.BaseColor, s.Red, s.Green, s.Blue, s.Lightness, s.Contrast, s.Satruration};
}

void ColorCorrect24Bpp(SampleSet* set, int slot, const BITMAPINFOHEADER* info) {
  const SampleBitmap* bitmap = SampleSlot(set, slot);
  if (bitmap == nullptr || set->WorkBuffer == nullptr || info == nullptr ||
      info->biBitCount != 24) {
    return;
  }
  std::array<BYTE, PREVIEW_LATTICE_SIZE> lattice;
  const PreviewAdjustments adjustments = PreviewAdjustmentsOf(set->Color);
  MakeLut(&adjustments, lattice.data());
  // Rows of 5 pixels take 16 bytes, of which 15 are colour; the padding byte is not written. Rows
  // keep their order, so the sign of biHeight matters only for the count.
  const DWORD stride = SampleRowBytes(info->biWidth, 24);
  const LONG rows = info->biHeight < 0 ? -info->biHeight : info->biHeight;
  const BYTE* source = bitmap->Image + bitmap->bfOffBits;
  BYTE* target = set->WorkBuffer + bitmap->bfOffBits;
  for (LONG y = 0; y < rows; ++y) {
    const BYTE* in = source + static_cast<size_t>(y) * stride;
    BYTE* out = target + static_cast<size_t>(y) * stride;
    for (LONG x = 0; x < info->biWidth; ++x, in += 3, out += 3) {
      BYTE rgb[3];
      // Bitmap pixels are stored blue, green, red, hence the reversed indices on the way in and
      // out.
      MakeNewRGB(in[2], in[1], in[0], rgb, lattice.data());
      out[0] = rgb[2];
      out[1] = rgb[1];
      out[2] = rgb[0];
    }
  }
}

void ColorCorrectPalette(SampleSet* set, int slot) {
  const SampleBitmap* bitmap = SampleSlot(set, slot);
  if (bitmap == nullptr || set->WorkBuffer == nullptr || bitmap->ColorTableOffset == 0) return;
  std::array<BYTE, PREVIEW_LATTICE_SIZE> lattice;
  const PreviewAdjustments adjustments = PreviewAdjustmentsOf(set->Color);
  MakeLut(&adjustments, lattice.data());
  // The count comes from the space before the pixel rows, not from biClrUsed: offsets 54 and 1078
  // give 256 entries.
  const DWORD entries = (bitmap->bfOffBits - bitmap->ColorTableOffset) / 4;
  BYTE* entry = set->WorkBuffer + bitmap->ColorTableOffset;
  for (DWORD i = 0; i < entries; ++i, entry += 4) {
    BYTE rgb[3];
    MakeNewRGB(entry[2], entry[1], entry[0], rgb, lattice.data());
    entry[0] = rgb[2];
    entry[1] = rgb[1];
    entry[2] = rgb[0];
  }
}

int GetPaletteNum(const BITMAPINFOHEADER* info) {
  if (info->biClrUsed != 0) return static_cast<int>(info->biClrUsed);
  return info->biBitCount == 8 ? kMostPaletteEntries : 0;
}

HPALETTE MakeDIBPalette(const BITMAPINFO* info, int entries) {
  if (info == nullptr || entries < 1 || entries > kMostPaletteEntries) return nullptr;
  // LOGPALETTE already holds one entry, so only entries - 1 more are added.
  std::vector<BYTE> record(sizeof(LOGPALETTE) + (entries - 1) * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(entries);
  // The table is taken to follow the header directly and must hold 4 × entries bytes. The caller
  // owns the returned palette and has to delete it.
  const BYTE* table = reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize;
  for (int i = 0; i < entries; ++i) {
    RGBQUAD colour;
    std::memcpy(&colour, table + 4 * i, sizeof colour);
    palette->palPalEntry[i] = {colour.rgbRed, colour.rgbGreen, colour.rgbBlue, PC_NOCOLLAPSE};
  }
  return CreatePalette(palette);
}
