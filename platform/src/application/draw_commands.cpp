/*
 * Replays recorded drawing commands onto one band of a page. Commands hold page coordinates, and
 * each Replay moves copies of them into the band, so the same command can be replayed for the next
 * band. It then calls the driver's routine if band.Hooked accepts it, or else the engine's routine
 * of the same purpose. Brush origins differ between the two: the driver receives the page's
 * origin, the engine the origin moved into the band. A failure returns false and puts the
 * routine's name or a reason in failed.
 */
#include "draw_commands.h"

#include <algorithm>

#include "platform/graphics_objects.h"

namespace platform::application {

namespace {

// The result of one routine; its name when it failed.
bool Done(BOOL result, const char* routine, std::string* failed) {
  // On success failed is left as it was.
  if (result) return true;
  *failed = routine;
  return false;
}

// Source copy in both halves of the ROP4, for the foreground and the background of a mask.
constexpr ROP4 kSourceCopy = 0xCCCC;

}  // namespace

bool PatternBlitCommand::Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const {
  RECTL target = band.Move(rect);
  const GraphicsDriverEntries& d = band.driver();
  if (band.Hooked(HOOK_BITBLT, d.DrvBitBlt != nullptr)) {
    // A local copy, because the routine takes a pointer that is not const and Replay may not
    // change the command.
    POINTL origin = brushOrigin;
    return Done(d.DrvBitBlt(band.surface(), nullptr, nullptr, clip, nullptr, &target, nullptr,
                            nullptr, brush, &origin, rop4),
                "DrvBitBlt", failed);
  }
  POINTL origin = band.Move(brushOrigin);
  return Done(EngBitBlt(band.surface(), nullptr, nullptr, clip, nullptr, &target, nullptr, nullptr,
                        brush, &origin, rop4),
              "EngBitBlt", failed);
}

bool PaintCommand::Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const {
  const GraphicsDriverEntries& d = band.driver();
  if (band.Hooked(HOOK_PAINT, d.DrvPaint != nullptr)) {
    POINTL origin = brushOrigin;
    return Done(d.DrvPaint(band.surface(), clip, brush, &origin, mix), "DrvPaint", failed);
  }
  POINTL origin = band.Move(brushOrigin);
  return Done(EngPaint(band.surface(), clip, brush, &origin, mix), "EngPaint", failed);
}

bool BitmapCommand::Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const {
  RECTL target = band.Move(rect);
  POINTL from = sourceAt;
  const GraphicsDriverEntries& d = band.driver();
  // A plain copy without a mask needs no brush or raster operation, so it takes the simpler
  // CopyBits call; the rest goes to BitBlt.
  if (rop4 == kSourceCopy && mask == nullptr) {
    if (band.Hooked(HOOK_COPYBITS, d.DrvCopyBits != nullptr)) {
      return Done(d.DrvCopyBits(band.surface(), source, clip, xlate, &target, &from), "DrvCopyBits",
                  failed);
    }
    return Done(EngCopyBits(band.surface(), source, clip, xlate, &target, &from), "EngCopyBits",
                failed);
  }
  POINTL maskFrom = maskAt;
  if (band.Hooked(HOOK_BITBLT, d.DrvBitBlt != nullptr)) {
    POINTL origin = brushOrigin;
    return Done(d.DrvBitBlt(band.surface(), source, mask, clip, xlate, &target, &from,
                            mask != nullptr ? &maskFrom : nullptr, brush, &origin, rop4),
                "DrvBitBlt", failed);
  }
  POINTL origin = band.Move(brushOrigin);
  return Done(EngBitBlt(band.surface(), source, mask, clip, xlate, &target, &from,
                        mask != nullptr ? &maskFrom : nullptr, brush, &origin, rop4),
              "EngBitBlt", failed);
}

bool StretchCommand::Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const {
  RECTL target = band.Move(rect);  // keeps its orientation: a reversed one mirrors
  RECTL from = sourceRect;
  POINTL maskFrom = maskAt;
  POINTL screen = band.Move(POINTL{0, 0});  // the halftone screen runs from the page's corner
  // The adjustment is optional: the copy exists in either case, but its address is passed only
  // when the command has one.
  COLORADJUSTMENT ca = adjustment.value_or(COLORADJUSTMENT{});
  COLORADJUSTMENT* pca = adjustment.has_value() ? &ca : nullptr;
  const GraphicsDriverEntries& d = band.driver();
  if (band.Hooked(HOOK_STRETCHBLT, d.DrvStretchBlt != nullptr)) {
    return Done(d.DrvStretchBlt(band.surface(), source, mask, clip, xlate, pca, &screen, &target,
                                &from, mask != nullptr ? &maskFrom : nullptr, mode),
                "DrvStretchBlt", failed);
  }
  return Done(EngStretchBlt(band.surface(), source, mask, clip, xlate, pca, &screen, &target, &from,
                            mask != nullptr ? &maskFrom : nullptr, mode),
              "EngStretchBlt", failed);
}

// Asks for just those rows of the bitmap that fall in this band and draws them run by run as they
// are delivered. Each run is wrapped in a temporary engine bitmap and drawn by a nested command.
bool BitmapRowsCommand::Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const {
  const RECTL& page = band.band().page;
  // Row numbers count from the bitmap's top. With a bitmap of 300 rows at y = 150, a band from 100
  // to 200 asks for rows 0 to 50 and the next, from 200 to 300, for rows 50 to 150.
  const LONG top = std::max(page.top, at.y) - at.y;
  const LONG bottom = std::min(page.bottom, at.y + format->height()) - at.y;
  // The bitmap misses this band, which is not a failure.
  if (top >= bottom) return true;
  std::string drawFailure;
  auto take = [&](LONG runTop, LONG rows, const BYTE* bits) {
    // Written as bottom - rows, since runTop + rows could overflow. In here rows is the count of
    // the run and hides the command's member, which is used again after the lambda.
    if (rows <= 0 || runTop < top || runTop > bottom - rows) {
      drawFailure = "the bitmap's rows (a run of rows outside those asked for)";
      return false;
    }
    SURFOBJ* source = format->LockRows(bits, rows);
    if (source == nullptr) {
      drawFailure = "the bitmap's rows (no engine bitmap over them)";
      return false;
    }
    // Still in page coordinates: the nested command's Replay moves it into the band, so moving it
    // here would shift it twice.
    const RECTL rect{at.x, at.y + runTop, at.x + format->width(), at.y + runTop + rows};
    bool drawn;
    if (halftone) {
      StretchCommand run;
      run.rect = rect;
      run.source = source;
      run.xlate = xlate;
      // The source is as large as the target, so nothing is scaled; the stretch call is used for
      // its HALFTONE mode.
      run.sourceRect = {0, 0, format->width(), rows};
      run.mode = HALFTONE;
      drawn = run.Replay(band, clip, &drawFailure);
    } else {
      BitmapCommand run;
      run.rect = rect;
      run.source = source;
      run.xlate = xlate;
      drawn = run.Replay(band, clip, &drawFailure);
    }
    // Released whether or not the drawing worked, and before bits goes back to the maker of the
    // rows.
    RowsFormat::ReleaseRows(source);
    return drawn;
  };
  std::string error;
  if (rows->Rows(top, bottom, take, &error)) return true;
  *failed = !drawFailure.empty() ? drawFailure : "making the bitmap's rows (" + error + ")";
  return false;
}

bool TextCommand::Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const {
  // Copies the glyphs so that every band starts from their page positions; moving them in place
  // would add up the shifts.
  std::vector<GLYPHPOS> moved = glyphs;
  for (GLYPHPOS& g : moved) g.ptl = band.Move(g.ptl);
  RECTL box = band.Move(background);
  STROBJ* string = CreateStringObject(moved.data(), static_cast<ULONG>(moved.size()), &box,
                                      givePositions ? TRUE : FALSE, text.c_str());
  if (string == nullptr) {
    *failed = "the string object";
    return false;
  }
  std::vector<RECTL> bars;
  for (const RECTL& r : extras) bars.push_back(band.Move(r));
  // The list of extra rectangles carries no count: an empty rectangle marks its end. With no
  // extras a null pointer is passed instead.
  bars.push_back({0, 0, 0, 0});
  RECTL opaqueRect = opaque.has_value() ? band.Move(*opaque) : RECTL{};
  FONTOBJ fo = font;
  // The low byte is the foreground mix and the next one the background mix; both simply paint the
  // brush.
  const MIX mix = R2_COPYPEN | (R2_COPYPEN << 8);
  const GraphicsDriverEntries& d = band.driver();
  BOOL done = FALSE;
  const char* routine = "EngTextOut";
  RECTL* extra = extras.empty() ? nullptr : bars.data();
  RECTL* opaqueArea = opaque.has_value() ? &opaqueRect : nullptr;
  const bool hooked = band.Hooked(HOOK_TEXTOUT, d.DrvTextOut != nullptr);
  POINTL origin = hooked ? brushOrigin : band.Move(brushOrigin);
  if (hooked) {
    routine = "DrvTextOut";
    done = d.DrvTextOut(band.surface(), string, &fo, clip, extra, opaqueArea, fore, opaqueBrush,
                        &origin, mix);
  } else {
    done = EngTextOut(band.surface(), string, &fo, clip, extra, opaqueArea, fore, opaqueBrush,
                      &origin, mix);
  }
  DeleteStringObject(string);
  return Done(done, routine, failed);
}

PathCommand::~PathCommand() { DeletePathObject(path); }

bool PathCommand::Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const {
  // At offset 0, 0 the command's own path is used without a copy. Only a moved copy may be deleted
  // below, as the destructor deletes the original.
  PATHOBJ* moved =
      band.dx() == 0 && band.dy() == 0 ? path : CreateMovedPath(path, band.dx(), band.dy());
  if (moved == nullptr) {
    *failed = "the path object";
    return false;
  }
  LINEATTRS la = attributes;  // a driver may move the style state along
  POINTL onPage = brushOrigin;
  POINTL inBand = band.Move(brushOrigin);
  const GraphicsDriverEntries& d = band.driver();
  SURFOBJ* so = band.surface();
  bool ok = true;
  // One combined call is used only when there are both a fill and a stroke and the driver hooks
  // it. Otherwise the fill comes first, so that the outline lies on top of it.
  if (fill != nullptr && stroke != nullptr &&
      band.Hooked(HOOK_STROKEANDFILLPATH, d.DrvStrokeAndFillPath != nullptr)) {
    ok = Done(d.DrvStrokeAndFillPath(so, moved, clip, xform, stroke, &la, fill, &onPage, fillMix,
                                     fillMode),
              "DrvStrokeAndFillPath", failed);
  } else {
    if (fill != nullptr) {
      ok = band.Hooked(HOOK_FILLPATH, d.DrvFillPath != nullptr)
               ? Done(d.DrvFillPath(so, moved, clip, fill, &onPage, fillMix, fillMode),
                      "DrvFillPath", failed)
               : Done(EngFillPath(so, moved, clip, fill, &inBand, fillMix, fillMode), "EngFillPath",
                      failed);
    }
    // After a failed fill the stroke is skipped, and failed keeps the name of the fill routine.
    if (ok && stroke != nullptr) {
      ok = band.Hooked(HOOK_STROKEPATH, d.DrvStrokePath != nullptr)
               ? Done(d.DrvStrokePath(so, moved, clip, xform, stroke, &onPage, &la, strokeMix),
                      "DrvStrokePath", failed)
               : Done(EngStrokePath(so, moved, clip, xform, stroke, &inBand, &la, strokeMix),
                      "EngStrokePath", failed);
    }
  }
  if (moved != path) DeletePathObject(moved);
  return ok;
}

// A line is also a path command: if the driver does not hook DrvLineTo, the inherited Replay
// strokes the path instead.
bool LineCommand::Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const {
  const GraphicsDriverEntries& d = band.driver();
  if (!band.Hooked(HOOK_LINETO, d.DrvLineTo != nullptr))
    return PathCommand::Replay(band, clip, failed);
  const POINTL a = band.Move(from);
  const POINTL b = band.Move(to);
  // The line's bounds move along with its end points, so all the coordinates the driver gets are
  // in the band.
  RECTL reach = band.Move(bounds);
  return Done(d.DrvLineTo(band.surface(), clip, stroke, a.x, a.y, b.x, b.y, &reach, strokeMix),
              "DrvLineTo", failed);
}

}  // namespace platform::application
