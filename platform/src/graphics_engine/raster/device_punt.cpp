/*
 * Draws on device surfaces by way of a memory bitmap. Each entry point works out the pixels its
 * call may touch, and a Punt reads that part through the driver's DrvCopyBits. The geometry is
 * then shifted into the bitmap, the ordinary Eng function draws there, and the result is copied
 * back. Callers keep to one order: construct the Punt, return TRUE if it is Empty, return FALSE if
 * Begin fails, draw, then End. The Punt's destructor releases whatever was acquired on each of
 * these ways out.
 */
#include "device_punt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../clip_region.h"
#include "../engine_internal.h"
#include "../path_geometry.h"
#include "path_drawing.h"
#include "platform/graphics_objects.h"
#include "platform/winddi_driver.h"

namespace engine {

namespace {

// Marks that this thread is inside a punt. Should the driver's copy come back into the engine with
// a device surface, Begin refuses instead of punting without end.
thread_local int g_punting = 0;

RECTL Ordered(const RECTL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

// An empty rectangle must not take part: the starting value (0, 0, 0, 0) would otherwise stretch
// the result to the surface's corner.
RECTL Union(const RECTL& a, const RECTL& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

LONG Clamped(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The pixels a path's points can reach, widened by pad pixels on every side.
bool BoundsOfPath(PATHOBJ* ppo, double pad, RECTL* bounds) {
  std::vector<Figure> figures;
  // An unknown path fails, whereas a known path without points yields an empty rectangle, which
  // the caller's Punt reports as nothing to draw.
  if (!FiguresOfPath(ppo, &figures)) return false;
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const Figure& f : figures) {
    for (const PointD& p : f.points) {
      // The first point seeds the box, so the initial zeros do not pull it towards the origin.
      left = any ? std::min(left, p.x) : p.x;
      right = any ? std::max(right, p.x) : p.x;
      top = any ? std::min(top, p.y) : p.y;
      bottom = any ? std::max(bottom, p.y) : p.y;
      any = true;
    }
  }
  if (!any) {
    *bounds = {0, 0, 0, 0};
    return true;
  }
  // Limits the value before the cast, since converting an out-of-range double to an integer is
  // undefined, and then clamps it to LONG. Right and bottom are exclusive, hence the extra 1: x
  // from 2.5 to 7.25 with a pad of 1 gives left 1 and right 10.
  auto whole = [](double v) { return Clamped(static_cast<int64_t>(std::clamp(v, -3e9, 3e9))); };
  *bounds = {whole(std::floor(left - pad)), whole(std::floor(top - pad)),
             whole(std::ceil(right + pad) + 1), whole(std::ceil(bottom + pad) + 1)};
  return true;
}

// Every glyph position of a string.
std::vector<GLYPHPOS> GlyphsOf(STROBJ* pstro) {
  std::vector<GLYPHPOS> all;
  STROBJ_vEnumStart(pstro);
  bool more = true;
  while (more) {
    ULONG count = 0;
    GLYPHPOS* batch = nullptr;
    more = STROBJ_bEnum(pstro, &count, &batch) != FALSE;
    // The batch is stored before more is tested, because the call that returns FALSE can still
    // deliver the last glyphs.
    if (batch != nullptr) all.insert(all.end(), batch, batch + count);
  }
  return all;
}

RECTL BoundsOfGlyphs(const std::vector<GLYPHPOS>& glyphs) {
  RECTL bounds{0, 0, 0, 0};
  for (const GLYPHPOS& g : glyphs) {
    // A glyph without a bitmap marks no pixels and adds nothing to the bounds.
    if (g.pgdf == nullptr || g.pgdf->pgb == nullptr) continue;
    const GLYPHBITS* gb = g.pgdf->pgb;
    // The bitmap's corner is the glyph position plus the bitmap's own origin: position (100, 50),
    // origin (1, -9) and size 7 by 10 cover (101, 41) to (108, 51).
    const int64_t left = int64_t{g.ptl.x} + gb->ptlOrigin.x;
    const int64_t top = int64_t{g.ptl.y} + gb->ptlOrigin.y;
    bounds = Union(bounds, {Clamped(left), Clamped(top), Clamped(left + gb->sizlBitmap.cx),
                            Clamped(top + gb->sizlBitmap.cy)});
  }
  return bounds;
}

// A list of extra rectangles has no count; an all-zero rectangle ends it.
bool IsEndOfList(const RECTL& r) {
  return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

// One punted call: the part of the device surface it may touch, read into a bitmap of the
// surface's format, and the call's geometry moved into that bitmap.
class Punt {
 public:
  Punt(SURFOBJ* device, CLIPOBJ* pco, const RECTL& reach) : device_(device) {
    // Cutting to the surface keeps the bitmap no larger than needed and makes area_.left and
    // area_.top at least 0, so dx() and dy() can negate them without overflow.
    area_ = Intersect(Ordered(reach), {0, 0, device->sizlBitmap.cx, device->sizlBitmap.cy});
    if (pco != nullptr && pco->iDComplexity != DC_TRIVIAL) area_ = Intersect(area_, pco->rclBounds);
    if (IsEmpty(area_)) return;
    if (!ClipRectanglesFor(pco, area_, CD_RIGHTDOWN, &rects_)) {
      // The area stays non-empty here, so the failure is reported by Begin and not mistaken for an
      // empty call.
      walkable_ = false;
    } else if (rects_.empty()) {
      // The clip bounds met the area but none of the region's rectangles did, so the call becomes
      // an empty one and the driver is not asked for a copy.
      area_ = {0, 0, 0, 0};
    }
  }
  ~Punt() {
    if (clip_ != nullptr) EngDeleteClip(clip_);
    // The surface is unlocked before it is deleted. Each step tests its own member because Begin
    // can stop at any point.
    if (target_ != nullptr) EngUnlockSurface(target_);
    if (bitmap_ != nullptr) EngDeleteSurface(reinterpret_cast<HSURF>(bitmap_));
    // Only a Punt that raised the counter lowers it; one refused because another was running must
    // leave that one's mark in place.
    if (entered_) --g_punting;
  }
  Punt(const Punt&) = delete;
  Punt& operator=(const Punt&) = delete;

  // Nothing of the surface can change.
  bool Empty() const { return IsEmpty(area_); }

  // Reads the area through the driver and moves the clip region into the bitmap; false when
  // the driver cannot copy, the clip cannot be walked or a punt is already running.
  bool Begin() {
    if (g_punting != 0 || !walkable_) return false;
    ++g_punting;
    entered_ = true;
    copy_ = reinterpret_cast<PFN_DrvCopyBits>(DriverFunction(device_->hdev, INDEX_DrvCopyBits));
    // The bitmap takes the surface's own format, so the format must have a fixed pixel size that
    // the engine can draw in.
    if (copy_ == nullptr || BitsPerPixelOfFormat(device_->iBitmapFormat) == 0 ||
        IsRleFormat(device_->iBitmapFormat)) {
      return false;
    }
    // Changes rects_ in place from surface to bitmap coordinates, so Begin may run only once for
    // each Punt.
    for (RECTL& r : rects_) r = Moved(r);
    clip_ = EngCreateClip();
    if (clip_ == nullptr ||
        !platform::SetClipRegion(clip_, rects_.data(), static_cast<ULONG>(rects_.size()))) {
      return false;
    }
    const SIZEL size{area_.right - area_.left, area_.bottom - area_.top};
    bitmap_ =
        EngCreateBitmap(size, 0, device_->iBitmapFormat, BMF_TOPDOWN | BMF_NOZEROINIT, nullptr);
    // The bitmap belongs to the device: its style steps apply to lines drawn there.
    if (bitmap_ == nullptr ||
        !EngAssociateSurface(reinterpret_cast<HSURF>(bitmap_), device_->hdev, 0)) {
      return false;
    }
    target_ = EngLockSurface(reinterpret_cast<HSURF>(bitmap_));
    if (target_ == nullptr) return false;
    RECTL all{0, 0, size.cx, size.cy};
    POINTL from{area_.left, area_.top};
    // The whole area is read even where the clip hides it. End writes the full rectangle back
    // without a clip, so the hidden pixels must hold what the surface already shows.
    return copy_(target_, device_, nullptr, nullptr, &all, &from) != FALSE;
  }

  // Copies the drawn area back to the device surface.
  BOOL End(BOOL drawn) {
    // After a failed drawing the bitmap is dropped and the device surface keeps its old pixels.
    if (!drawn) return FALSE;
    RECTL to = area_;
    POINTL from{0, 0};
    return copy_(device_, target_, nullptr, nullptr, &to, &from);
  }

  SURFOBJ* target() const { return target_; }
  CLIPOBJ* clip() const { return clip_; }
  LONG dx() const { return -area_.left; }
  LONG dy() const { return -area_.top; }
  // With the area's left edge at 100, x = 130 becomes 30. Coordinates outside the area are moved
  // too, not cut; the sum is clamped to the LONG range.
  RECTL Moved(const RECTL& r) const {
    return {Clamped(int64_t{r.left} + dx()), Clamped(int64_t{r.top} + dy()),
            Clamped(int64_t{r.right} + dx()), Clamped(int64_t{r.bottom} + dy())};
  }
  POINTL Moved(const POINTL& p) const {
    return {Clamped(int64_t{p.x} + dx()), Clamped(int64_t{p.y} + dy())};
  }

 private:
  SURFOBJ* device_;
  RECTL area_{};
  std::vector<RECTL> rects_;  // the clip region within the area
  bool walkable_ = true;
  bool entered_ = false;
  PFN_DrvCopyBits copy_ = nullptr;
  CLIPOBJ* clip_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  SURFOBJ* target_ = nullptr;
};

// A brush origin moved into the bitmap; (0, 0) stands for none.
POINTL MovedOrigin(const Punt& punt, const POINTL* origin) {
  // A missing origin must be moved as well, or the pattern would shift with the area. With the
  // area at x = 100 and a pattern 8 wide, surface column 103 uses pattern column 7; in the bitmap
  // it is column 3, and 3 - (-100) = 103 gives 7 again.
  return punt.Moved(origin != nullptr ? *origin : POINTL{0, 0});
}

}  // namespace

bool IsDeviceSurface(const SURFOBJ* pso) {
  return pso != nullptr && (pso->iType == STYPE_DEVICE || pso->iType == STYPE_DEVBITMAP);
}

BOOL PuntBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                ROP4 rop4) {
  if (prclTrg == nullptr) return FALSE;
  Punt punt(psoTrg, pco, *prclTrg);
  // Empty comes before Begin so that a fully clipped call succeeds even when the driver offers no
  // copy function.
  if (punt.Empty()) return TRUE;
  if (!punt.Begin()) return FALSE;
  // The source and mask points go with the target rectangle's corner, which moves whole.
  RECTL ordered = Ordered(*prclTrg);
  // The full rectangle is moved, not the part cut to the area, because pptlSrc and pptlMask refer
  // to its corner.
  RECTL target = punt.Moved(ordered);
  POINTL brush = MovedOrigin(punt, pptlBrush);
  return punt.End(EngBitBlt(punt.target(), psoSrc, psoMask, punt.clip(), pxlo, &target, pptlSrc,
                            pptlMask, pbo, &brush, rop4));
}

BOOL PuntStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                    XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                    RECTL* prclSrc, POINTL* pptlMask, ULONG iMode) {
  if (prclDest == nullptr) return FALSE;
  Punt punt(psoDest, pco, *prclDest);
  if (punt.Empty()) return TRUE;
  if (!punt.Begin()) return FALSE;
  RECTL dest = punt.Moved(*prclDest);  // keeps its orientation (mirroring)
  POINTL origin = MovedOrigin(punt, pptlHTOrg);
  return punt.End(EngStretchBlt(punt.target(), psoSrc, psoMask, punt.clip(), pxlo, pca, &origin,
                                &dest, prclSrc, pptlMask, iMode));
}

BOOL PuntPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  // Paint has no rectangle of its own, so its reach is the whole surface and only the clip narrows
  // it.
  Punt punt(pso, pco, {0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy});
  if (punt.Empty()) return TRUE;
  if (!punt.Begin()) return FALSE;
  POINTL brush = MovedOrigin(punt, pptlBrushOrg);
  return punt.End(EngPaint(punt.target(), punt.clip(), pbo, &brush, mix));
}

BOOL PuntTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                 RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                 MIX mix) {
  if (pstro == nullptr) return FALSE;
  // The glyphs are gathered first because they serve twice: for the reach of the call and, once
  // moved, for the new string.
  std::vector<GLYPHPOS> glyphs = GlyphsOf(pstro);
  RECTL reach = BoundsOfGlyphs(glyphs);
  if (prclOpaque != nullptr) reach = Union(reach, Ordered(*prclOpaque));
  std::vector<RECTL> extras;
  for (RECTL* r = prclExtra; r != nullptr && !IsEndOfList(*r); ++r) {
    extras.push_back(*r);
    reach = Union(reach, Ordered(*r));
  }
  Punt punt(pso, pco, reach);
  if (punt.Empty()) return TRUE;
  if (!punt.Begin()) return FALSE;
  for (GLYPHPOS& g : glyphs) g.ptl = punt.Moved(g.ptl);
  for (RECTL& r : extras) r = punt.Moved(r);
  // The copied list needs its own terminator, as the loop above stopped before the caller's.
  extras.push_back({0, 0, 0, 0});
  RECTL background = punt.Moved(pstro->rclBkGround);
  STROBJ* moved = platform::CreateStringObject(glyphs.data(), static_cast<ULONG>(glyphs.size()),
                                               &background, pstro->pgp != nullptr);
  // Returning without End leaves the surface as it was; the destructor still frees the bitmap and
  // the clip.
  if (moved == nullptr) return FALSE;
  RECTL opaque = prclOpaque != nullptr ? punt.Moved(*prclOpaque) : RECTL{};
  POINTL origin = MovedOrigin(punt, pptlOrg);
  BOOL drawn = EngTextOut(
      punt.target(), moved, pfo, punt.clip(), prclExtra != nullptr ? extras.data() : nullptr,
      prclOpaque != nullptr ? &opaque : nullptr, pboFore, pboOpaque, &origin, mix);
  platform::DeleteStringObject(moved);
  return punt.End(drawn);
}

