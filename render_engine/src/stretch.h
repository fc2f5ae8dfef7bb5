// Stretching: a source rectangle copied into a destination rectangle of another size,
// separably, with an integer error-accumulating walk on each axis. A vertical routine walks
// the destination rows and runs a horizontal routine for each row it needs. Enlarging
// replicates pixels and rows; shrinking picks the first pixel of each run (COLORONCOLOR) or
// folds the run with AND, OR or averaging. The routines are chosen once per call.
#pragma once

#include <cstdint>

#include "bitblt_fast_paths.h"
#include "blt_info.h"
#include "render_context.h"
#include "surface_struct.h"

// One operand of a stretch (destination, source or mask).
struct BitOperation {
  LONG left;  // the operand's rectangle, right and bottom exclusive
  LONG top;
  LONG right;
  LONG bottom;
  LONG width;  // right - left, bottom - top
  LONG height;
  ULONG stride;       // absolute bytes from one scan line to the next
  BYTE pixelSize;     // bytes a pixel, or for sub-byte pixels the index shift (3: 1 bpp, 1: 4 bpp)
  ULONG subByte;      // 1 for 1- and 4-bpp operands
  SHORT orientation;  // +1 top-down, -1 bottom-up, 0 absent or not drawable
  BYTE* base;         // start of the current row
  BYTE* current;      // current pixel
  ULONG channelStep;  // bytes between a pixel's colour bytes (1 when packed, else 0)
  BYTE* scan0;        // scan line 0 of the surface
  LONG surfaceWidth;  // of the whole surface: the routines never reach outside it
  LONG surfaceHeight;
};

// Axis types of StretchAxis: the stretch modes when shrinking, else enlarging or equal.
inline constexpr ULONG kStretchBlackOnWhite = BLACKONWHITE;  // 1: fold with AND
inline constexpr ULONG kStretchWhiteOnBlack = WHITEONBLACK;  // 2: fold with OR
inline constexpr ULONG kStretchColorOnColor = COLORONCOLOR;  // 3: first pixel of each run
inline constexpr ULONG kStretchHalftone = HALFTONE;          // 4: fold by averaging
inline constexpr ULONG kStretchEnlarge = 5;
inline constexpr ULONG kStretchEqual = 6;

// The lengths the 16-bit walk takes on one axis, and the row step's limit.
inline constexpr int64_t kMaxStretchLength = 65535;
inline constexpr int64_t kMaxStretchStride = 32767;

// The walk along one axis. The larger length is cut into `small` runs of `quotient` or
// `quotient` + 1 pixels, one run per pixel of the smaller length.
struct StretchAxis {
  USHORT small;              // the smaller of the destination and source lengths
  USHORT quotient;           // larger / small
  USHORT remainder;          // larger mod small
  USHORT error;              // the accumulated remainder
  LONG lead;                 // pixels of the first run before the first visible one (enlarging)
  ULONG type;                // kStretch...
  ConvertRoutine converter;  // source pixel to destination format (horizontal axis)
  Rop2Routine combine;       // folds a further pixel into the accumulated one (types 1, 2, 4)
  Rop2Routine write;         // stores the accumulated pixel into the destination
  XLATEOBJ* translation;     // the source's
  // A row-wise routine standing in for the horizontal routine of the walk kind (fast paths
  // only; none otherwise), and what it needs.
  void (*fastRow)(const RECTL* clip, const BitOperation* d, const BitOperation* s, StretchAxis* x);
  const RowPlan* rows;
};

// Horizontal routines: one destination row (d->base, s->base and m->base are the current
// rows), limited by the clip rectangle.
using NoMaskStretchX = void (*)(const RECTL* clip, const BitOperation* d, const BitOperation* s,
                                StretchAxis* x);
using MaskStretchX = void (*)(const RECTL* clip, const BitOperation* d, const BitOperation* s,
                              const BitOperation* m, StretchAxis* x);
// Vertical routines: the rows of one clip rectangle.
using NoMaskStretchY = void (*)(const RECTL* clip, BitOperation* d, BitOperation* s, StretchAxis* x,
                                StretchAxis* y);
using MaskStretchY = void (*)(const RECTL* clip, BitOperation* d, BitOperation* s, BitOperation* m,
                              StretchAxis* x, StretchAxis* y);

// Indexed by walk kind (0 Stretch, 1 Copy, 2 Delete, 3 Mix), plus 4 for a sub-byte source.
extern const NoMaskStretchX pfnNoMaskStretchX[8];
extern const MaskStretchX pfnMaskStretchX[8];
extern const NoMaskStretchY pfnNoMaskStretchY[8];
extern const MaskStretchY pfnMaskStretchY[8];

void StretchPixel(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);
void CopyPixel(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);
void DeletePixel(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);
void MixPixel(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);
void StretchPixelBit(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);
void CopyPixelBit(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);
void DeletePixelBit(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);
void MixPixelBit(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);
void StretchMaskPixel(const RECTL*, const BitOperation*, const BitOperation*, const BitOperation*,
                      StretchAxis*);
void CopyMaskPixel(const RECTL*, const BitOperation*, const BitOperation*, const BitOperation*,
                   StretchAxis*);
void DeleteMaskPixel(const RECTL*, const BitOperation*, const BitOperation*, const BitOperation*,
                     StretchAxis*);
void MixMaskPixel(const RECTL*, const BitOperation*, const BitOperation*, const BitOperation*,
                  StretchAxis*);
void StretchMaskPixelBit(const RECTL*, const BitOperation*, const BitOperation*,
                         const BitOperation*, StretchAxis*);
void CopyMaskPixelBit(const RECTL*, const BitOperation*, const BitOperation*, const BitOperation*,
                      StretchAxis*);
