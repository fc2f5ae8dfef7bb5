// The recording test driver: every hooked drawing call is drawn by the graphics engine's own
// routines into the band bitmap (the device surface stands for it), and each finished band
// goes into the job's data with EngWritePrinter.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/print_job.h"
#include "platform/winddi.h"
#include "platform/winddi_driver.h"
#include "recording_driver.h"

namespace {

using recording::RecordingSettings;

// Implements a printer driver that logs the calls it receives and lets the engine draw them into a
// bitmap of one band or the whole page. DrvEnablePDEV reads the settings behind the DEVMODE,
// DrvCompletePDEV supplies the device handle, and DrvEnableSurface then needs that handle to build
// the bitmap. Drawing hooks write a record, make sure their brushes are realized and pass the call
// to the matching Eng routine. DrvSendPage or DrvNextBand sends the pixels. This structure holds
// the state shared by all of these, and output goes to the job only while its inDocument flag is
// set.
struct Pdev {
  RecordingSettings settings;
  HANDLE printer = nullptr;
  HDEV hdev = nullptr;
  HPALETTE palette = nullptr;
  HSURF surface = nullptr;
  HBITMAP band = nullptr;
  SURFOBJ* bandSurface = nullptr;
  LONG bandLines = 0;
  LONG bandTop = 0;
  ULONG page = 0;
  bool inDocument = false;
  bool carriedOver = false;  // took the document over from another PDEV (DrvResetPDEV)
  ULONG copies = 1;
};

// Null for a missing surface and for one that belongs to no device, such as a plain memory bitmap.
// DrvCopyBits uses this to find which side is the printer.
Pdev* PdevOf(SURFOBJ* pso) {
  return pso != nullptr ? reinterpret_cast<Pdev*>(pso->dhpdev) : nullptr;
}

// Outside a document the data is dropped, so a call or brush realization that happens then leaves
// no record.
void Write(Pdev* pdev, const void* data, size_t bytes) {
  if (!pdev->inDocument) return;
  DWORD written = 0;
  EngWritePrinter(pdev->printer, const_cast<void*>(data), static_cast<DWORD>(bytes), &written);
}

// The array of five takes a four-letter literal with its terminator, of which only the letters are
// copied. The record follows from byte 4 as raw memory with no length, so a reader must know the
// structure that goes with each tag. Tag and record go out in one write.
template <typename Record>
void WriteRecord(Pdev* pdev, const char (&tag)[5], const Record& record) {
  std::vector<BYTE> bytes(4 + sizeof record);
  std::memcpy(bytes.data(), tag, 4);
  std::memcpy(bytes.data() + 4, &record, sizeof record);
  Write(pdev, bytes.data(), bytes.size());
}

// The band bitmap in place of the device surface.
SURFOBJ* Band(Pdev* pdev, SURFOBJ* pso) {
  // Only this PDEV's own device surface is exchanged. When the printer surface is a bitmap it
  // already is the band, and source bitmaps or a null surface pass through unchanged.
  if (pso != nullptr && pso->iType == STYPE_DEVICE &&
      pso->dhpdev == reinterpret_cast<DHPDEV>(pdev)) {
    return pdev->bandSurface;
  }
  return pso;
}

// Records the call; false when the settings make this hook fail.
bool Note(Pdev* pdev, ULONG function, CLIPOBJ* pco, STROBJ* pstro = nullptr,
          FONTOBJ* pfo = nullptr) {
  recording::CallRecord call{};
  call.function = function;
  call.page = pdev->page;
  call.bandTop = pdev->bandTop;
  // 0 is a real complexity (trivial clipping), so 0xFF marks a call without a clip object.
  call.clipComplexity = pco != nullptr ? pco->iDComplexity : 0xFF;
  if (pco != nullptr) call.clipBounds = pco->rclBounds;
  // Tells whether the string brought all its glyphs at once; a null pointer means they must be
  // enumerated.
  call.glyphsInString = pstro != nullptr && pstro->pgp != nullptr ? 1 : 0;
  call.glyphs = pstro != nullptr ? pstro->cGlyphs : 0;
  call.fontPoints = pfo != nullptr ? pfo->ulStyleSize : 0;
  call.fontResolution = pfo != nullptr ? pfo->sizLogResPpi.cy : 0;
  // Written before the refusal is decided, so a hook made to fail still shows up in the job's
  // data.
  WriteRecord(pdev, "CALL", call);
  return pdev->settings.refuse != function;
}

// The path as a driver walks it.
void NotePath(Pdev* pdev, ULONG function, PATHOBJ* ppo, const LINEATTRS* la) {
  recording::PathRecord path{};
  path.function = function;
  path.pathFlags = ppo->fl;
  path.curves = ppo->cCurves;
  // Starts from the first point whatever enumeration has been done on the path before.
  PATHOBJ_vEnumStart(ppo);
  bool more = true;
  while (more) {
    PATHDATA data{};
    // FALSE means that no further batch follows, but the batch just delivered still counts, so the
    // loop handles it before ending. Batches of 4 and 3 points give 2 records and 7 points.
    more = PATHOBJ_bEnum(ppo, &data) != FALSE;
    // An empty batch has no points to read, so its pointer is not touched.
    if (data.count == 0) continue;
    if (path.points == 0) path.first = data.pptfx[0];
    ++path.records;
    path.points += data.count;
    // Flags of all batches are merged, which shows whether a kind of segment occurred but not in
    // which batch.
    path.recordFlags |= data.flags;
  }
  if (la != nullptr) {
    path.lineFlags = la->fl;
    path.width = la->elWidth;
    path.join = la->iJoin;
    path.cap = la->iEndCap;
    path.styles = la->cstyle;
  }
  WriteRecord(pdev, "PATH", path);
}

// A pattern brush is drawn only once the driver has its realization, as real drivers do.
bool Realized(BRUSHOBJ* pbo) {
  // Solid and absent brushes need nothing. For others, asking for the realization makes the engine
  // call DrvRealizeBrush if none exists yet, so an RBRU record comes after the CALL record of the
  // hook that needed it.
  return pbo == nullptr || pbo->iSolidColor != BRUSH_REALIZE ||
         BRUSHOBJ_pvGetRbrush(pbo) != nullptr;
}

// All bits set is white in each format: index 1 of the two-colour palette, index 255 of the greys,
// and FF FF FF in 24 bits.
void ClearBand(Pdev* pdev) {
  std::memset(pdev->bandSurface->pvBits, 0xFF, pdev->bandSurface->cjBits);
}

void SendBand(Pdev* pdev, LONG rows) {
  const SURFOBJ* so = pdev->bandSurface;
  // The values are matched to the record's members by position, so their order must follow its
  // declaration.
  recording::BandRecord band{
      pdev->page,
      pdev->settings.height,
      pdev->bandTop,
      rows,
      so->sizlBitmap.cx,
      so->iBitmapFormat == BMF_1BPP ? 1u : so->iBitmapFormat == BMF_8BPP ? 8u : 24u,
      so->lDelta};
  WriteRecord(pdev, "BAND", band);
  // The bitmap is created top-down, so the scan pointer is the top line and the stride is
  // positive; rows times stride is one continuous block, padding included. At the foot of the page
  // rows may be less than the bitmap's height.
  Write(pdev, so->pvScan0, static_cast<size_t>(so->lDelta) * static_cast<size_t>(rows));
}

// ---- Enabling -----------------------------------------------------------------------------

DHPDEV DrvEnablePDEV(DEVMODEW* pdm, LPWSTR, ULONG, HSURF*, ULONG cjCaps, GDIINFO* caps,
                     ULONG cjDevInfo, DEVINFO* info, HDEV, LPWSTR, HANDLE printer) {
  auto* pdev = new Pdev;
  pdev->printer = printer;
  // The private settings begin dmSize bytes into the DEVMODE. They are used only when the extra
  // part is large enough and the signature matches; otherwise the structure's defaults stay in
  // force.
  if (pdm != nullptr && pdm->dmDriverExtra >= sizeof(RecordingSettings)) {
    RecordingSettings s;
    std::memcpy(&s, reinterpret_cast<const BYTE*>(pdm) + pdm->dmSize, sizeof s);
    if (s.signature == recording::kSignature) pdev->settings = s;
  }
  const RecordingSettings& s = pdev->settings;
  // A band height of 0 is valid and means an unbanded page. The PDEV is freed here because
  // returning null leaves the engine no handle to pass to DrvDisablePDEV.
  if (s.width <= 0 || s.height <= 0 || s.bandHeight < 0 ||
      (s.format != BMF_1BPP && s.format != BMF_8BPP && s.format != BMF_24BPP)) {
    delete pdev;
    return nullptr;
  }
  GDIINFO g{};
  g.ulVersion = GDIINFO_VERSION_NT4;
  g.ulTechnology = DT_RASPRINTER;
  g.ulHorzRes = static_cast<ULONG>(s.width);
  g.ulVertRes = static_cast<ULONG>(s.height);
  g.cBitsPixel = s.format == BMF_1BPP ? 1 : s.format == BMF_8BPP ? 8 : 24;
  g.cPlanes = 1;
  g.ulLogPixelsX = g.ulLogPixelsY = static_cast<ULONG>(s.dpi);
  g.xStyleStep = 1;
  g.yStyleStep = 1;
  // With steps of 1 over a denominator of 3, one style unit of a dashed cosmetic line covers three
  // pixels.
  g.denStyleStep = 3;
  // Copies no more than the caller's buffer holds, as is done for the DEVINFO below.
  std::memcpy(caps, &g, std::min<size_t>(cjCaps, sizeof g));
  DEVINFO d{};
  if (s.format == BMF_1BPP) {
    // Index 0 is black and index 1 white, the order on which ClearBand and the bits set in
    // DrvDitherColor depend.
    ULONG colours[2] = {0x000000, 0xFFFFFF};
    pdev->palette = EngCreatePalette(PAL_INDEXED, 2, colours, 0, 0, 0);
  } else if (s.format == BMF_8BPP) {
    ULONG greys[256];
    // Repeats the index in all three channels, for example 0x80 becomes 0x808080.
    for (ULONG i = 0; i < 256; ++i) greys[i] = i * 0x010101;
    pdev->palette = EngCreatePalette(PAL_INDEXED, 256, greys, 0, 0, 0);
  } else {
    pdev->palette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  }
  d.hpalDefault = pdev->palette;
  // Announces 4 x 4 one-bit dither cells; the size must agree with the table and the four rows
  // filled in DrvDitherColor.
  if (s.dither != 0) {
    d.flGraphicsCaps = GCAPS_MONO_DITHER;
    d.iDitherFormat = BMF_1BPP;
    d.cxDither = 4;
    d.cyDither = 4;
  }
  std::memcpy(info, &d, std::min<size_t>(cjDevInfo, sizeof d));
  return reinterpret_cast<DHPDEV>(pdev);
}

void DrvCompletePDEV(DHPDEV dhpdev, HDEV hdev) { reinterpret_cast<Pdev*>(dhpdev)->hdev = hdev; }

// Comes after DrvDisableSurface, which still needs the PDEV. The palette belongs to the driver and
// is deleted here.
void DrvDisablePDEV(DHPDEV dhpdev) {
  auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
  EngDeletePalette(pdev->palette);
  delete pdev;
}

HSURF DrvEnableSurface(DHPDEV dhpdev) {
  auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
  const RecordingSettings& s = pdev->settings;
  // A band height of 0, or one not below the page height, gives a bitmap for the whole page. A
  // height of 250 with bands of 100 gives 100 lines.
  pdev->bandLines = s.bandHeight > 0 && s.bandHeight < s.height ? s.bandHeight : s.height;
  const SIZEL size{s.width, pdev->bandLines};
  pdev->band = EngCreateBitmap(size, 0, s.format, BMF_TOPDOWN, nullptr);
  if (pdev->band == nullptr) return nullptr;
  const bool bitmapSurface = s.surface == recording::SurfaceKind::Bitmap;
  // The hooks go on the surface the engine draws to. If that is a separate device surface, the
  // band behind it gets none.
  EngAssociateSurface(reinterpret_cast<HSURF>(pdev->band), pdev->hdev, bitmapSurface ? s.hooks : 0);
  pdev->bandSurface = EngLockSurface(reinterpret_cast<HSURF>(pdev->band));
  pdev->surface = bitmapSurface
                      ? reinterpret_cast<HSURF>(pdev->band)
                      : EngCreateDeviceSurface(reinterpret_cast<DHSURF>(pdev), size, s.format);
  // Depends on the setting, not on the resulting size: bands as tall as the page are still marked
  // as banding, and DrvNextBand then finishes after one band.
  if (s.bandHeight > 0) EngMarkBandingSurface(pdev->surface);
  if (!bitmapSurface) EngAssociateSurface(pdev->surface, pdev->hdev, s.hooks);
  return pdev->surface;
}

void DrvDisableSurface(DHPDEV dhpdev) {
  auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
  // With a bitmap surface both handles are the same, and deleting here as well would delete the
  // band twice. The band itself is unlocked before it is deleted.
  if (pdev->surface != reinterpret_cast<HSURF>(pdev->band)) EngDeleteSurface(pdev->surface);
  EngUnlockSurface(pdev->bandSurface);
  EngDeleteSurface(reinterpret_cast<HSURF>(pdev->band));
}

// The new PDEV goes on with the document where the old one stands.
BOOL DrvResetPDEV(DHPDEV oldPdev, DHPDEV newPdev) {
  const auto* from = reinterpret_cast<Pdev*>(oldPdev);
  auto* to = reinterpret_cast<Pdev*>(newPdev);
  // If the old PDEV stood at page 2, the next DrvStartPage on the new one counts 3. The inDocument
  // flag comes along, so records keep flowing, and carriedOver stops DrvStartDoc from setting the
  // count back.
  to->page = from->page;
  to->inDocument = from->inDocument;
  to->carriedOver = true;
  return TRUE;
}

// ---- Documents, pages, bands ------------------------------------------------------------

BOOL DrvStartDoc(SURFOBJ* pso, LPWSTR, DWORD) {
  Pdev* pdev = PdevOf(pso);
  pdev->inDocument = true;
  if (!pdev->carriedOver) pdev->page = 0;
  // Valid for one start only, so the next document on this PDEV counts from 0 again.
  pdev->carriedOver = false;
  return TRUE;
}

BOOL DrvEndDoc(SURFOBJ* pso, FLONG) {
  PdevOf(pso)->inDocument = false;
  return TRUE;
}

// Raises the count before anything is drawn, so the first page of a document is recorded as 1.
BOOL DrvStartPage(SURFOBJ* pso) {
  Pdev* pdev = PdevOf(pso);
  ++pdev->page;
  pdev->bandTop = 0;
  ClearBand(pdev);
  return TRUE;
}

// Ends an unbanded page, where the bitmap holds the full page height and can be sent in one piece.
BOOL DrvSendPage(SURFOBJ* pso) {
  Pdev* pdev = PdevOf(pso);
  SendBand(pdev, pdev->settings.height);
  return TRUE;
}

// Goes back to the top of the page without touching the page count, which DrvStartPage has already
// raised.
BOOL DrvStartBanding(SURFOBJ* pso, POINTL* pptl) {
  Pdev* pdev = PdevOf(pso);
  pdev->bandTop = 0;
  ClearBand(pdev);
  *pptl = {0, 0};
  return TRUE;
}

BOOL DrvNextBand(SURFOBJ* pso, POINTL* pptl) {
  Pdev* pdev = PdevOf(pso);
  // Checked before sending, so a cancelled job gets no further band.
  if (EngCheckAbort(pso)) return FALSE;
  // The last band is cut to what is left. With a height of 250 and bands of 100, it sends 100, 100
  // and 50 rows; bandTop then reaches 300, and the point (-1, -1) tells the engine that the page
  // is finished.
  SendBand(pdev, std::min(pdev->bandLines, pdev->settings.height - pdev->bandTop));
  pdev->bandTop += pdev->bandLines;
  ClearBand(pdev);
  *pptl = pdev->bandTop >= pdev->settings.height ? POINTL{-1, -1} : POINTL{0, pdev->bandTop};
  return TRUE;
}

ULONG DrvEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  Pdev* pdev = PdevOf(pso);
  switch (iEsc) {
    case QUERYESCSUPPORT: {
      ULONG asked = 0;
      if (cjIn >= sizeof asked) std::memcpy(&asked, pvIn, sizeof asked);
      return asked == PASSTHROUGH || asked == SETCOPYCOUNT || asked == QUERYESCSUPPORT ? 1 : 0;
    }
    case SETCOPYCOUNT: {
      if (cjIn < sizeof(ULONG)) return 0;
      std::memcpy(&pdev->copies, pvIn, sizeof(ULONG));
      // The count is limited to 99 and handed back when there is room, so the caller sees the
      // number in effect: asking for 150 returns 99.
      if (pdev->copies > 99) pdev->copies = 99;
      if (pvOut != nullptr && cjOut >= sizeof(ULONG))
        std::memcpy(pvOut, &pdev->copies, sizeof(ULONG));
      return 1;
    }
    case PASSTHROUGH: {
      if (cjIn < 2) return 0;
      const auto* in = static_cast<const BYTE*>(pvIn);
      // The data begins with its length as two bytes, low byte first: 05 01 means 261 bytes, so at
      // least 263 must have been passed in.
      const ULONG n = in[0] | (ULONG{in[1]} << 8);
      if (cjIn < n + 2) return 0;
      char tag[4] = {'P', 'A', 'S', 'S'};
      // Unlike the fixed-size records, this one carries a length after its tag because the payload
      // varies.
      Write(pdev, tag, 4);
      Write(pdev, &n, sizeof n);
      Write(pdev, in + 2, n);
      return 1;
    }
    default: return 0;
  }
}