namespace {

// Shared by the path calls. The draw function is a plain pointer, so its lambdas capture nothing
// and take their arguments from call, which stays on the caller's stack until this returns.
BOOL PuntPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, double pad,
              BOOL (*draw)(SURFOBJ*, PATHOBJ*, CLIPOBJ*, const POINTL&, const void*),
              const POINTL* origin, const void* call) {
  RECTL reach;
  if (!BoundsOfPath(ppo, pad, &reach)) return FALSE;
  Punt punt(pso, pco, reach);
  if (punt.Empty()) return TRUE;
  if (!punt.Begin()) return FALSE;
  // The path moves by whole pixels, which keeps each point's fraction and so its place within a
  // pixel.
  PATHOBJ* moved = TranslatedPath(ppo, punt.dx(), punt.dy());
  if (moved == nullptr) return FALSE;
  BOOL drawn = draw(punt.target(), moved, punt.clip(), MovedOrigin(punt, origin), call);
  // The moved path belongs to this function and is deleted whether or not the drawing succeeded.
  platform::DeletePathObject(moved);
  return punt.End(drawn);
}

// How far a stroke reaches beyond its points: half its width, more at mitered joins and
// square caps.
double StrokeReach(XFORMOBJ* pxo, const LINEATTRS* la) {
  // A line that is not geometric gets a pad of one pixel.
  if (la == nullptr || (la->fl & LA_GEOMETRIC) == 0) return 1;
  double scale = 1;
  const double half = GeometricWidth(pxo, *la, &scale) / 2;
  // The floor of 1.5 covers square caps, whose corners lie about 1.42 half widths from the end
  // point.
  const double miter = la->iJoin == JOIN_MITER ? std::max<double>(la->eMiterLimit, 1.5) : 1.5;
  // With a half width of 5, a miter limit of 10 gives 5 * 10 + 2 = 52 pixels, and a join of
  // another kind 5 * 1.5 + 2 = 9.5.
  return half * (std::isfinite(miter) ? miter : 1.5) + 2;
}

