// The engine's own bitmaps, made and locked through the graphics engine.
#pragma once

#include "render_context.h"

// A top-down bitmap with engine-allocated bits.
HSURF VXCreateBitmap(RenderContext* context, LONG width, LONG height, LONG stride, ULONG format);
// Associates the bitmap with the device (and hooks), then locks it; null on failure.
SURFOBJ* VXLockBitmap(RenderContext* context, HDEV device, HSURF bitmap, FLONG hooks);
void VXUnLockBitmap(RenderContext* context, SURFOBJ* pso);
void VXDeleteSurface(RenderContext* context, HSURF bitmap);
