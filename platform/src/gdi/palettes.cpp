// Logical palettes: creation, selection into a context and realisation.
#include <algorithm>

#include "gdi_objects.h"
#include "platform/kernel32.h"

using namespace platform::gdi;

HPALETTE CreatePalette(const LOGPALETTE* record) {
  if (record == nullptr || record->palVersion != 0x300 || record->palNumEntries == 0 ||
      record->palNumEntries > 256) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto palette = std::make_unique<Palette>();
  palette->entries.assign(record->palPalEntry, record->palPalEntry + record->palNumEntries);
  return static_cast<HPALETTE>(Register(std::move(palette)));
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || FindAs<Palette>(palette, Kind::Palette) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ previous = dc->state.palette;
  dc->state.palette = palette;
  return static_cast<HPALETTE>(previous);
}

// The number of entries of the selected palette mapped to the device: all of them, since
// the platform's palette device keeps a free colour for every logical entry.
UINT RealizePalette(HDC handle) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return GDI_ERROR;
  auto* palette = FindAs<Palette>(dc->state.palette, Kind::Palette);
  if (palette == nullptr || palette->stock) return 0;
  return static_cast<UINT>(palette->entries.size());
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
  auto* palette = FindAs<Palette>(handle, Kind::Palette);
  if (palette == nullptr) return 0;
  UINT size = static_cast<UINT>(palette->entries.size());
  if (entries == nullptr) return size;
  if (start >= size) return 0;
  UINT n = std::min(count, size - start);
  std::copy_n(palette->entries.begin() + start, n, entries);
  return n;
}

COLORREF GetNearestColor(HDC handle, COLORREF color) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return CLR_INVALID;
  Surface* s = dc->Target();
  if (s == nullptr || s->bpp > 8) return color & 0xFFFFFF;
  return s->ColorOf(s->RawOf(color));
}
