// Run-length compressed bitmaps (BMF_8RLE, BMF_4RLE). The data describes the bitmap from its
// bottom line up: a count byte and a value repeat the value (for 4 bpp, its two nibbles in
// turn); a zero byte escapes to end of line (0), end of bitmap (1), a move right and up (2,
// dx, dy) or an absolute run of n ≥ 3 pixels padded to an even byte count.
#include "blit.h"
#include "pixel_access.h"

namespace engine {

bool DecodeRle(const BitmapView& rle, std::vector<BYTE>* store, BitmapView* decoded) {
  ULONG bpp = rle.format == BMF_4RLE ? 4 : 8;
  size_t stride = (static_cast<size_t>(rle.width) * bpp + 7) / 8;
  store->assign(stride * static_cast<size_t>(rle.height), 0);
  *decoded = BitmapView{};
  decoded->scan0 = store->data();
  decoded->delta = static_cast<ptrdiff_t>(stride);
  decoded->width = rle.width;
  decoded->height = rle.height;
  decoded->format = bpp == 4 ? BMF_4BPP : BMF_8BPP;
  decoded->bpp = bpp;

  const BYTE* in = rle.bits;
  size_t size = rle.bitsSize;
  size_t at = 0;
  LONG x = 0;
  LONG line = 0;  // counted from the bottom
  auto put = [&](ULONG value) {
    if (x < rle.width && line < rle.height) {
      WritePixel(decoded->Row(rle.height - 1 - line), x, bpp, value);
    }
    ++x;
  };
  while (at + 2 <= size && line < rle.height) {
    BYTE count = in[at];
    BYTE value = in[at + 1];
    at += 2;
    if (count != 0) {
      for (int i = 0; i < count; ++i)
        put(bpp == 8 ? value : (i & 1) != 0 ? value & 0x0F : value >> 4);
      continue;
    }
    if (value == 0) {
      x = 0;
      ++line;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (at + 2 > size) return false;
      x += in[at];
      line += in[at + 1];
      at += 2;
    } else {
      size_t bytes = bpp == 8 ? value : (value + 1u) / 2;
      if (at + bytes > size) return false;
      for (int i = 0; i < value; ++i) {
        put(bpp == 8 ? in[at + i] : (i & 1) != 0 ? in[at + i / 2] & 0x0F : in[at + i / 2] >> 4);
      }
      at += bytes + (bytes & 1);
    }
  }
  return true;
}

}  // namespace engine
