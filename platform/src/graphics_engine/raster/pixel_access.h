// Reading and writing one pixel of a scan line, by bits a pixel. Sub-byte pixels are packed
// most significant bits first (pixel 0 of a 1-bpp byte is bit 0x80); wider pixels are
// little-endian.
#pragma once

#include "platform/types.h"

namespace engine {

inline ULONG ReadPixel(const BYTE* row, LONG x, ULONG bpp) {
  switch (bpp) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) != 0 ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8: return row[x];
    case 16: {
      const BYTE* p = row + 2 * static_cast<ptrdiff_t>(x);
      return p[0] | (ULONG{p[1]} << 8);
    }
    case 24: {
      const BYTE* p = row + 3 * static_cast<ptrdiff_t>(x);
      return p[0] | (ULONG{p[1]} << 8) | (ULONG{p[2]} << 16);
    }
    default: {
      const BYTE* p = row + 4 * static_cast<ptrdiff_t>(x);
      return p[0] | (ULONG{p[1]} << 8) | (ULONG{p[2]} << 16) | (ULONG{p[3]} << 24);
    }
  }
}

inline void WritePixel(BYTE* row, LONG x, ULONG bpp, ULONG value) {
  switch (bpp) {
    case 1: {
      BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<BYTE>((value & 1) != 0 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      return;
    }
    case 4: {
      BYTE& b = row[x >> 1];
      b = (x & 1) != 0 ? static_cast<BYTE>((b & 0xF0) | (value & 0x0F))
                       : static_cast<BYTE>((b & 0x0F) | ((value & 0x0F) << 4));
      return;
    }
    case 8: row[x] = static_cast<BYTE>(value); return;
    case 16: {
      BYTE* p = row + 2 * static_cast<ptrdiff_t>(x);
      p[0] = static_cast<BYTE>(value);
      p[1] = static_cast<BYTE>(value >> 8);
      return;
    }
    case 24: {
      BYTE* p = row + 3 * static_cast<ptrdiff_t>(x);
      p[0] = static_cast<BYTE>(value);
      p[1] = static_cast<BYTE>(value >> 8);
      p[2] = static_cast<BYTE>(value >> 16);
      return;
    }
    default: {
      BYTE* p = row + 4 * static_cast<ptrdiff_t>(x);
      p[0] = static_cast<BYTE>(value);
      p[1] = static_cast<BYTE>(value >> 8);
      p[2] = static_cast<BYTE>(value >> 16);
      p[3] = static_cast<BYTE>(value >> 24);
      return;
    }
  }
}

// Every bit of one pixel set.
inline ULONG PixelBits(ULONG bpp) { return bpp >= 32 ? 0xFFFFFFFFu : (1u << bpp) - 1; }

}  // namespace engine
