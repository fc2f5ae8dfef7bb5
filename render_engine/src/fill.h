// Paint: a clip region filled with a brush under a mix. One of four fill routines, chosen once
// per call, runs over each rectangle of the region: a solid colour whose operation ignores the
// destination (one row painted and copied), a solid colour, a pattern, or a pattern whose mask
// picks the foreground or background operation of the mix.
#pragma once

#include "bitblt_fast_paths.h"
#include "blt_info.h"
#include "render_context.h"
#include "surface_struct.h"

// The working record of one paint call.
struct FillInfo {
  ULONG formatFlag;  // 1: the colour band (three bytes a pixel); 0: the grey band
  ULONG rop4;        // low byte foreground, high byte background
  BYTE* destinationBase;
  ULONG destinationStep;  // channel step
  ULONG destinationPixelSize;
  LONG destinationStride;  // negative for a bottom-up target
  const BYTE* brushBase;
  ULONG brushStep;
  LONG brushWidth;
  LONG brushHeight;
  ULONG brushPixelSize;
  LONG brushStride;
  LONG brushLeft;  // the brush origin (its operand's rectangle)
  LONG brushTop;
  LONG phaseX;  // brush column and row of the current rectangle's top-left pixel
  LONG phaseY;
  const BYTE* maskBase;  // the brush's mask image, when it has one
  LONG maskStride;
  Rop2Routine foreground;  // where the mask bit is 1 (everywhere without a mask)
  Rop2Routine background;  // where it is 0
  XLATEOBJ* translation;
  // The row-wise transfer routine a fast fill runs, and what it needs (fast paths only).
  BitBltRoutine fastRows;
  const RowPlan* rows;
};

using FillRoutine = void (*)(const FillInfo* info, const RECTL* r);

void VXPaintSpecial(const FillInfo*, const RECTL*);
void VXPaintSolid(const FillInfo*, const RECTL*);
void VXPaintPattern(const FillInfo*, const RECTL*);
void VXPaintPatternMix(const FillInfo*, const RECTL*);

// Row-wise fast path of the fills, for targets of three or one packed bytes a pixel: each
// rectangle drawn by the transfer's row routines (the pattern laid out along the row, the
// binary operation as the pattern ROP3 it stands for, the mask blended), which write the
// bytes of the fill routine. None when the routine must draw it; otherwise info->fastRows and
// info->rows (plan) are set.
FillRoutine QueryFastFillFunction(FillInfo* info, FillRoutine routine, RowPlan* plan);
void FastPaintRows(const FillInfo*, const RECTL*);

// 0 VXPaintSpecial, 1 VXPaintSolid, 2 VXPaintPattern, 3 VXPaintPatternMix.
extern const FillRoutine fpSimpleFillTable[4];

// The paint of a region (the target's clip): 1, or 0 when it cannot be drawn.
ULONG VXPaint(RenderContext* context, const SurfaceStruct* target, const SurfaceStruct* brush,
              CLIPOBJ* region, ULONG rop4, ULONG mode);
// Fills the target's clip region: 1, or 0 (last error 0x40008) when a clip without
// rectangles of its own has bounds reaching outside the target.
ULONG SimpleRegionFill(RenderContext* context, const SurfaceStruct* target,
                       const SurfaceStruct* brush, ULONG rop4);

// Fills the working record; false when the ROP4's bytes are not binary raster operations.
bool InitSimpleFill(const SurfaceStruct* target, const SurfaceStruct* brush, ULONG rop4,
                    FillInfo* out);
FillRoutine QuerySimpleFillFunction(const FillInfo* info);
// clip ∩ the target's rectangle: false when nothing is left.
bool CorrectFillRegion(const SurfaceStruct* target, const RECTL* clip, RECTL* out);
// The brush phase of a rectangle: (origin + rectangle's top-left) modulo the brush's size.
void CorrectBrushPoint(const RECTL* r, FillInfo* info);
// The one rectangle of a clip that gives none of its own: its bounds, when they lie within
// the target's rectangle.
bool RebuildClipingRegion(const SurfaceStruct* target, RECTL* out);