void DeleteMaskPixelBit(const RECTL*, const BitOperation*, const BitOperation*, const BitOperation*,
                        StretchAxis*);
void MixMaskPixelBit(const RECTL*, const BitOperation*, const BitOperation*, const BitOperation*,
                     StretchAxis*);

void StretchRaster(const RECTL*, BitOperation*, BitOperation*, StretchAxis*, StretchAxis*);
void CopyRaster(const RECTL*, BitOperation*, BitOperation*, StretchAxis*, StretchAxis*);
void DeleteRaster(const RECTL*, BitOperation*, BitOperation*, StretchAxis*, StretchAxis*);
void MixRaster(const RECTL*, BitOperation*, BitOperation*, StretchAxis*, StretchAxis*);
void StretchMaskRaster(const RECTL*, BitOperation*, BitOperation*, BitOperation*, StretchAxis*,
                       StretchAxis*);
void CopyMaskRaster(const RECTL*, BitOperation*, BitOperation*, BitOperation*, StretchAxis*,
                    StretchAxis*);
void DeleteMaskRaster(const RECTL*, BitOperation*, BitOperation*, BitOperation*, StretchAxis*,
                      StretchAxis*);
void MixMaskRaster(const RECTL*, BitOperation*, BitOperation*, BitOperation*, StretchAxis*,
                   StretchAxis*);

// Row-wise fast paths of the stretch, for unmasked walks into a destination of three or one
// packed bytes a pixel from a source that does not share its memory: each row's source
// pixels converted in one go, then laid out along the walk (enlarging, equal and
// COLORONCOLOR rows, on rows walked alike) or folded run by run (AND, OR, averaging, on rows
// walked any way). The bytes are those of the generic routines. Sets x->fastRow and x->rows
// (plan) when one applies.
void QueryFastStretchFunction(const BitOperation* d, const BitOperation* s, StretchAxis* x,
                              const StretchAxis* y, RowPlan* plan);
void FastStretchPixel(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);
void FastCopyPixel(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);
void FastDeletePixel(const RECTL*, const BitOperation*, const BitOperation*, StretchAxis*);

// Averaging folds: each byte becomes (accumulated + next) / 2, so later pixels weigh more.
void HalftoneColor24BPP(BYTE* accumulated, ULONG step, const BYTE* next, ULONG nextStep);
void HalftoneGray8BPP(BYTE* accumulated, ULONG step, const BYTE* next, ULONG nextStep);

// The fold of a shrinking type (1, 2, 4) for a colour or grey destination; none otherwise.
Rop2Routine QueryCombineFunction(ULONG type, ULONG color);

// Draws the stretch over the destination's clip region: 1 when drawn or nothing to draw, 0
// (last error 0x40000) when no routine serves the operands.
ULONG VXStretchBlt(RenderContext* context, const SurfaceStruct* destination,
                   const SurfaceStruct* source, const SurfaceStruct* mask, ULONG iMode,
                   BYTE direction);

// Describes an operand; returns its orientation (0 when it is absent or not drawable).
SHORT InitBitOperation(const SurfaceStruct* surface, BitOperation* out);

// Sets up both axes (lengths, type, routines): 1, or 0 when a direction other than 0 is asked,
// no converter serves the formats, an axis is longer than the walk takes, or a shrinking axis
// has an unknown stretch mode.
ULONG InitStretchMode(StretchAxis* x, StretchAxis* y, const BitOperation* destination,
                      const BitOperation* source, const SurfaceStruct* destinationSurface,
                      const SurfaceStruct* sourceSurface, ULONG iMode, BYTE direction);

// 1 when the rectangles can be drawn: each operand (the mask when it is present) at least
// 1 × 1, and after moving rectangles that start above or left of their surface, each one's
// start inside its surface. The rectangles themselves are left as they are: the routines
// clip by themselves.
ULONG ConfirmStretchPosition(const BitOperation* destination, const BitOperation* source,
                             const BitOperation* mask);

// The routine of an axis's walk kind, from the horizontal tables when vertical is 0, else
// the vertical ones; masked when mask is 1. Only the member of the kind asked is set; all
// are none for an axis type outside 1 .. 6.
struct StretchRoutine {
  NoMaskStretchX noMaskX = nullptr;
  MaskStretchX maskX = nullptr;
  NoMaskStretchY noMaskY = nullptr;
  MaskStretchY maskY = nullptr;
};
StretchRoutine QueryStretchFunction(const StretchAxis* axis, ULONG vertical, ULONG mask,
                                    ULONG subByte);

// offset × source length / destination length along the axis (widths when horizontal).
LONG StretchPosition(const StretchAxis* axis, const BitOperation* destination,
                     const BitOperation* source, LONG offset, ULONG horizontal);

// The source offset at which a walk that starts at destination offset a begins: the source
// pixel whose run holds destination pixel a.
LONG QueryStretchStart(const StretchAxis* axis, const BitOperation* destination,
                       const BitOperation* source, LONG a, ULONG horizontal);

// Sets the axis's lead and error for a walk that starts at destination offset a, source
// offset b, as if it had walked there from the rectangle's start.
void SetInitValueAndSum(const BitOperation* destination, const BitOperation* source,
                        StretchAxis* axis, LONG a, LONG b, ULONG horizontal);

// Copies the painted row's bytes (within the destination and clip rectangles) into the count
// rows that follow it.
void ImitateRaster(const RECTL* clip, const BitOperation* destination, LONG count, LONG row);

// 0, or 255 when a rectangle lies wholly above or left of its surface, or when the
// destination on the source's surface begins at the source's bottom edge.
BYTE SelectDirectionForStretch(const SurfaceStruct* destination, const SurfaceStruct* source);
