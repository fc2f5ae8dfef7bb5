// Brush operands of a drawing call: a pattern brush realized into the engine's own images
// (a colour image for the colour band, a grey image for the grey band and a 1-bpp mask), or
// a solid colour as a 1 × 1 operand in the target's format.
#pragma once

#include "render_context.h"
#include "surface_struct.h"

// One image of a realization: its description, followed in the block by its bits. The block
// holds the colour, grey and mask images in this order, each header aligned for its fields.
struct BrushImageHeader {
  SurfaceStruct surface;
  PixelFormat format;
};

// FillBrushSurfaceStruct's choice of image.
inline constexpr ULONG kBrushImageColor = 5;
inline constexpr ULONG kBrushImageGray = 3;
inline constexpr ULONG kBrushImageMask = 1;

// The band code of the mask image.
inline constexpr BYTE kBandCodeBrushMask = 4;

// The solid-colour operand: a compact descriptor (kind 0) and its one pixel.
struct SolidColorRecord {
  SurfaceStruct surface;
  BYTE pixel[4];
};

// The brush operand of one drawing call: a copy of the realization's image record, or the
// solid-colour record (with its format), whose rectangle holds the brush origin.
struct BrushOperand {
  SurfaceStruct surface;
  PixelFormat format;  // the solid colour's; a realized image keeps its own in the block
  SolidColorRecord solid;
};

// Brush realization: the pattern in the engine's three images, in a block that the graphics
// engine keeps with the brush (pvRbrush).
BOOL VXRealizeBrush(RenderContext* context, PVOID block, const SurfaceStruct* pattern,
                    const SurfaceStruct* mask, ULONG iHatch);
// The brush's realization block for a pattern (BRUSHOBJ_pvAllocRbrush); null when the
// graphics engine gives none or the pattern is too large for one block.
PVOID AllocBrushMemory(BRUSHOBJ* pbo, const SurfaceStruct* pattern, ULONG iHatch);
// Lays the three image records out in the block: each one's header and the address of its
// bits.
void SetBrushPointer(PVOID block, const SurfaceStruct* pattern, BrushImageHeader** color,
                     BrushImageHeader** gray, BrushImageHeader** mask);
// Describes one image (kBrushImage...) of from's size (all three images have the pattern's
// size; a mask given with it is read to that size); keeps the record's scan 0 and format
// pointer as SetBrushPointer laid them out.
void FillBrushSurfaceStruct(RenderContext* context, const SurfaceStruct* from,
                            BrushImageHeader* out, ULONG image);

// The brush SurfaceStruct for a target: with no local format, brush is the realization and
// the result its colour image (colour target) or grey image (grey target); with one, brush
// is a SolidColorRecord filled with pbo's colour as FillSolidInfo fills it, in the target's
// format (the colour as it is for a 24-bit target, its grey for the grey band).
SurfaceStruct* SelectBrush(RenderContext* context, BRUSHOBJ* pbo, const SurfaceStruct* target,
                           void* brush, PixelFormat* localFormat);
// The 1 × 1 operand of a solid colour in the band's format: the colour's bytes as they are
// on the colour band; its grey by the surface flags on the grey band.
void FillSolidInfo(RenderContext* context, ULONG color, SolidColorRecord* out, PixelFormat* format);
// The mask image of the realization an image record belongs to; none for a solid colour.
const SurfaceStruct* QueryMaskBitmap(const SurfaceStruct* brush);
// Byte step a pixel and sub-pixel mask of a surface's depth (1: 0 and 7; 4: 0 and 1; 8, 16,
// 24, 32: 1, 2, 3, 4 and 0; any other depth writes neither), and the row direction (+1 top-down,
// -1 bottom-up).
void QueryMoveInfo(const SurfaceStruct* surface, ULONG* byteStep, ULONG* subPixelMask,
                   LONG* rowDirection);

// The brush operand of a drawing call on target: a realized brush (fetched from the graphics
// engine when the brush has none yet) with left = origin x and top = (origin y + band offset)
// modulo its height, or the solid colour. FALSE when a realized brush cannot be fetched.
BOOL QueryBrushOperand(RenderContext* context, BRUSHOBJ* pbo, const SurfaceStruct* target,
                       const POINTL* origin, BrushOperand* out);