// ---- Drawing ------------------------------------------------------------------------------

// A call's brush origin is on the page; the band bitmap holds the band from bandTop down.
POINTL InBand(const Pdev* pdev, const POINTL* origin) {
  const POINTL at = origin != nullptr ? *origin : POINTL{0, 0};
  return {at.x, at.y - pdev->bandTop};
}

// Sets the order the brush hooks follow: record, refuse if told to, realize, shift the origin,
// draw. The source may be the printer surface too, so it is also exchanged for the band.
// Rectangles pass unchanged; only the brush origin is converted.
BOOL DrvBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
               RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
               ROP4 rop4) {
  Pdev* pdev = PdevOf(psoTrg);
  if (!Note(pdev, INDEX_DrvBitBlt, pco)) return FALSE;
  if (!Realized(pbo)) return FALSE;
  POINTL origin = InBand(pdev, pptlBrush);
  return EngBitBlt(Band(pdev, psoTrg), Band(pdev, psoSrc), psoMask, pco, pxlo, prclTrg, pptlSrc,
                   pptlMask, pbo, &origin, rop4);
}

BOOL DrvCopyBits(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                 POINTL* pptlSrc) {
  // The printer may be on either side of a copy. When the target is a memory bitmap, the PDEV
  // comes from the source.
  Pdev* pdev = PdevOf(psoDst) != nullptr ? PdevOf(psoDst) : PdevOf(psoSrc);
  if (pdev == nullptr) return FALSE;
  if (!Note(pdev, INDEX_DrvCopyBits, pco)) return FALSE;
  return EngCopyBits(Band(pdev, psoDst), Band(pdev, psoSrc), pco, pxlo, prclDst, pptlSrc);
}