struct FillCall {
  BRUSHOBJ* pbo;
  MIX mix;
  FLONG options;
};

struct StrokeCall {
  XFORMOBJ* pxo;
  BRUSHOBJ* pbo;
  LINEATTRS* la;
  MIX mix;
};

struct StrokeAndFillCall {
  XFORMOBJ* pxo;
  BRUSHOBJ* stroke;
  LINEATTRS* la;
  BRUSHOBJ* fill;
  MIX mix;
  FLONG options;
};

}  // namespace

BOOL PuntFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                  MIX mix, FLONG flOptions) {
  const FillCall call{pbo, mix, flOptions};
  return PuntPath(
      pso, ppo, pco, 1,
      [](SURFOBJ* s, PATHOBJ* p, CLIPOBJ* c, const POINTL& o, const void* data) {
        const auto* f = static_cast<const FillCall*>(data);
        // EngFillPath takes a pointer to a non-const point, so the lambda hands it a local copy of
        // the origin.
        POINTL origin = o;
        return EngFillPath(s, p, c, f->pbo, &origin, f->mix, f->options);
      },
      pptlBrushOrg, &call);
}

BOOL PuntStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                    POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix) {
  const StrokeCall call{pxo, pbo, plineattrs, mix};
  return PuntPath(
      pso, ppo, pco, StrokeReach(pxo, plineattrs),
      [](SURFOBJ* s, PATHOBJ* p, CLIPOBJ* c, const POINTL& o, const void* data) {
        const auto* k = static_cast<const StrokeCall*>(data);
        POINTL origin = o;
        return EngStrokePath(s, p, c, k->pxo, k->pbo, &origin, k->la, k->mix);
      },
      pptlBrushOrg, &call);
}

