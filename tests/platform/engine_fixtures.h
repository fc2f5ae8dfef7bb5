// Small fixtures for tests of the graphics engine and of what draws through it: locked
// bitmaps with pixel access of their own, and an engine device behind a printer of a
// temporary home.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_objects.h"
#include "platform/winddi.h"
#include "temp_home.h"

namespace qdtest {

// A locked engine bitmap, deleted with the object.
class Bitmap {
 public:
  Bitmap(LONG width, LONG height, ULONG format, bool topDown = true, LONG stride = 0);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  SURFOBJ* so() const { return so_; }
  HSURF hsurf() const { return reinterpret_cast<HSURF>(handle_); }
  LONG width() const { return so_->sizlBitmap.cx; }
  LONG height() const { return so_->sizlBitmap.cy; }
  ULONG bpp() const;
  ULONG Get(LONG x, LONG y) const;
  void Set(LONG x, LONG y, ULONG value);
  // Every pixel from a pseudo-random sequence of the seed.
  void Randomize(unsigned seed);
  std::vector<ULONG> Pixels() const;

 private:
  HBITMAP handle_;
  SURFOBJ* so_;
};

// Reads a pixel of any scan line by bits a pixel (test's own accessor, not the engine's).
ULONG ReadTestPixel(const BYTE* row, LONG x, ULONG bpp);
void WriteTestPixel(BYTE* row, LONG x, ULONG bpp, ULONG value);

// The result of ternary raster operation rop for the bits of d, s and p, bit by bit.
ULONG TruthTableRop(BYTE rop, ULONG d, ULONG s, ULONG p);

// A printer in a temporary home and the engine device for it.
class EngineDevice {
 public:
  EngineDevice();
  ~EngineDevice();
  EngineDevice(const EngineDevice&) = delete;
  EngineDevice& operator=(const EngineDevice&) = delete;

  HDEV hdev() const { return device_; }

 private:
  TempHome home_;
  HANDLE printer_ = nullptr;
  HDEV device_ = nullptr;
};

// A clip object of the engine with a region, deleted with the object.
class Clip {
 public:
  explicit Clip(const std::vector<RECTL>& rects);
  ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;
  CLIPOBJ* get() const { return pco_; }

 private:
  CLIPOBJ* pco_;
};

}  // namespace qdtest
