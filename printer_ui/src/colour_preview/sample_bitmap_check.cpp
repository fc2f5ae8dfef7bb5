/*
 * Decides whether a file image can be drawn as a sample. The checks build on each other: the size
 * test comes before the headers are copied, and the offset and side limits come before the
 * arithmetic that uses them.
 */
#include "colour_preview/sample_bitmap_check.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr WORD kBitmapType = 0x4D42;  // "BM"
constexpr DWORD kMostColours = 256;

}  // namespace

// Five pixels of 24 bits are 120 bits, which round up to four 32-bit units, 16 bytes.
DWORD SampleRowBytes(LONG width, WORD bitsPerPixel) {
  return (static_cast<DWORD>(width) * bitsPerPixel + 31) / 32 * 4;
}

BOOL CheckSampleBitmap(const BYTE* image, DWORD size) {
  if (image == nullptr || size < SAMPLE_COLOR_TABLE_OFFSET) return 0;
  BITMAPFILEHEADER file;
  BITMAPINFOHEADER info;
  std::memcpy(&file, image, sizeof file);
  std::memcpy(&info, image + BITMAP_FILE_HEADER_SIZE, sizeof info);
  if (file.bfType != kBitmapType || file.bfSize != size) return 0;
  // These bounds keep both later subtractions, of the table offset and from size, from wrapping
  // below 0.
  if (file.bfOffBits < SAMPLE_COLOR_TABLE_OFFSET || file.bfOffBits > size) return 0;
  if (info.biSize != BITMAP_INFO_HEADER_SIZE || info.biPlanes != 1 ||
      info.biCompression != BI_RGB) {
    return 0;
  }
  if (info.biBitCount != 8 && info.biBitCount != 24) return 0;
  // A top-down picture has a negative height; the most negative one has no positive twin.
  const int64_t height = info.biHeight < 0 ? -int64_t{info.biHeight} : info.biHeight;
  if (info.biWidth <= 0 || info.biWidth > SAMPLE_MOST_PIXELS || height <= 0 ||
      height > SAMPLE_MOST_PIXELS) {
    return 0;
  }
  const DWORD tableEntries = (file.bfOffBits - SAMPLE_COLOR_TABLE_OFFSET) / 4;
  if (info.biBitCount == 8) {
    // A count of 0 means the full 256 colours, so such a file needs bfOffBits of at least 54 +
    // 1024 = 1078.
    const DWORD used = info.biClrUsed != 0 ? info.biClrUsed : kMostColours;
    if (used > kMostColours || used > tableEntries) return 0;
  }
  const uint64_t pixels =
      uint64_t{SampleRowBytes(info.biWidth, info.biBitCount)} * static_cast<uint64_t>(height);
  return pixels <= size - file.bfOffBits ? 1 : 0;
}
