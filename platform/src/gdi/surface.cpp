/*
 * Allocates or wraps pixel memory and translates between coordinates, raw pixel values and colours
 * at each supported depth. Create returns a surface that owns its pixels, View one that borrows
 * them; after that both are used alike. Get and Set locate a row through Row, which hides the
 * storage order, and exchange raw values that ColorOf and RawOf turn into colours and back.
 * Neither Get nor Set checks its coordinates, so callers have to clip first.
 */
#include "surface.h"

#include <climits>
#include <cstring>

namespace platform::gdi {

std::vector<RGBQUAD> MonochromeColors() { return {{0, 0, 0, 0}, {255, 255, 255, 0}}; }

std::shared_ptr<Surface> Surface::Create(int width, int height, int bpp, bool topDown) {
  if (width <= 0 || height <= 0 || width > 0x8000 || height > 0x8000) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  auto surface = std::make_shared<Surface>();
  surface->width = width;
  surface->height = height;
  surface->bpp = bpp;
  surface->stride = StrideOf(width, bpp);
  surface->topDown = topDown;
  // The factors are widened before multiplying: at the largest size, 131072 bytes a row times
  // 32768 rows, the product no longer fits an int.
  size_t bytes = static_cast<size_t>(surface->stride) * static_cast<size_t>(height);
  surface->storage.assign(bytes, 0);
  surface->bits = surface->storage.data();
  return surface;
}

Surface Surface::View(const BITMAPINFOHEADER& header, const void* bits,
                      std::vector<RGBQUAD> colors) {
  Surface view;
  view.width = header.biWidth;
  view.height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  view.bpp = header.biBitCount;
  view.stride = StrideOf(view.width, view.bpp);
  view.topDown = header.biHeight < 0;
  // No pixels are copied, so the caller's memory must outlive the view. The const is cast away
  // only to fit the member; Set on a view writes into that memory.
  view.bits = static_cast<uint8_t*>(const_cast<void*>(bits));
  view.colors = std::move(colors);
  return view;
}

uint32_t Surface::Get(int x, int y) const {
  const uint8_t* row = Row(y);
  switch (bpp) {
    // The leftmost pixel is the highest bit: x = 10 is read from byte 1 after a shift by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0xF : row[x >> 1] >> 4;
    case 8: return row[x];
    case 16: return static_cast<uint32_t>(row[2 * x] | (row[2 * x + 1] << 8));
    case 24: {
      const uint8_t* p = row + 3 * x;
      return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    }
    default: {
      const uint8_t* p = row + 4 * x;
      return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    }
  }
}

void Surface::Set(int x, int y, uint32_t raw) {
  uint8_t* row = Row(y);
  switch (bpp) {
    case 1: {
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      if (raw & 1) {
        row[x >> 3] |= bit;
      } else {
        row[x >> 3] &= static_cast<uint8_t>(~bit);
      }
      break;
    }
    case 4: {
      uint8_t& b = row[x >> 1];
      b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (raw & 0xF))
                  : static_cast<uint8_t>((b & 0x0F) | ((raw & 0xF) << 4));
      break;
    }
    case 8: row[x] = static_cast<uint8_t>(raw); break;
    case 16:
      row[2 * x] = static_cast<uint8_t>(raw);
      row[2 * x + 1] = static_cast<uint8_t>(raw >> 8);
      break;
    case 24: {
      uint8_t* p = row + 3 * x;
      p[0] = static_cast<uint8_t>(raw);
      p[1] = static_cast<uint8_t>(raw >> 8);
      p[2] = static_cast<uint8_t>(raw >> 16);
      break;
    }
    default: {
      uint8_t* p = row + 4 * x;
      p[0] = static_cast<uint8_t>(raw);
      p[1] = static_cast<uint8_t>(raw >> 8);
      p[2] = static_cast<uint8_t>(raw >> 16);
      p[3] = 0;
      break;
    }
  }
}

COLORREF Surface::ColorOf(uint32_t raw) const {
  if (bpp <= 8) {
    if (raw < colors.size()) {
      const RGBQUAD& q = colors[raw];
      return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    return 0;
  }
  if (bpp == 16) {
    // Repeating the top bits in the low ones stretches 5 bits over the full range: 31 becomes 255
    // and 16 becomes 132.
    auto expand = [](uint32_t v) { return static_cast<BYTE>((v << 3) | (v >> 2)); };
    return RGB(expand((raw >> 10) & 31), expand((raw >> 5) & 31), expand(raw & 31));
  }
  return RGB(static_cast<BYTE>(raw >> 16), static_cast<BYTE>(raw >> 8), static_cast<BYTE>(raw));
}

uint32_t Surface::RawOf(COLORREF color) const {
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  if (bpp <= 8) {
    uint32_t best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < colors.size(); ++i) {
      int dr = r - colors[i].rgbRed, dg = g - colors[i].rgbGreen, db = b - colors[i].rgbBlue;
      int distance = dr * dr + dg * dg + db * db;
      // The strict comparison keeps the lowest index among equally near colours. With an empty
      // table the result stays 0.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = static_cast<uint32_t>(i);
      }
    }
    return best;
  }
  if (bpp == 16) {
    return static_cast<uint32_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  }
  return static_cast<uint32_t>((r << 16) | (g << 8) | b);
}

}  // namespace platform::gdi
