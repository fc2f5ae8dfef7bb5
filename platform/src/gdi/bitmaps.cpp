// Bitmaps: device-dependent bitmaps (monochrome or 32-bit), DIB sections, and the
// conversions between bitmaps and DIB memory.
#include <algorithm>
#include <cstring>

#include "gdi_objects.h"
#include "platform/kernel32.h"

namespace platform::gdi {
namespace {

// Creates bitmaps over Surface pixel stores and copies pixels between them and DIB memory. The
// creating functions check their arguments, build a surface and pass it to RegisterBitmap, which
// ties it to a handle or, given a null surface, reports lack of memory. GetDIBits and SetDIBits
// lay a Surface view over the caller's memory and convert through colours, though GetDIBits copies
// raw values or whole rows where the formats agree. Scan lines count in the DIB's own order, so
// both turn them into rows by the sign of biHeight.
HBITMAP RegisterBitmap(std::shared_ptr<Surface> surface, bool dibSection) {
  if (surface == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->surface = std::move(surface);
  bitmap->dibSection = dibSection;
  return static_cast<HBITMAP>(Register(std::move(bitmap)));
}

// Yields a top-down surface of 1 or 32 bits. A failed creation is passed on as null, which
// RegisterBitmap reports, so callers need no check of their own.
std::shared_ptr<Surface> DeviceBitmap(int width, int height, bool mono) {
  auto surface = Surface::Create(width, height, mono ? 1 : 32, true);
  if (surface != nullptr && mono) {
    surface->monoDevice = true;
    surface->colors = MonochromeColors();
  }
  return surface;
}

// Is the context's format monochrome (a memory context holding a monochrome bitmap)?
bool MonochromeFormat(Dc* dc) {
  if (dc == nullptr || dc->dcKind != DcKind::Memory) return false;
  Surface* s = dc->Target();
  return s != nullptr && s->bpp == 1;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) || width < 0 ||
      height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // An empty size yields the shared stock bitmap instead of a new one, and without an error.
  if (width == 0 || height == 0) return static_cast<HBITMAP>(StockMonoBitmap());
  bool mono = bitsPerPixel == 1;
  auto surface = DeviceBitmap(width, height, mono);
  if (surface != nullptr && bits != nullptr) {
    // Rows of the caller's bits are padded to 16 bits.
    int rowBytes = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
    const auto* source = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
      // A 24-bit row 3 pixels wide holds 9 bytes and takes (72 + 15) / 16 * 2 = 10.
      const uint8_t* row = source + static_cast<ptrdiff_t>(y) * rowBytes;
      for (int x = 0; x < width; ++x) {
        uint32_t raw = 0;
        if (mono) {
          // The leftmost pixel is the high bit: pixel 10 is in byte 1, shifted down by 5.
          raw = (row[x >> 3] >> (7 - (x & 7))) & 1;
        } else if (bitsPerPixel == 24) {
          raw = static_cast<uint32_t>(row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16));
        } else {
          // The fourth byte is dropped, so 24-bit and 32-bit sources both store a zero top byte in
          // the 32-bit surface.
          raw = static_cast<uint32_t>(row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16));
        }
        surface->Set(x, y, raw);
      }
    }
  }
  return RegisterBitmap(std::move(surface), false);
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0) return static_cast<HBITMAP>(StockMonoBitmap());
  return RegisterBitmap(DeviceBitmap(width, height, MonochromeFormat(dc)), false);
}

