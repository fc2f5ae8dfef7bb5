// How a drawing call's surfaces become the engine's operands: the device surface stands for
// the locked band, formats are checked, translations found and SurfaceStructs filled.
#pragma once

#include "render_context.h"
#include "surface_struct.h"

// A bitmap as it is; a device surface or device bitmap as the locked band; anything else
// (or none) as none.
SURFOBJ* QuerySurfobj(RenderContext* context, SURFOBJ* pso);

// True when none of the surfaces present is run-length compressed.
BOOL ConfirmBitmapFormat(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask);

// True when the engine's own raster code draws the operands of a call: a 24-bit target or
// the grey band (no other target has kernels and converters of the engine's), a source of 1,
// 4, 8, 16, 24 or 32 bits (the grey band only onto itself) and a 1-bit mask; absent operands
// count as drawable. The drawing entries hand anything else to the graphics engine.
BOOL ConfirmEngineFormats(const RenderContext* context, const SURFOBJ* target,
                          const SURFOBJ* source, const SURFOBJ* mask);

// The translation for a mapped source: the caller's, else for 16, 24 and 32 bpp the
// context's default set to the identity; none for an indexed source without one. With no
// source, the cleared default. The grey band holds grey levels, not indices: as a source it
// takes the identity like the direct formats.
XLATEOBJ* QueryXlateobj(RenderContext* context, XLATEOBJ* pxlo, SURFOBJ* source);

// The SurfaceStruct and PixelFormat of a mapped surface; rect null means the whole surface.
void FillSurfaceStruct(RenderContext* context, SurfaceStruct* out, PixelFormat* format,
                       SURFOBJ* pso, XLATEOBJ* pxlo, CLIPOBJ* pco, const RECTL* rect);
