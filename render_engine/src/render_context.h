// The rendering engine's context: one per driver PDEV, owning the band bitmap it paints.
#pragma once

#include "platform/winddi.h"
#include "render_engine/vx_interface.h"

inline constexpr WORD kRenderContextVersion = 256;
inline constexpr ULONG kStretchBrushRateDefault = 100;  // percent

// Codes the context's last error keeps.
inline constexpr DWORD kErrorNoCapabilitiesRecord = 0x10000;
inline constexpr DWORD kErrorNoStretchRoutine = 0x40000;
inline constexpr DWORD kErrorClipNotRebuilt = 0x40008;

struct RenderContext {
  WORD version;
  BYTE contextType;
  DWORD reserved[2];
  DWORD lastError;
  PVOID owner;             // the driver's PDEV, not interpreted
  SURFOBJ* deviceSurface;  // the driver's device surface, which stands for the band
  HDEV device;
  LONG bandOffset;  // top of the current band on the page, in device pixels
  DWORD reserved2;
  DWORD stretchBrushRate;  // percent
  DWORD surfaceKind;       // VX_BAND_COLOR24 or VX_BAND_GRAY8
  DWORD planes;
  DWORD bitsPerPixel;
  DWORD surfaceFlags;  // VX_FLAG_...
  HSURF bandBitmap;
  SURFOBJ* lockedBand;     // the band bitmap while it is locked
  SURFOBJ* currentTarget;  // target of the drawing call in progress, after mapping
  XLATEOBJ defaultXlate;
  BYTE redToGray[256];
  BYTE greenToGray[256];
  BYTE blueToGray[256];
};