// There is no brush argument, so nothing is realized or shifted.
BOOL DrvStretchBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDst, RECTL* prclSrc,
                   POINTL* pptlMask, ULONG iMode) {
  Pdev* pdev = PdevOf(psoDst);
  if (!Note(pdev, INDEX_DrvStretchBlt, pco)) return FALSE;
  return EngStretchBlt(Band(pdev, psoDst), psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDst,
                       prclSrc, pptlMask, iMode);
}

BOOL DrvTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                MIX mix) {
  Pdev* pdev = PdevOf(pso);
  if (!Note(pdev, INDEX_DrvTextOut, pco, pstro, pfo)) return FALSE;
  // Text needs a font and both brushes ready. The call has already been recorded by then, with
  // zeros for the font when there is none.
  if (pfo == nullptr || !Realized(pboFore) || !Realized(pboOpaque)) return FALSE;
  POINTL origin = InBand(pdev, pptlOrg);
  return EngTextOut(Band(pdev, pso), pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                    &origin, mix);
}

BOOL DrvPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  Pdev* pdev = PdevOf(pso);
  if (!Note(pdev, INDEX_DrvPaint, pco)) return FALSE;
  if (!Realized(pbo)) return FALSE;
  POINTL origin = InBand(pdev, pptlBrushOrg);
  return EngPaint(Band(pdev, pso), pco, pbo, &origin, mix);
}

