/*
 * Sets up the memory and layout of a Bitmap, either over storage allocated here or over a buffer
 * the caller supplies. PrepareBitmap chooses between them: it allocates, or only checks that a
 * supplied buffer already has the wanted size and format. Sizes are checked before a bitmap is
 * allocated or attached, and failures come back as false with the InputError filled in.
 */
#include "document_input/bitmap.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <string>

#include "document_input/page_placement.h"

namespace docinput {

namespace {

std::string SizeText(int32_t width, int32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

bool CheckSize(int32_t width, int32_t height, InputError* error) {
  if (width <= 0 || height <= 0 || width > kMaxAreaSide || height > kMaxAreaSide) {
    return Fail(error, "bitmap size " + SizeText(width, height) + " is out of range (1 to " +
                           std::to_string(kMaxAreaSide) + " pixels a side)");
  }
  return true;
}

// A page bitmap is hundreds of megabytes at 600 dpi, written once a page: in 2 MB pages the
// kernel maps it with a few hundred faults instead of tens of thousands (measured: a third
// of a text page's time went to faulting the fresh bitmap in).
void AdviseHugePages(uint8_t* memory, size_t bytes) {
  constexpr uintptr_t kHugePage = 2u << 20;
  // The range is rounded inwards to whole 2 MB pages, so memory outside the buffer is not advised.
  // A 5 MB buffer starting at 3 MB gives 4 MB to 8 MB; a 2 MB buffer starting there gives an empty
  // range and no call. The result is ignored because this is only a hint.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(memory) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + bytes) & ~(kHugePage - 1);
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

int BytesPerPixel(PixelFormat format) { return format == PixelFormat::kGray8 ? 1 : 3; }

const char* PixelFormatName(PixelFormat format) {
  switch (format) {
    case PixelFormat::kRgb24: return "24-bit RGB";
    case PixelFormat::kBgr24: return "24-bit BGR";
    case PixelFormat::kGray8: return "8-bit grey";
  }
  return "unknown";
}

ptrdiff_t AlignedStride(int32_t width, PixelFormat format) {
  // Rounds the row up to a multiple of 4 bytes: 5 RGB pixels take 15 bytes and get a stride of 16.
  return (static_cast<ptrdiff_t>(width) * BytesPerPixel(format) + 3) & ~ptrdiff_t{3};
}

bool AllocateBitmap(Bitmap* bitmap, int32_t width, int32_t height, PixelFormat format,
                    InputError* error) {
  if (!CheckSize(width, height, error)) return false;
  const ptrdiff_t stride = AlignedStride(width, format);
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
  // Storage is reused only when it is large enough and nobody else shares it, since another holder
  // may still be reading the pixels. Reused memory keeps its old contents and new memory is
  // uninitialised, so the caller must write every pixel it needs.
  if (!bitmap->storage || bitmap->capacity < bytes || bitmap->storage.use_count() > 1) {
    bitmap->storage.reset(new (std::nothrow) uint8_t[bytes]);
    if (!bitmap->storage) {
      bitmap->capacity = 0;
      bitmap->pixels = nullptr;
      return Fail(error, "out of memory for a " + SizeText(width, height) + " bitmap");
    }
    bitmap->capacity = bytes;
    AdviseHugePages(bitmap->storage.get(), bytes);
  }
  bitmap->width = width;
  bitmap->height = height;
  bitmap->stride = stride;
  bitmap->format = format;
  bitmap->pixels = bitmap->storage.get();
  return true;
}

bool AttachBitmap(Bitmap* bitmap, uint8_t* pixels, size_t bytes, int32_t width, int32_t height,
                  ptrdiff_t stride, PixelFormat format, InputError* error) {
  if (!CheckSize(width, height, error)) return false;
  if (!pixels) return Fail(error, "no memory given for the bitmap");
  // As the width is at least 1, this also rejects zero and negative strides, which the division
  // below relies on.
  if (stride < static_cast<ptrdiff_t>(width) * BytesPerPixel(format)) {
    return Fail(error, "bitmap stride " + std::to_string(stride) + " is shorter than a row of " +
                           std::to_string(width) + " pixels");
  }
  // Dividing avoids the overflow that stride times height could cause. With 1000 bytes and a
  // stride of 300, 3 rows fit and 4 are refused.
  if (bytes / static_cast<size_t>(stride) < static_cast<size_t>(height)) {
    return Fail(error, "bitmap buffer of " + std::to_string(bytes) + " bytes cannot hold " +
                           std::to_string(height) + " rows of " + std::to_string(stride) +
                           " bytes");
  }
  // Owned storage is let go only after all checks, so a refused call leaves the bitmap as it was.
  bitmap->storage.reset();
  bitmap->capacity = bytes;
  bitmap->width = width;
  bitmap->height = height;
  bitmap->stride = stride;
  bitmap->format = format;
  bitmap->pixels = pixels;
  return true;
}

bool PrepareBitmap(Bitmap* bitmap, int32_t width, int32_t height, PixelFormat format,
                   InputError* error) {
  if (bitmap->ownsPixels() || !bitmap->pixels) {
    return AllocateBitmap(bitmap, width, height, format, error);
  }
  // The stride is not compared: a supplied buffer keeps its own, so rows must be stepped by
  // bitmap->stride.
  if (bitmap->width != width || bitmap->height != height || bitmap->format != format) {
    return Fail(error, "the bitmap given is " + SizeText(bitmap->width, bitmap->height) + " " +
                           PixelFormatName(bitmap->format) + ", the render needs " +
                           SizeText(width, height) + " " + PixelFormatName(format));
  }
  return true;
}

}  // namespace docinput
