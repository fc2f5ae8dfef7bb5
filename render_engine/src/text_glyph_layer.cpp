// The glyphs of text: every set bit of a glyph image inside the render area writes a plain
// copy of the brush; clear bits leave the band as it is.
#include "operand_pixels.h"
#include "raster_ops.h"
#include "text_out.h"

namespace {

template <bool Pattern>
void DrawGlyphs(const SurfaceStruct* destination, const SurfaceStruct* brush, const TextInfo* text,
                const RECTL* area) {
  Rop2Routine copy = nullptr;
  // A null brush draws nothing; VXTextOut counts it as solid and relies on this return.
  if (brush == nullptr || !GetCopyPenFunc(&copy, destination->format->bitsPerPixel)) return;
  const ULONG bytes = OperandPixelBytes(destination);
  const ULONG step = OperandChannelStep(destination);
  const ULONG brushStep = OperandChannelStep(brush);
  STROBJ* string = text->string;
  // The enumeration has to be started before the first batch is asked for.
  BeginGlyphRender(string);
  ULONG more = 1;
  while (more != 0) {
    GLYPHPOS* positions = nullptr;
    ULONG count = 0;
    more = QueryGlyphPosition(string, &positions, &count);
    for (ULONG g = 0; g < count; ++g) {
      RECTL glyph;
      RECTL box;
      if (!QueryGlyphArea(&glyph, &positions[g]) || QueryBoundBox(&box, area, &glyph) == 0)
        continue;
      const GLYPHBITS* bits = positions[g].pgdf->pgb;
      // Glyph rows are padded to whole bytes only, so an image 12 pixels wide takes 2 bytes a row.
      const size_t rowBytes = (static_cast<size_t>(bits->sizlBitmap.cx) + 7) / 8;
      for (LONG y = box.top; y < box.bottom; ++y) {
        const BYTE* glyphRow = bits->aj + static_cast<size_t>(y - glyph.top) * rowBytes;
        BYTE* row = OperandRow(destination, y);
        for (LONG x = box.left; x < box.right; ++x) {
          const LONG column = x - glyph.left;
          const BYTE byte = glyphRow[column >> 3];
          // The box may start in the middle of a byte, so the skip depends on the column: at
          // column 2 it adds 5, and the loop's own increment reaches column 8. Passing the right
          // edge just ends the row.
          if (byte == 0) {
            // Eight clear bits: on to the next glyph byte.
            x += 7 - (column & 7);
            continue;
          }
          // The highest bit is the leftmost pixel: column 10 tests 0x20 in byte 1.
          if ((byte & (0x80 >> (column & 7))) != 0) {
            // The pattern is looked up by destination coordinates, not glyph ones, so it does not
            // restart with each glyph. A solid brush always reads its one pixel.
            const BYTE* pen = Pattern ? BrushPixel(brush, x, y) : brush->scan0;
            copy(row + static_cast<size_t>(x) * bytes, step, pen, brushStep);
          }
        }
      }
    }
  }
}

}  // namespace

void DrawSolidGlyph(const SurfaceStruct* destination, const SurfaceStruct* brush,
                    const TextInfo* text, ULONG, const RECTL* area) {
  DrawGlyphs<false>(destination, brush, text, area);
}

void DrawPatternGlyph(const SurfaceStruct* destination, const SurfaceStruct* brush,
                      const TextInfo* text, ULONG, const RECTL* area) {
  DrawGlyphs<true>(destination, brush, text, area);
}
