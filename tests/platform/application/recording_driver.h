// The recording test driver (recording_driver.so): a small graphics driver that draws every
// hooked call with the graphics engine's own routines into its band bitmap and writes each
// band, as it is finished, into the print job's data. What it writes (records one after the
// other, each a 4-character tag and a fixed header):
//
//   "BAND" BandRecord, then rows x stride bytes: the band's pixels, top row first
//   "CALL" CallRecord: a drawing hook was called
//   "RBRU" RealizeRecord: DrvRealizeBrush was called
//   "PATH" PathRecord: the path of a path hook, as its enumeration gave it
//   "PASS" ULONG n, then n bytes: pass-through data of the escape
//
// Its job settings are the platform's public record followed by RecordingSettings.
#pragma once

#include <cstddef>

#include "platform/devmode.h"
#include "platform/types.h"
#include "platform/winddi.h"

namespace recording {

inline constexpr DWORD kSignature = 0x56524452;  // "RDRV"

enum class SurfaceKind : ULONG {
  Device = 0,  // a device surface: the engine reaches the pixels only through DrvCopyBits
  Bitmap = 1,  // the band bitmap itself is the surface: the engine draws on it directly
};

struct RecordingSettings {
  DWORD signature = kSignature;
  LONG width = 200;
  LONG height = 120;
  LONG bandHeight = 0;       // 0: the page is one band (not a banding surface)
  ULONG format = BMF_24BPP;  // BMF_1BPP (black 0, white 1), BMF_8BPP (256 greys), BMF_24BPP (BGR)
  FLONG hooks = 0;
  SurfaceKind surface = SurfaceKind::Device;
  ULONG dither = 0;  // non-zero: monochrome dithering through DrvDitherColor
  LONG dpi = 300;
  ULONG refuse = 0;  // INDEX_Drv... of a drawing hook that fails every call (0: none)
};

struct RecordingDevmode {
  DEVMODEW dmPublic;
  RecordingSettings settings;
};

// Every hook the driver has.
inline constexpr FLONG kAllHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_PAINT |
                                   HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH |
                                   HOOK_LINETO | HOOK_COPYBITS;

struct BandRecord {
  ULONG page;  // 1 for the document's first page
  LONG pageHeight;
  LONG top;  // page line of the band's first row
  LONG rows;
  LONG width;
  ULONG bitsPerPixel;
  LONG stride;
};

struct CallRecord {
  ULONG function;  // INDEX_Drv...
  ULONG page;
  LONG bandTop;
  ULONG clipComplexity;  // DC_TRIVIAL, DC_RECT, DC_COMPLEX; 0xFF without a clip object
  RECTL clipBounds;
  ULONG glyphsInString;  // DrvTextOut: 1 when the string object carries its positions (pgp)
  ULONG glyphs;          // DrvTextOut: the string's glyph count
  ULONG fontPoints;      // DrvTextOut: the FONTOBJ's ulStyleSize
  LONG fontResolution;   // DrvTextOut: its sizLogResPpi.cy
};

struct PathRecord {
  ULONG function;  // INDEX_DrvFillPath, INDEX_DrvStrokePath, INDEX_DrvStrokeAndFillPath
  ULONG records;   // PATHOBJ_bEnum calls that gave points
  ULONG points;
  FLONG recordFlags;  // the records' flags together
  FLONG pathFlags;    // PATHOBJ fl
  ULONG curves;       // PATHOBJ cCurves
  POINTFIX first;     // the first point
  FLONG lineFlags;    // LINEATTRS fl (0 without line attributes)
  FLOAT_LONG width;
  ULONG join;
  ULONG cap;
  ULONG styles;
};

struct RealizeRecord {
  ULONG hatch;
  LONG width;
  LONG height;
  ULONG format;
  ULONG withMask;
};

}  // namespace recording
