// A pattern realized into the engine's images: every pattern pixel converted once into the
// colour and the grey image, the mask copied row by row, so that drawing calls read brush
// pixels in the band's own format.
#include <algorithm>
#include <cstring>

#include "brush_layout.h"
#include "converters.h"

namespace {

// Copies the first bytes of each row of a 1-bpp mask (or, without one, of the pattern) into
// the mask image, as far as both rows reach.
void CopyMaskRows(const SurfaceStruct* from, const SurfaceStruct* mask) {
  // Row 0 is the top row. In a bottom-up source the rows below it lie at lower addresses, so with
  // a stride of 4 row 2 is read at scan0 - 8.
  LONG direction = (from->bitmapFlags & kBitmapBottomUp) != 0 ? -1 : 1;
  // The smaller stride bounds the copy, so it neither reads past a source row nor spills into the
  // next mask row. A mask 10 pixels wide needs 2 bytes, padded to a stride of 4.
  size_t bytes = std::min<size_t>(mask->stride, from->stride);
  LONG rows = std::min(mask->height, from->height);
  for (LONG r = 0; r < rows; ++r) {
    const BYTE* row = from->scan0 + static_cast<ptrdiff_t>(r) * direction * from->stride;
    std::memcpy(mask->scan0 + static_cast<size_t>(r) * mask->stride, row, bytes);
  }
}

}  // namespace

PVOID AllocBrushMemory(BRUSHOBJ* pbo, const SurfaceStruct* pattern, ULONG) {
  // Checked before the casts below, which would turn a negative size into a huge unsigned one.
  if (pattern->width <= 0 || pattern->height <= 0) return nullptr;
  uint64_t w = static_cast<uint64_t>(pattern->width);
  uint64_t h = static_cast<uint64_t>(pattern->height);
  // The sum is taken in 64 bits so that a large pattern cannot wrap to a small size. An 8 × 8
  // pattern takes three headers plus 192 colour, 64 grey and 32 mask bytes.
  uint64_t size = 3 * sizeof(BrushImageHeader) + BrushImageBytes(ColorImageStride(w), h) +
                  BrushImageBytes(GrayImageStride(w), h) + BrushImageBytes(MaskImageStride(w), h);
  // The allocation call takes a ULONG; a larger size would be cut off by the cast and give a block
  // too short for the images.
  if (size > 0xFFFFFFFFu) return nullptr;
  return BRUSHOBJ_pvAllocRbrush(pbo, static_cast<ULONG>(size));
}

// Works the strides out from the pattern's width, just as AllocBrushMemory does for the size, so
// the two must change together. The order is fixed too: each later header is found from the bits
// address that place has just stored for the image before it.
void SetBrushPointer(PVOID block, const SurfaceStruct* pattern, BrushImageHeader** color,
                     BrushImageHeader** gray, BrushImageHeader** mask) {
  uint64_t w = static_cast<uint64_t>(pattern->width);
  uint64_t h = static_cast<uint64_t>(pattern->height);
  auto place = [](BrushImageHeader* header) {
    // Both pointers lead into the block itself, so a copied surface record still depends on the
    // block staying where it is.
    header->surface.format = &header->format;
    header->surface.scan0 = reinterpret_cast<BYTE*>(header + 1);
    return header;
  };
  *color = place(static_cast<BrushImageHeader*>(block));
  *gray = place(NextBrushImage((*color)->surface.scan0, ColorImageStride(w), h));
  *mask = place(NextBrushImage((*gray)->surface.scan0, GrayImageStride(w), h));
}

void FillBrushSurfaceStruct(RenderContext* context, const SurfaceStruct* from,
                            BrushImageHeader* out, ULONG image) {
  ULONG flags = context->surfaceFlags;
  uint64_t w = static_cast<uint64_t>(from->width);
  PixelFormat& f = out->format;
  // Resets the fields that a case below does not set, so that nothing left in the block's memory
  // is taken for a format.
  f = PixelFormat{};
  f.planes = 1;
  switch (image) {
    case kBrushImageColor:
      f.bitsPerPixel = 24;
      f.channels = 3;
      f.packed = 1;
      f.bandCode = flags == VX_FLAG_RED_LOW ? kBandCodeColorRedLow : kBandCodeColor;
      out->surface.stride = static_cast<ULONG>(ColorImageStride(w));
      break;
    case kBrushImageGray:
      f.bitsPerPixel = 8;
      f.channels = 1;
      f.packed = 1;
      f.bandCode = flags == VX_FLAG_GRAY_INDICES ? kBandCodeGrayIndices : kBandCodeGray;
      out->surface.stride = static_cast<ULONG>(GrayImageStride(w));
      break;
    default:
      f.bitsPerPixel = 1;
      f.channels = 0;
      f.bandCode = kBandCodeBrushMask;
      out->surface.stride = static_cast<ULONG>(MaskImageStride(w));
      break;
  }
  SurfaceStruct& s = out->surface;
  s.surfaceType = STYPE_DEVBITMAP;
  s.kind = kKindDirect;
  // Matches VXRealizeBrush, which writes row r at scan0 + r * stride whatever the pattern's own
  // row order.
  s.bitmapFlags = BMF_TOPDOWN;
  s.width = from->width;
  s.height = from->height;
  s.rect = RECTL{0, 0, 0, 0};
  s.clipComplexity = DC_TRIVIAL;
  s.clip = nullptr;
}

BOOL VXRealizeBrush(RenderContext* context, PVOID block, const SurfaceStruct* pattern,
                    const SurfaceStruct* mask, ULONG) {
  if (block == nullptr) return FALSE;
  BrushImageHeader* color = nullptr;
  BrushImageHeader* gray = nullptr;
  BrushImageHeader* maskImage = nullptr;
  SetBrushPointer(block, pattern, &color, &gray, &maskImage);
  FillBrushSurfaceStruct(context, pattern, color, kBrushImageColor);
  FillBrushSurfaceStruct(context, pattern, gray, kBrushImageGray);
  FillBrushSurfaceStruct(context, pattern, maskImage, kBrushImageMask);

  // The choice reads the depth and band code of the destination, so the image records must be
  // described before this point.
  ConvertRoutine toColor = QueryConvertFunction(&color->surface, pattern, 1);
  ConvertRoutine toGray = QueryConvertFunction(&gray->surface, pattern, 1);
  ULONG byteStep = 0;
  ULONG subPixelMask = 0;
  LONG direction = 1;
  if (toColor == nullptr || toGray == nullptr) return FALSE;
  QueryMoveInfo(pattern, &byteStep, &subPixelMask, &direction);
  XLATEOBJ* xlate = pattern->format->xlate;
  for (LONG r = 0; r < pattern->height; ++r) {
    // Each row starts again from scan0, so padding or a half-used last byte of one row does not
    // shift the next.
    const BYTE* source = pattern->scan0 + static_cast<ptrdiff_t>(r) * direction * pattern->stride;
    BYTE* c = color->surface.scan0 + static_cast<size_t>(r) * color->surface.stride;
    BYTE* g = gray->surface.scan0 + static_cast<size_t>(r) * gray->surface.stride;
    for (LONG j = 0; j < pattern->width; ++j, c += 3, ++g) {
      toColor(c, source, xlate, static_cast<ULONG>(j));
      toGray(g, source, xlate, static_cast<ULONG>(j));
      if (subPixelMask == 0) {
        source += byteStep;
      } else if ((static_cast<ULONG>(j) & subPixelMask) == subPixelMask) {
        ++source;
      }
    }
  }
  CopyMaskRows(mask != nullptr ? mask : pattern, &maskImage->surface);
  return TRUE;
}
