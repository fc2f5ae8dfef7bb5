/*
 * Thin wrappers over the graphics engine's bitmap calls, run in the order create, lock, unlock,
 * delete; the context is unused.
 */
#include "bitmaps.h"

HSURF VXCreateBitmap(RenderContext*, LONG width, LONG height, LONG stride, ULONG format) {
  return reinterpret_cast<HSURF>(
      EngCreateBitmap({width, height}, stride, format, BMF_TOPDOWN, nullptr));
}

SURFOBJ* VXLockBitmap(RenderContext*, HDEV device, HSURF bitmap, FLONG hooks) {
  if (!EngAssociateSurface(bitmap, device, hooks)) return nullptr;
  return EngLockSurface(bitmap);
}

void VXUnLockBitmap(RenderContext*, SURFOBJ* pso) {
  // Null is accepted, so callers may unlock without checking whether a band is locked.
  if (pso != nullptr) EngUnlockSurface(pso);
}

void VXDeleteSurface(RenderContext*, HSURF bitmap) { EngDeleteSurface(bitmap); }