BOOL DrvStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                   POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix) {
  Pdev* pdev = PdevOf(pso);
  if (!Note(pdev, INDEX_DrvStrokePath, pco)) return FALSE;
  // Comes after the refusal check, so a refused stroke leaves a CALL record without a PATH record.
  NotePath(pdev, INDEX_DrvStrokePath, ppo, plineattrs);
  if (!Realized(pbo)) return FALSE;
  POINTL origin = InBand(pdev, pptlBrushOrg);
  return EngStrokePath(Band(pdev, pso), ppo, pco, pxo, pbo, &origin, plineattrs, mix);
}

BOOL DrvFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                 MIX mix, FLONG flOptions) {
  Pdev* pdev = PdevOf(pso);
  if (!Note(pdev, INDEX_DrvFillPath, pco)) return FALSE;
  // A fill has no line attributes, so the line fields of the record stay zero.
  NotePath(pdev, INDEX_DrvFillPath, ppo, nullptr);
  if (!Realized(pbo)) return FALSE;
  POINTL origin = InBand(pdev, pptlBrushOrg);
  return EngFillPath(Band(pdev, pso), ppo, pco, pbo, &origin, mix, flOptions);
}

BOOL DrvStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                          BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                          POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
  Pdev* pdev = PdevOf(pso);
  if (!Note(pdev, INDEX_DrvStrokeAndFillPath, pco)) return FALSE;
  NotePath(pdev, INDEX_DrvStrokeAndFillPath, ppo, plineattrs);
  // Either brush may need its own realization, while both share the one shifted origin.
  if (!Realized(pboStroke) || !Realized(pboFill)) return FALSE;
  POINTL origin = InBand(pdev, pptlBrushOrg);
  return EngStrokeAndFillPath(Band(pdev, pso), ppo, pco, pxo, pboStroke, plineattrs, pboFill,
                              &origin, mixFill, flOptions);
}

