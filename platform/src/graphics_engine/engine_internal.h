// What the parts of the graphics engine ask of each other: devices and their drivers, and
// the surfaces behind the SURFOBJs the engine hands out.
#pragma once

#include <cstddef>

#include "platform/winddi.h"

namespace engine {

// Devices (device.cpp).
bool IsDevice(HDEV device);
DHPDEV PdevOfDevice(HDEV device);
PFN DriverFunction(HDEV device, ULONG index);
// The style steps of cosmetic lines on the device (GDIINFO xStyleStep, yStyleStep,
// denStyleStep); 1, 1, 1 for no device.
void StyleStepsOfDevice(HDEV device, LONG* x, LONG* y, LONG* den);

// Bits a pixel of a bitmap format (RLE formats: of the decoded pixels); 0 when unknown.
ULONG BitsPerPixelOfFormat(ULONG format);
inline bool IsRleFormat(ULONG format) { return format == BMF_4RLE || format == BMF_8RLE; }

// The pixels of a bitmap surface of the engine.
struct BitmapView {
  BYTE* scan0 = nullptr;
  ptrdiff_t delta = 0;  // bytes from one scan line to the next
  LONG width = 0;
  LONG height = 0;
  ULONG format = 0;
  ULONG bpp = 0;
  const BYTE* bits = nullptr;  // compressed bits of an RLE bitmap
  size_t bitsSize = 0;

  BYTE* Row(LONG y) const { return scan0 + static_cast<ptrdiff_t>(y) * delta; }
};

// Fills view for a SURFOBJ of a live bitmap surface of the engine (one with bits); false
// for anything else (device surfaces, objects the engine did not make, deleted surfaces).
bool BitmapOf(const SURFOBJ* pso, BitmapView* view);

// The SURFOBJ of a live surface, without taking a lock; null for an unknown handle.
SURFOBJ* SurfaceObjectOf(HSURF hsurf);

}  // namespace engine
