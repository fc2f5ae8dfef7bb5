// The context's life: creation, the fixed capability record, the stretch brush rate, and
// closing (which deletes the band bitmap).
#include <cstring>

#include "bitmaps.h"
#include "exports.h"
#include "gray_tables.h"
#include "memory.h"

namespace {

bool IsKnownContextType(BYTE type) {
  return type == 1 || type == 2 || type == 16 || type == 17 || type == 32 || type == 33;
}

}  // namespace

// The module's load entry.
QD_EXPORT BOOL DllMain(HINSTANCE, DWORD, void*) { return TRUE; }

RenderContext* VXInitializeContext(PVOID owner, ULONG type) {
  // Only the low byte takes part: a type of 0x110 is accepted and stored as 16.
  BYTE contextType = static_cast<BYTE>(type & 0xFF);
  if (!IsKnownContextType(contextType)) return nullptr;
  auto* context = static_cast<RenderContext*>(AllocMemory(sizeof(RenderContext), 0));
  if (context == nullptr) return nullptr;
  // Clears the fields not set below. VXCloseContext relies on it, as a null bandBitmap tells it
  // that there is no band to release.
  std::memset(context, 0, sizeof *context);
  context->version = kRenderContextVersion;
  context->contextType = contextType;
  context->owner = owner;
  context->stretchBrushRate = kStretchBrushRateDefault;
  std::memcpy(context->redToGray, bRedToGray.data(), 256);
  std::memcpy(context->greenToGray, bGreenToGray.data(), 256);
  std::memcpy(context->blueToGray, bBlueToGray.data(), 256);
  return context;
}

void VXCloseContext(RenderContext* context) {
  if (context == nullptr) return;
  if (context->bandBitmap != nullptr) {
    // The band is unlocked before its surface is deleted, and the context is freed last because
    // both calls still take it.
    VXUnLockBitmap(context, context->lockedBand);
    VXDeleteSurface(context, context->bandBitmap);
    context->bandBitmap = nullptr;
    context->lockedBand = nullptr;
  }
  FreeMemory(context);
}

RenderContext* VXSetStretchBrushRate(RenderContext* context, ULONG rate) {
  if (context != nullptr) context->stretchBrushRate = rate;
  return context;
}

BOOL VXGraphicCapabilities(RenderContext* context, EngineCaps* out) {
  // Without a context there is nowhere to store an error code, so this failure is told by the
  // result alone; a missing record also sets lastError.
  if (context == nullptr) return FALSE;
  if (out == nullptr) {
    context->lastError = kErrorNoCapabilitiesRecord;
    return FALSE;
  }
  *out = EngineCaps{136, 287, 7, 0, 0, 64, 1, 255, 0, 81, 171, 32767};
  context->lastError = 0;
  return TRUE;
}