BOOL DrvLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
               RECTL* prclBounds, MIX mix) {
  Pdev* pdev = PdevOf(pso);
  if (!Note(pdev, INDEX_DrvLineTo, pco)) return FALSE;
  // This call brings no brush origin that could be shifted into the band, so only solid brushes
  // are drawn.
  if (pbo == nullptr || pbo->iSolidColor == BRUSH_REALIZE) return FALSE;
  return EngLineTo(Band(pdev, pso), pco, pbo, x1, y1, x2, y2, prclBounds, mix);
}

BOOL DrvRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                     XLATEOBJ*, ULONG iHatch) {
  Pdev* pdev = PdevOf(psoTarget);
  // The block is allocated through the brush object, which owns it, so the driver does not free
  // it. Its content is simply the record written to the job; drawing is left to the engine, which
  // gets the brush itself.
  auto* block = static_cast<recording::RealizeRecord*>(
      BRUSHOBJ_pvAllocRbrush(pbo, sizeof(recording::RealizeRecord)));
  if (block == nullptr || psoPattern == nullptr) return FALSE;
  *block = {iHatch, psoPattern->sizlBitmap.cx, psoPattern->sizlBitmap.cy, psoPattern->iBitmapFormat,
            psoMask != nullptr ? 1u : 0u};
  WriteRecord(pdev, "RBRU", *block);
  return TRUE;
}

