// The driver's record of one device context (PDEV): the job settings in force, the page
// geometry, the band buffers, the bound rendering engine and the document state.
#pragma once

#include "platform/winddi.h"
#include "platform/winddi_driver.h"
#include "private_heap.h"
#include "render_engine/vx_interface.h"
#include "shared/devmode.h"
#include "shared/epd.h"
#include "shared/job_settings_values.h"
#include "shared/spool_records.h"

inline constexpr DWORD PDEV_SIGNATURE = 0x434B534D;

// State flags.
inline constexpr DWORD PDEV_RESET = 0x01;  // replaced another PDEV in mid-document
inline constexpr DWORD PDEV_SURFACE_ENABLED = 0x02;
inline constexpr DWORD PDEV_SURFACE_DISABLED = 0x04;
inline constexpr DWORD PDEV_DOCUMENT_STARTED = 0x08;
inline constexpr DWORD PDEV_PAGE_STARTED = 0x10;
inline constexpr DWORD PDEV_BANDING = 0x20;
inline constexpr DWORD PDEV_DOCUMENT_ENDED = 0x40;
inline constexpr DWORD PDEV_ABORTED = 0x80;

inline constexpr size_t GAMMA_TABLE_SIZE = 21 * 256;
inline constexpr size_t VEXOR_FUNCTION_COUNT = 18;

// The rendering engine's exports, in the order of lpFunctionName.
struct VexorEntries {
  PFN_VXAssociateSurface VXAssociateSurface;
  PFN_VXCloseContext VXCloseContext;
  PFN_VXCreateSuface VXCreateSuface;
  PFN_VXDrvBitBlt VXDrvBitBlt;
  PFN_VXDrvCopyBits VXDrvCopyBits;
  PFN_VXDrvFillPath VXDrvFillPath;
  PFN_VXDrvLineTo VXDrvLineTo;
  PFN_VXDrvPaint VXDrvPaint;
  PFN_VXDrvRealizeBrush VXDrvRealizeBrush;
  PFN_VXDrvStretchBlt VXDrvStretchBlt;
  PFN_VXDrvStrokeAndFillPath VXDrvStrokeAndFillPath;
  PFN_VXDrvStrokePath VXDrvStrokePath;
  PFN_VXDrvTextOut VXDrvTextOut;
  PFN_VXGraphicCapabilities VXGraphicCapabilities;
  PFN_VXInitializeContext VXInitializeContext;
  PFN_VXQueryPhysicalSurface VXQueryPhysicalSurface;
  PFN_VXSetBandOffset VXSetBandOffset;
  PFN_VXSetStretchBrushRate VXSetStretchBrushRate;
};
static_assert(sizeof(VexorEntries) == VEXOR_FUNCTION_COUNT * sizeof(void*));

struct PDEV {
  DWORD HeadSignature;
  DWORD BandDrawn;   // a drawing call touched the current band
  DWORD StateFlags;  // PDEV_...
  LPWSTR JobName;    // on the heap; null when the document has none
  HEAP* Heap;        // holds this PDEV
  HANDLE Printer;    // the spooler's printer handle: spool stream, stored job settings
  HDEV Device;       // from DrvCompletePDEV
  HSURF Surface;     // the device surface
  HPALETTE Palette;  // the default palette (FillDevInfo)
  PaperInfo Paper;
  DriverDevmode Devmode;
  EpdInfo* Model;
  HBITMAP MonoBitmap;  // the 1-bit page band of the monochrome modes
  SURFOBJ* MonoSurface;
  DWORD ColorDrawn;      // drawing reached the rendering engine's band in this band
  DWORD BlackTextDrawn;  // text went to the black-text plane in this band
  HBITMAP BlackTextBitmap;
  SURFOBJ* BlackTextSurface;
  HBITMAP LevelBitmap;  // colour-level copy of a source bitmap, during one call
  SURFOBJ* LevelSurface;
  SURFOBJ PhysicalSurface;  // the rendering engine's band bitmap, as it reported it
  HANDLE EngineModule;
  RenderContext* EngineContext;
  VexorEntries Engine;
  COLORADJUSTMENT ColorAdjustment;  // halftoned stretching in the monochrome modes
  BYTE GammaTable[GAMMA_TABLE_SIZE];
  DWORD TailSignature;
};

// True for a PDEV of this driver: not null and both signatures hold.
BOOL bValidatePDEV(const PDEV* pdev);

// The PDEV behind a surface of the driver (its device surface or a band associated with
// the device), or null when it is not a valid one.
PDEV* PdevOfSurface(const SURFOBJ* pso);
inline PDEV* AsPdev(DHPDEV dhpdev) {
  auto* pdev = reinterpret_cast<PDEV*>(dhpdev);
  return bValidatePDEV(pdev) ? pdev : nullptr;
}
