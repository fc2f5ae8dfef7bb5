// The pixels of a rendered page: top-down rows `stride` bytes apart, in one of the
// formats the print path draws. Either the library owns the memory (kept and reused by
// later renders into the same bitmap when large enough and shared with no one) or the
// caller lends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "document_input/input_error.h"

namespace docinput {

enum class PixelFormat : uint8_t {
  kRgb24,  // red, green, blue bytes
  kBgr24,  // blue, green, red bytes: the byte order of 24-bit device-independent bitmaps
  kGray8,  // one byte, 0 black to 255 white
};

int BytesPerPixel(PixelFormat format);
const char* PixelFormatName(PixelFormat format);

// Rows of library-owned bitmaps are padded to a multiple of 4 bytes, as bitmaps handed to
// the drawing API must be.
ptrdiff_t AlignedStride(int32_t width, PixelFormat format);

struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  ptrdiff_t stride = 0;
  PixelFormat format = PixelFormat::kRgb24;
  uint8_t* pixels = nullptr;

  // Library-owned memory (empty when the caller lent the pixels); the print path shares it
  // with the drawing calls until the page is printed.
  std::shared_ptr<uint8_t[]> storage;
  size_t capacity = 0;

  bool ownsPixels() const { return storage != nullptr; }
  uint8_t* row(int32_t y) { return pixels + y * stride; }
  const uint8_t* row(int32_t y) const { return pixels + y * stride; }
};

// Makes `bitmap` width × height in library-owned memory with an aligned stride, reusing its
// own memory when that is large enough and not shared (a lent buffer is let go). Contents
// are undefined.
bool AllocateBitmap(Bitmap* bitmap, int32_t width, int32_t height, PixelFormat format,
                    InputError* error);

// Points `bitmap` at `bytes` bytes of caller memory. The stride must hold a row, and the
// buffer all rows; the caller keeps the memory alive while the bitmap is used.
bool AttachBitmap(Bitmap* bitmap, uint8_t* pixels, size_t bytes, int32_t width, int32_t height,
                  ptrdiff_t stride, PixelFormat format, InputError* error);

// Makes `bitmap` ready for a render of width × height in `format`: a library-owned or
// empty bitmap is (re)allocated; a lent one must have exactly that size and format.
bool PrepareBitmap(Bitmap* bitmap, int32_t width, int32_t height, PixelFormat format,
                   InputError* error);

}  // namespace docinput
