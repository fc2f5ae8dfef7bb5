// Text output: a string of one-bit glyph images drawn into the band in three layers, each in
// a solid-colour and a pattern-brush form: the opaque rectangle with the opaque brush, the
// glyphs with the foreground brush, then the extra rectangles (underline and strike-out
// bars) with the foreground brush. Every layer writes plain copies of the brush; the mix's
// ROP4 is carried to the layers but not applied.
#pragma once

#include "render_context.h"
#include "surface_struct.h"

// The call's text.
struct TextInfo {
  USHORT glyphCount;  // low 16 bits of the string's cGlyphs
  STROBJ* string;
  FONTOBJ* font;  // carried, not read
  RECTL* opaque;  // the opaque rectangle, or none
  RECTL* extra;   // rectangles ended by one whose four coordinates are all 0, or none
};

// (destination, brush, text, ROP4, render area): one layer over one render area.
using TextLayer = void (*)(const SurfaceStruct* destination, const SurfaceStruct* brush,
                           const TextInfo* text, ULONG rop4, const RECTL* area);

void DrawSolidOpaque(const SurfaceStruct*, const SurfaceStruct*, const TextInfo*, ULONG,
                     const RECTL*);
void DrawPatternOpaque(const SurfaceStruct*, const SurfaceStruct*, const TextInfo*, ULONG,
                       const RECTL*);
void DrawSolidGlyph(const SurfaceStruct*, const SurfaceStruct*, const TextInfo*, ULONG,
                    const RECTL*);
void DrawPatternGlyph(const SurfaceStruct*, const SurfaceStruct*, const TextInfo*, ULONG,
                      const RECTL*);
void DrawSolidExtra(const SurfaceStruct*, const SurfaceStruct*, const TextInfo*, ULONG,
                    const RECTL*);
void DrawPatternExtra(const SurfaceStruct*, const SurfaceStruct*, const TextInfo*, ULONG,
                      const RECTL*);

// Draws the three layers in every clip rectangle of the destination; 1.
ULONG VXTextOut(RenderContext* context, const SurfaceStruct* destination,
                const SurfaceStruct* foreground, const SurfaceStruct* opaque, const TextInfo* text,
                ULONG rop4);

// The part of the destination a clip rectangle lets the text draw in (inside the opaque
// rectangle when there is one): 1 when it is not empty.
ULONG QueryRenderArea(const SurfaceStruct* destination, const TextInfo* text, const RECTL* clip,
                      RECTL* area);

// rectangle ∩ limit, in place.
void CorrectMinRect(RECTL* rectangle, const RECTL* limit);
// Negative coordinates raised to 0.
void CorrectZeroRect(RECTL* rectangle);

// Starts the glyph enumeration, unless the string carries all its positions.
void BeginGlyphRender(STROBJ* string);
// The next batch of glyph positions: 1 when more batches follow.
ULONG QueryGlyphPosition(STROBJ* string, GLYPHPOS** positions, ULONG* count);
// The rectangle a glyph covers (its position plus its image's origin, its image's size);
// false for a glyph without an image.
bool QueryGlyphArea(RECTL* out, const GLYPHPOS* glyph);
// area ∩ glyph: 0 when they do not meet.
ULONG QueryBoundBox(RECTL* out, const RECTL* area, const RECTL* glyph);