// A 4 x 4 ordered dither of the colour's grey: level g whitens (g × 16 + 128) / 255 of the 16
// pixels. Black and white are left to the engine.
ULONG DrvDitherColor(DHPDEV, ULONG, ULONG rgb, ULONG* pul) {
  static constexpr BYTE kOrder[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Red is the low byte. Pure red gives 30 * 255 / 100 = 76, and (76 * 16 + 128) / 255 = 5 white
  // pixels.
  const ULONG grey =
      (30 * (rgb & 0xFF) + 59 * ((rgb >> 8) & 0xFF) + 11 * ((rgb >> 16) & 0xFF)) / 100;
  if (grey == 0 || grey == 255) return DCR_HALFTONE;
  const ULONG white = (grey * 16 + 128) / 255;
  for (int r = 0; r < 4; ++r) {
    BYTE row = 0;
    for (int c = 0; c < 4; ++c) {
      // The table holds each number from 0 to 15 once, so exactly that many pixels turn white. For
      // 5 the rows are A0, 40, A0 and 00, with the leftmost pixel in the high bit.
      if (kOrder[r][c] < white) row |= static_cast<BYTE>(0x80 >> c);
    }
    // Each row takes a whole ULONG because bitmap lines are padded to 32 bits; its pixels sit in
    // the low byte, which comes first in memory.
    pul[r] = row;
  }
  return DCR_DRIVER;
}

// The cast drops the function's type, so the compiler cannot tell whether an index is paired with
// the right function.
template <typename F>
DRVFN Entry(ULONG index, F f) {
  return {index, reinterpret_cast<PFN>(f)};
}

DRVFN g_entries[] = {
    Entry(INDEX_DrvEnablePDEV, DrvEnablePDEV),
    Entry(INDEX_DrvCompletePDEV, DrvCompletePDEV),
    Entry(INDEX_DrvDisablePDEV, DrvDisablePDEV),
    Entry(INDEX_DrvEnableSurface, DrvEnableSurface),
    Entry(INDEX_DrvDisableSurface, DrvDisableSurface),
    Entry(INDEX_DrvResetPDEV, DrvResetPDEV),
    Entry(INDEX_DrvStartDoc, DrvStartDoc),
    Entry(INDEX_DrvEndDoc, DrvEndDoc),
    Entry(INDEX_DrvStartPage, DrvStartPage),
    Entry(INDEX_DrvSendPage, DrvSendPage),
    Entry(INDEX_DrvStartBanding, DrvStartBanding),
    Entry(INDEX_DrvNextBand, DrvNextBand),
    Entry(INDEX_DrvEscape, DrvEscape),
    Entry(INDEX_DrvBitBlt, DrvBitBlt),
    Entry(INDEX_DrvCopyBits, DrvCopyBits),
    Entry(INDEX_DrvStretchBlt, DrvStretchBlt),
    Entry(INDEX_DrvTextOut, DrvTextOut),
    Entry(INDEX_DrvPaint, DrvPaint),
    Entry(INDEX_DrvStrokePath, DrvStrokePath),
    Entry(INDEX_DrvFillPath, DrvFillPath),
    Entry(INDEX_DrvStrokeAndFillPath, DrvStrokeAndFillPath),
    Entry(INDEX_DrvLineTo, DrvLineTo),
    Entry(INDEX_DrvRealizeBrush, DrvRealizeBrush),
    Entry(INDEX_DrvDitherColor, DrvDitherColor),
};

}  // namespace

// The one exported entry point, from which the engine learns all the others. The table is static,
// so the pointer handed out stays valid while the driver is loaded, and its count follows from the
// array's size.
QD_EXPORT BOOL DrvEnableDriver(ULONG, ULONG cj, DRVENABLEDATA* pded) {
  if (pded == nullptr || cj < sizeof(DRVENABLEDATA)) return FALSE;
  pded->iDriverVersion = DDI_DRIVER_VERSION_NT4;
  pded->c = sizeof g_entries / sizeof g_entries[0];
  pded->pdrvfn = g_entries;
  return TRUE;
}