HBITMAP CreateDIBSection(HDC handle, const BITMAPINFO* info, UINT usage, void** bits,
                         HANDLE section, DWORD) {
  // Cleared before the checks, so that a failed call leaves the caller with a null pointer instead
  // of a stale one.
  if (bits != nullptr) *bits = nullptr;
  // Memory backed by a file mapping is refused; the pixels come from the surface's own allocation.
  if (info == nullptr || section != nullptr || !ValidDibHeader(info->bmiHeader)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  std::vector<RGBQUAD> colors;
  if (!ColorTableOf(info, usage, FindDc(handle), &colors)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The surface takes a positive height, and the sign of biHeight travels separately as the row
  // order.
  auto surface = Surface::Create(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, h.biBitCount,
                                 h.biHeight < 0);
  if (surface == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  surface->colors = std::move(colors);
  // This must precede the registration, which moves the surface away.
  if (bits != nullptr) *bits = surface->bits;
  return RegisterBitmap(std::move(surface), true);
}

HBITMAP CreateDIBitmap(HDC handle, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (header == nullptr || header->biWidth <= 0 || header->biHeight == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Dc* dc = FindDc(handle);
  // A null handle is accepted and leads to a 32-bit bitmap; a handle that names no context is an
  // error.
  if (handle != nullptr && dc == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  HBITMAP bitmap =
      RegisterBitmap(DeviceBitmap(header->biWidth, height, MonochromeFormat(dc)), false);
  // Without CBM_INIT, or without both the bits and their description, the bitmap is returned with
  // its pixels as created.
  if (bitmap != nullptr && (init & CBM_INIT) && bits != nullptr && info != nullptr) {
    if (SetDIBits(handle, bitmap, 0, static_cast<UINT>(height), bits, info, usage) == 0) {
      // The caller will get no handle to free, so the half-made bitmap is deleted here.
      DeleteObject(bitmap);
      return nullptr;
    }
  }
  return bitmap;
}

int GetDIBits(HDC handle, HBITMAP bitmapHandle, UINT start, UINT lines, LPVOID bits,
              BITMAPINFO* info, UINT usage) {
  auto* bitmap = FindAs<Bitmap>(bitmapHandle, Kind::Bitmap);
  Dc* dc = FindDc(handle);
  if (bitmap == nullptr || dc == nullptr || info == nullptr ||
      info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const Surface& s = *bitmap->surface;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // A bit count of zero asks for a description: the header is filled in, and neither a colour
  // table nor pixels are written.
  if (h.biBitCount == 0) {
    // Describe the bitmap.
    h.biWidth = s.width;
    // Device bitmaps are stored top-down as well, yet report a positive height; the negative sign
    // is kept for top-down DIB sections.
    h.biHeight = s.topDown && bitmap->dibSection ? -s.height : s.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(s.bpp);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(Surface::StrideOf(s.width, s.bpp) * s.height);
    h.biClrUsed = 0;
    return 1;
  }
  // The check runs on a copy with compression and planes set, so what the caller left in those two
  // fields does not cause a refusal.
  BITMAPINFOHEADER request = h;
  request.biCompression = BI_RGB;
  request.biPlanes = 1;
  // Below 24 bits, a depth other than 1 passes only if the bitmap has that same depth and it is at
  // most 8: 8 from 8 passes, 8 from 32 does not.
  if (!ValidDibHeader(request) ||
      (h.biBitCount != 1 && h.biBitCount < 24 && !(s.bpp == h.biBitCount && s.bpp <= 8))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int outBpp = h.biBitCount;
  int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  int stride = Surface::StrideOf(h.biWidth, outBpp);
  h.biSizeImage = static_cast<DWORD>(stride * rows);
  // The colour table of the result.
  std::vector<RGBQUAD> table;
  if (outBpp <= 8) {
    table = outBpp == s.bpp ? s.colors : MonochromeColors();
    // The table is brought to its full length, missing entries being black, because the copy below
    // writes it whole. The caller's structure needs that room behind the header: 256 entries, or
    // 1024 bytes, at 8 bits.
    table.resize(size_t{1} << outBpp, RGBQUAD{0, 0, 0, 0});
    std::memcpy(reinterpret_cast<uint8_t*>(info) + h.biSize, table.data(), table.size() * 4);
    h.biClrUsed = 0;
  }
  // With no buffer the call ends here, after the header and colour table are filled in, and
  // returns how many lines could be had.
  if (bits == nullptr) return static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(s.height)));
  // This test guards the next line, where the unsigned subtraction would wrap for a start beyond
  // the height.
  if (start >= static_cast<UINT>(s.height)) return 0;
  UINT count = std::min<UINT>(lines, static_cast<UINT>(s.height) - start);
  count = std::min<UINT>(count, static_cast<UINT>(rows));
  Surface out = Surface::View(h, bits, table);
  bool topDown = h.biHeight < 0;
  // Equal depth and width also mean equal row lengths, so stride fits both sides of the copy.
  if (outBpp == s.bpp && h.biWidth == s.width) {
    // The same pixel format: whole rows at once.
    for (UINT i = 0; i < count; ++i) {
      int scan = static_cast<int>(start + i);
      int sourceRow = topDown ? scan : s.height - 1 - scan;
      // For a bottom-up result of 4 rows, the first line goes to view row 3, the bottom one, which
      // comes first in memory.
      int outRow = topDown ? static_cast<int>(i) : rows - 1 - static_cast<int>(i);
      std::memcpy(out.Row(outRow), s.Row(sourceRow), static_cast<size_t>(stride));
    }
    return static_cast<int>(count);
  }
  for (UINT i = 0; i < count; ++i) {
    // Scan lines count in the DIB's own order: from the top for a top-down DIB.
    int scan = static_cast<int>(start + i);
    int sourceRow = topDown ? scan : s.height - 1 - scan;
    uint8_t* row = bits != nullptr
                       ? static_cast<uint8_t*>(bits) + static_cast<ptrdiff_t>(i) * stride
                       : nullptr;
    // Clears the padding and the pixels to the right of a bitmap narrower than the DIB, which the
    // loop below does not reach.
    std::memset(row, 0, static_cast<size_t>(stride));
    for (int x = 0; x < h.biWidth && x < s.width; ++x) {
      uint32_t raw = s.Get(x, sourceRow);
      uint32_t value = 0;
      // Equal depths of 8 bits or less keep their palette indices, which fit because the bitmap's
      // own table was handed out above.
      if (outBpp == s.bpp && outBpp <= 8) {
        value = raw;
      } else if (outBpp == 1) {
        value = s.bpp == 1 ? raw : out.RawOf(s.ColorOf(raw));
      } else {
        value = out.RawOf(s.ColorOf(raw));
      }
      // Write into row i of the output as stored (the view maps rows by its own order).
      int outRow = topDown ? static_cast<int>(i) : rows - 1 - static_cast<int>(i);
      out.Set(x, outRow, value);
    }
  }
  return static_cast<int>(count);
}

int SetDIBits(HDC handle, HBITMAP bitmapHandle, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
  auto* bitmap = FindAs<Bitmap>(bitmapHandle, Kind::Bitmap);
  if (bitmap == nullptr || bits == nullptr || info == nullptr || !ValidDibHeader(info->bmiHeader)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<RGBQUAD> colors;
  if (!ColorTableOf(info, usage, FindDc(handle), &colors)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  Surface in = Surface::View(h, bits, colors);
  Surface& s = *bitmap->surface;
  bool topDown = h.biHeight < 0;
  UINT count = 0;
  for (UINT i = 0; i < lines; ++i) {
    int scan = static_cast<int>(start + i);
    // Stops at the end of the shorter of the two, so the result counts the lines really written;
    // CreateDIBitmap takes a count of 0 as failure.
    if (scan >= in.height || scan >= s.height) break;
    int inRow = topDown ? scan : in.height - 1 - scan;
    // When heights differ, bottom-up DIBs align at the bottom and top-down ones at the top: scan 0
    // of a 4-row bottom-up DIB goes from row 3 to row 9 of a 10-row bitmap.
    int targetRow = topDown ? scan : s.height - 1 - scan;
    for (int x = 0; x < in.width && x < s.width; ++x) {
      // Going through the colour lets the two depths and colour tables differ; a palette index
      // copied as it is could mean another colour in the target.
      s.Set(x, targetRow, s.RawOf(in.ColorOf(in.Get(x, inRow))));
    }
    ++count;
  }
  return static_cast<int>(count);
}
