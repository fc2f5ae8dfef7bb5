/*
 * Turns a surface description and a direction code into the traversal record of a transfer. The
 * record is zeroed before anything is read, so a null surface yields an all-zero record.
 */
#include <cstring>

#include "bit_blt.h"

namespace {

// Bytes a pixel, or for sub-byte pixels the shift from pixel index to byte index.
ULONG PixelSizeOf(const PixelFormat& f) {
  if (f.planes > 1) return 1;
  switch (f.bitsPerPixel) {
    // Here the value is a shift: pixel 19 of a 1-bpp row lies in byte 19 >> 3 = 2.
    case 1: return 3;
    case 4: return 1;
    case 8: return 1;
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}

}  // namespace

void InitDibInfo(const SurfaceStruct* surface, BYTE direction, DibInfo* out) {
  std::memset(out, 0, sizeof *out);
  if (surface == nullptr) return;
  const PixelFormat& f = *surface->format;
  out->Color = f.channels != 1 ? 1 : 0;
  out->SubByte = f.bitsPerPixel == 1 || f.bitsPerPixel == 4 ? 1 : 0;
  out->Width = surface->width;
  out->Height = surface->height;
  out->Base = surface->scan0;
  out->Current = surface->scan0;
  out->Rect = surface->rect;
  out->PixelSize = PixelSizeOf(f);
  LONG stride = static_cast<LONG>(surface->stride);
  out->Stride = (surface->bitmapFlags & kBitmapBottomUp) != 0 ? -stride : stride;
  // Bit 1 reverses x and bit 0 reverses y, so direction 3 steps -1 on both axes.
  out->XStep = (direction & 2) != 0 ? -1 : 1;
  out->YStep = (direction & 1) != 0 ? -1 : 1;
  bool packed = f.packed != 0 && f.bitsPerPixel >= 24;
  out->ChannelStep = packed || surface->kind == kKindCompact ? 1 : 0;
}