BOOL PuntStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                           BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                           POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
  const StrokeAndFillCall call{pxo, pboStroke, plineattrs, pboFill, mixFill, flOptions};
  return PuntPath(
      pso, ppo, pco, StrokeReach(pxo, plineattrs),
      [](SURFOBJ* s, PATHOBJ* p, CLIPOBJ* c, const POINTL& o, const void* data) {
        const auto* k = static_cast<const StrokeAndFillCall*>(data);
        POINTL origin = o;
        return EngStrokeAndFillPath(s, p, c, k->pxo, k->stroke, k->la, k->fill, &origin, k->mix,
                                    k->options);
      },
      pptlBrushOrg, &call);
}

BOOL PuntLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
                RECTL* prclBounds, MIX mix) {
  // The extra 1 takes in the last pixel, as right and bottom are exclusive, and keeps horizontal
  // and vertical lines from having an empty reach: (10, 5) to (3, 5) gives (3, 5, 11, 6).
  const RECTL reach{std::min(x1, x2), std::min(y1, y2), Clamped(int64_t{std::max(x1, x2)} + 1),
                    Clamped(int64_t{std::max(y1, y2)} + 1)};
  Punt punt(pso, pco, reach);
  if (punt.Empty()) return TRUE;
  if (!punt.Begin()) return FALSE;
  // The end points keep their order, even though the reach was built from their minimum and
  // maximum.
  const POINTL a = punt.Moved(POINTL{x1, y1});
  const POINTL b = punt.Moved(POINTL{x2, y2});
  RECTL bounds = prclBounds != nullptr ? punt.Moved(*prclBounds) : RECTL{};
  return punt.End(EngLineTo(punt.target(), punt.clip(), pbo, a.x, a.y, b.x, b.y,
                            prclBounds != nullptr ? &bounds : nullptr, mix));
}

}  // namespace engine
