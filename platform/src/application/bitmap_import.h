// Application bitmaps as engine bitmaps: checked, copied into a bitmap of the engine with
// the same layout in memory (or, when the application shares them, taken as they lie), and
// given the palette their pixels need.
#pragma once

#include <memory>
#include <string>

#include "platform/drawing_api.h"

namespace platform::application {

class EngineBitmap {
 public:
  // Null, with the reason, for a bitmap that is not well formed: a size beyond 65535 pixels a
  // side, an unknown depth, a palette of more colours than the depth indexes (or none for 4
  // and 8 bits), masks that are not three separate runs of bits, a stride that does not hold
  // a row, or fewer bytes than the rows need. A 1-bit bitmap without palette is black (0) and
  // white (1).
  static std::unique_ptr<EngineBitmap> Import(const DeviceIndependentBitmap& dib,
                                              std::string* error);
  ~EngineBitmap();
  EngineBitmap(const EngineBitmap&) = delete;
  EngineBitmap& operator=(const EngineBitmap&) = delete;

  SURFOBJ* surface() const { return surface_; }
  HPALETTE palette() const { return palette_; }
  LONG width() const { return surface_->sizlBitmap.cx; }
  LONG height() const { return surface_->sizlBitmap.cy; }

 private:
  EngineBitmap() = default;
  HBITMAP bitmap_ = nullptr;
  SURFOBJ* surface_ = nullptr;
  HPALETTE palette_ = nullptr;
  std::shared_ptr<const void> owner_;  // of shared pixels, held as long as the bitmap
};

// The layout and palette of a bitmap made row by row (BitmapRows), checked as Import checks a
// bitmap (but for its bits), and engine bitmaps over runs of its rows in the caller's memory.
class RowsFormat {
 public:
  static std::unique_ptr<RowsFormat> Check(const DeviceIndependentBitmap& format,
                                           std::string* error);
  ~RowsFormat();
  RowsFormat(const RowsFormat&) = delete;
  RowsFormat& operator=(const RowsFormat&) = delete;

  HPALETTE palette() const { return palette_; }
  LONG width() const { return width_; }
  LONG height() const { return height_; }
  // A locked engine bitmap over `rows` rows at `bits` (the format's stride apart), which the
  // engine only reads; null when it cannot be made. ReleaseRows deletes it.
  SURFOBJ* LockRows(const BYTE* bits, LONG rows) const;
  static void ReleaseRows(SURFOBJ* surface);

 private:
  RowsFormat() = default;
  ULONG format_ = 0;
  LONG width_ = 0;
  LONG height_ = 0;
  LONG stride_ = 0;
  HPALETTE palette_ = nullptr;
};

}  // namespace platform::application
