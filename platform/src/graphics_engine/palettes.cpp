// Palettes: indexed colour lists, bit-field masks, and the two byte orders of 24-bit colour.
#include <bit>
#include <climits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "color_translation.h"

namespace {

// Guards the map and the handle counter. PaletteOf copies a palette out under it, so decoding and
// encoding need no lock.
std::mutex g_mutex;
std::unordered_map<HPALETTE, std::unique_ptr<engine::PaletteData>> g_palettes;
// Raised by 0x10 before each use, so the first handle is 0x7010. Deleted handles are not handed
// out again, so a stale one is simply not found.
uintptr_t g_nextHandle = 0x7000;

// Scales a field to 0..255 with rounding; the mask's bits are taken as one unbroken run. For mask
// 0x7C00 a field of 16 gives (16 * 255 + 15) / 31 = 132.
BYTE FieldToByte(ULONG value, ULONG mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int width = std::popcount(mask);
  uint64_t field = (value & mask) >> shift;
  uint64_t largest = (uint64_t{1} << width) - 1;
  return static_cast<BYTE>((field * 255 + largest / 2) / largest);
}

// The reverse scaling: 132 under mask 0x7C00 gives (132 * 31 + 127) / 255 = 16, shifted to 0x4000.
// The 64-bit arithmetic keeps wide masks from overflowing.
ULONG ByteToField(BYTE value, ULONG mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int width = std::popcount(mask);
  uint64_t largest = (uint64_t{1} << width) - 1;
  return static_cast<ULONG>(((value * largest + 127) / 255) << shift) & mask;
}

}  // namespace

namespace engine {

Rgb PaletteData::Decode(ULONG value) const {
  switch (mode) {
    case PAL_INDEXED: {
      // An index past the end of the list decodes as black.
      ULONG c = value < colors.size() ? colors[value] : 0;
      return {static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16)};
    }
    case PAL_BITFIELDS:
      return {FieldToByte(value, masks[0]), FieldToByte(value, masks[1]),
              FieldToByte(value, masks[2])};
    case PAL_BGR:
      return {static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8),
              static_cast<BYTE>(value)};
    default:
      return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
              static_cast<BYTE>(value >> 16)};
  }
}

ULONG PaletteData::Encode(Rgb c) const {
  switch (mode) {
    case PAL_INDEXED: {
      ULONG best = 0;
      long bestDistance = LONG_MAX;
      // An exact match ends the search early. Equal distances keep the lowest index, because only
      // a smaller distance replaces the best.
      for (ULONG i = 0; i < colors.size() && bestDistance != 0; ++i) {
        long dr = static_cast<long>(colors[i] & 0xFF) - c.r;
        long dg = static_cast<long>((colors[i] >> 8) & 0xFF) - c.g;
        long db = static_cast<long>((colors[i] >> 16) & 0xFF) - c.b;
        long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
          bestDistance = distance;
          best = i;
        }
      }
      return best;
    }
    case PAL_BITFIELDS:
      return ByteToField(c.r, masks[0]) | ByteToField(c.g, masks[1]) | ByteToField(c.b, masks[2]);
    case PAL_BGR: return (ULONG{c.r} << 16) | (ULONG{c.g} << 8) | c.b;
    default: return (ULONG{c.b} << 16) | (ULONG{c.g} << 8) | c.r;
  }
}

bool PaletteOf(HPALETTE hpal, PaletteData* data) {
  std::lock_guard lock(g_mutex);
  auto it = g_palettes.find(hpal);
  if (it == g_palettes.end()) return false;
  *data = *it->second;
  return true;
}

}  // namespace engine

HPALETTE EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed, FLONG flGreen,
                          FLONG flBlue) {
  auto palette = std::make_unique<engine::PaletteData>();
  palette->mode = iMode;
  switch (iMode) {
    case PAL_INDEXED:
      if (cColors == 0 || cColors > 65536 || pulColors == nullptr) return nullptr;
      palette->colors.assign(pulColors, pulColors + cColors);
      // Keeps just the three colour bytes, so the top byte of the caller's values is dropped.
      for (ULONG& c : palette->colors) c &= 0xFFFFFF;
      break;
    case PAL_BITFIELDS:
      if (flRed == 0 || flGreen == 0 || flBlue == 0) return nullptr;
      palette->masks[0] = flRed;
      palette->masks[1] = flGreen;
      palette->masks[2] = flBlue;
      break;
    case PAL_RGB:
    case PAL_BGR: break;
    default: return nullptr;
  }
  // The palette is checked and filled before the lock is taken; only the handle and the map entry
  // need it.
  std::lock_guard lock(g_mutex);
  g_nextHandle += 0x10;
  auto hpal = reinterpret_cast<HPALETTE>(g_nextHandle);
  g_palettes[hpal] = std::move(palette);
  return hpal;
}

BOOL EngDeletePalette(HPALETTE hpal) {
  // Declared before the lock so that it is destroyed after it: the palette's memory is freed once
  // the mutex is released.
  std::unique_ptr<engine::PaletteData> doomed;
  std::lock_guard lock(g_mutex);
  auto it = g_palettes.find(hpal);
  if (it == g_palettes.end()) return FALSE;
  doomed = std::move(it->second);
  g_palettes.erase(it);
  return TRUE;
}
