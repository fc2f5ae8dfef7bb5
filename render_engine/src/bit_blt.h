// The bit-block transfer: operands described as traversal records, the clip rectangles walked
// and trimmed against every operand, and one transfer routine, chosen once per call, run over
// each rectangle.
#pragma once

#include "blt_info.h"
#include "render_context.h"
#include "surface_struct.h"

// (operation, destination, source, pattern, mask); absent operands are all-zero records.
using BitBltRoutine = void (*)(const BltInfo* info, const DibInfo* destination,
                               const DibInfo* source, const DibInfo* pattern, const DibInfo* mask);

// Traversal order of rows and pixels (SelectDirection), also the order of the clip
// rectangles: 0 rows down, pixels right; 1 rows up, pixels right; 2 rows down, pixels left;
// 3 rows up, pixels left. kDirectionNone: nothing to draw.
inline constexpr BYTE kDirectionNone = 255;

// Indexed by source class × 3 + brush class, plus 9 with a mask (classes in
// QueryBitBltFunction).
inline constexpr size_t kBitBltRoutines = 18;
extern const BitBltRoutine pfnBitBltTable[kBitBltRoutines];

void VXDestBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXSolidBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXPatternBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXSrcBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXSrcSolidBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXSrcPatternBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*,
                     const DibInfo*);
void VXSrcBlt2(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXSrcSolidBlt2(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXSrcPatternBlt2(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*,
                      const DibInfo*);
void VXMaskDestBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXMaskSolidBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXMaskPatternBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*,
                      const DibInfo*);
void VXMaskSrcBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXMaskSrcSolidBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*,
                       const DibInfo*);
void VXMaskSrcPatternBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*,
                         const DibInfo*);
void VXMaskSrcBlt2(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
void VXMaskSrcSolidBlt2(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*,
                        const DibInfo*);
void VXMaskSrcPatternBlt2(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*,
                          const DibInfo*);
// A solid pattern copy without a mask: the first row pixel by pixel, then copied to the rest.
void VXSpecialBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);

// Draws the transfer over the destination's clip region: 1 when drawn or nothing to draw, 0
// when a source the ROP4 needs has no converter to the destination's format.
ULONG VXBitBlt(RenderContext* context, const SurfaceStruct* destination,
               const SurfaceStruct* source, const SurfaceStruct* brush, const SurfaceStruct* mask,
               ULONG rop4, BYTE direction);

// The transfer routine for the operands the ROP4 needs; none when one of them is missing.
BitBltRoutine QueryBitBltFunction(const DibInfo* destination, const DibInfo* source,
                                  const DibInfo* pattern, const DibInfo* mask, ULONG rop4);

// The traversal order for a copy from source to destination (0 for different surfaces), or
// kDirectionNone when a rectangle lies wholly above or left of its surface.
BYTE SelectDirection(const SurfaceStruct* destination, const SurfaceStruct* source);

// The traversal record of an operand (all zero when it is absent).
void InitDibInfo(const SurfaceStruct* surface, BYTE direction, DibInfo* out);

// Trims one clip rectangle against every operand and sets the starting addresses and
// pattern and mask phases: 1 when something is left to draw.
ULONG CorrectFillRectangle(BltInfo* info, DibInfo* destination, DibInfo* source, DibInfo* pattern,
                           DibInfo* mask, const RECTL* clip);

// Clamps rectangle to the operand's surface: 1 when it is not empty.
ULONG CheckRectangle(const DibInfo* operand, RECTL* rectangle);
