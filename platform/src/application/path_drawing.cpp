// Lines, polylines, polygons and paths: the application's path in 28.4 fixed point, its pen as
// line attributes, recorded as one path call (or a line call for a plain cosmetic line).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document_resources.h"
#include "page_recording.h"
#include "platform/drawing_api.h"
#include "platform/graphics_objects.h"

namespace platform {

namespace {

// 2^27 pixels: the reach of a 28.4 fixed-point coordinate.
constexpr double kFarthestPixel = 134217727.0;

// The low byte mixes the foreground and the high byte the background, so this one paints both.
constexpr MIX kCopyPen = R2_COPYPEN | (R2_COPYPEN << 8);
// R2_NOP in the background byte leaves the page showing between the marks of a transparent brush.
constexpr MIX kCopyPenOverNothing = R2_COPYPEN | (R2_NOP << 8);

// Standard dash patterns: drawn, left out, drawn, ...
std::vector<double> StandardDashes(LineStyle style) {
  // The lengths are style units for a cosmetic pen and multiples of the pen width for a geometric
  // one. Solid and Alternate have no dashes.
  switch (style) {
    case LineStyle::Dash: return {3, 1};
    case LineStyle::Dot: return {1, 1};
    case LineStyle::DashDot: return {3, 1, 1, 1};
    case LineStyle::DashDotDot: return {3, 1, 1, 1, 1, 1};
    default: return {};
  }
}

// The pen as line attributes, with its dash pattern in style; false with the reason.
bool AttributesOf(const Pen& pen, LINEATTRS* la, std::vector<FLOAT_LONG>* style,
                  std::string* error) {
  *la = LINEATTRS{};
  style->clear();
  switch (pen.cap) {
    case LineCap::Round: la->iEndCap = ENDCAP_ROUND; break;
    case LineCap::Square: la->iEndCap = ENDCAP_SQUARE; break;
    case LineCap::Flat: la->iEndCap = ENDCAP_BUTT; break;
  }
  switch (pen.join) {
    case LineJoin::Round: la->iJoin = JOIN_ROUND; break;
    case LineJoin::Bevel: la->iJoin = JOIN_BEVEL; break;
    case LineJoin::Miter: la->iJoin = JOIN_MITER; break;
  }
  // NaN compares false with everything, so the second test alone would let it through.
  if (!std::isfinite(pen.miterLimit) || pen.miterLimit < 1) {
    *error = "a miter limit below 1";
    return false;
  }
  la->eMiterLimit = static_cast<FLOATL>(pen.miterLimit);
  std::vector<double> dashes =
      pen.style == LineStyle::Custom ? pen.dashes : StandardDashes(pen.style);
  if (pen.style == LineStyle::Custom && dashes.empty()) {
    *error = "a custom line style without dashes";
    return false;
  }
  // The upper limit also keeps the rounding to LONG in the cosmetic branch within range.
  for (double d : dashes) {
    if (!std::isfinite(d) || d <= 0 || d > 1e7) {
      *error = "a dash length that is not a positive number";
      return false;
    }
  }
  // The branches fill different members of FLOAT_LONG: a cosmetic pen has whole numbers in l and
  // is one pixel wide whatever pen.width says, a geometric pen has floats in e. The flags in fl
  // tell a reader which member holds the value, so the two must change together.
  if (!pen.geometric) {
    la->elWidth.l = 1;
    if (pen.style == LineStyle::Alternate) {
      la->fl |= LA_ALTERNATE;
      return true;
    }
    for (double d : dashes) {
      // A custom dash of 0.5 rounds up to 1 and passes; 0.4 rounds to 0 and is refused.
      const LONG units = static_cast<LONG>(std::lround(d));
      if (units < 1) {
        *error = "a cosmetic dash shorter than one style unit";
        return false;
      }
      FLOAT_LONG element;
      element.l = units;
      style->push_back(element);
    }
  } else {
    if (!std::isfinite(pen.width) || pen.width <= 0 || pen.width > 1e6) {
      *error = "a geometric pen width that is not a positive number of pixels";
      return false;
    }
    if (pen.style == LineStyle::Alternate) {
      *error = "alternate lines are cosmetic";
      return false;
    }
    la->fl = LA_GEOMETRIC;
    la->elWidth.e = static_cast<FLOATL>(pen.width);
    // Standard dashes grow with the pen, custom ones are taken as given: a Dash pen 4 pixels wide
    // draws 12 and leaves out 4.
    const double unit = pen.style == LineStyle::Custom ? 1 : pen.width;
    for (double d : dashes) {
      FLOAT_LONG element;
      element.e = static_cast<FLOATL>(d * unit);
      style->push_back(element);
    }
  }
  // pstyle is left null here; RecordPath points it at the vector.
  if (!style->empty()) {
    la->fl |= LA_STYLED;
    la->cstyle = static_cast<ULONG>(style->size());
  }
  return true;
}

// How far beyond its points a pen can draw.
double ReachOf(const Pen& pen) {
  if (!pen.geometric) return 1;
  // A miter tip can stand out by half the width times the limit. The factor 1.5 covers the corner
  // of a square cap, about 1.42 half widths from the end point. With a limit of 10, a pen 10
  // pixels wide reaches 5 * 10 + 2 = 52 pixels.
  const double miter = pen.join == LineJoin::Miter ? std::max(pen.miterLimit, 1.5) : 1.5;
  return pen.width / 2 * miter + 2;
}

// Casting a double beyond the range of LONG is undefined, and a far point with a large miter limit
// can get there, so the value is clamped first.
LONG Whole(double v) { return static_cast<LONG>(std::clamp(v, -2147483648.0, 2147483647.0)); }

}  // namespace

// Rounds to the nearest sixteenth of a pixel: 2.3 becomes 37, which is 2.3125. At the limit the
// product is 2147483632, which still fits a FIX. A bad coordinate clears valid_ for good, so the
// building methods need not report it: RecordPath refuses the whole path later.
bool Path::Point(double x, double y, POINTFIX* out) {
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kFarthestPixel ||
      std::fabs(y) > kFarthestPixel) {
    valid_ = false;
    return false;
  }
  *out = {static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))};
  return true;
}

// Starts a new figure and leaves the one before it open. Without a segment after it, the figure
// stays a lone point.
void Path::MoveTo(double x, double y) {
  POINTFIX p{};
  if (!Point(x, y, &p)) return;
  figures_.push_back({p, {}, false});
}

void Path::LineTo(double x, double y) {
  POINTFIX p{};
  if (!Point(x, y, &p)) return;
  if (!Continue()) return;
  // Neighbouring lines share one segment, so a polyline of 100 points ends up as a start point and
  // a single run of 99.
  auto& segments = figures_.back().segments;
  if (!segments.empty() && !segments.back().bezier) {
    segments.back().points.push_back(p);
  } else {
    segments.push_back({false, {p}});
  }
}

void Path::BezierTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  POINTFIX a{}, b{}, c{};
  // All three points are converted before one is stored, so a Bezier segment holds a multiple of
  // three points even when a call fails.
  if (!Point(x1, y1, &a) || !Point(x2, y2, &b) || !Point(x3, y3, &c)) return;
  if (!Continue()) return;
  auto& segments = figures_.back().segments;
  if (!segments.empty() && segments.back().bezier) {
    segments.back().points.insert(segments.back().points.end(), {a, b, c});
  } else {
    segments.push_back({true, {a, b, c}});
  }
}

// Makes figures_.back() ready to take a segment. Without a figure there is no start point, and the
// path becomes invalid.
bool Path::Continue() {
  if (figures_.empty()) {
    valid_ = false;
    return false;
  }
  // After a closed figure the next one starts where that one did.
  if (figures_.back().closed) figures_.push_back({figures_.back().start, {}, false});
  return true;
}

// Only marks the figure; the closing edge comes from PD_CLOSEFIGURE in RecordPath. Closing twice
// changes nothing more.
void Path::Close() {
  if (figures_.empty()) {
    valid_ = false;
    return;
  }
  figures_.back().closed = true;
}

// Shared end of the line, polyline, polygon and path calls: turns the figures into PATHDATA
// records, the pen and brush into engine objects, and records the command with its bounds. Callers
// run Drawing() first, so page_ is set. A non-null line must hold two end points and makes the
// command a LineCommand.
bool PrintDocument::RecordPath(const Path& path, const Pen* pen, const Brush& brush, FillMode mode,
                               bool closeFigures, const POINTL* line) {
  if (!path.valid()) {
    return Refuse(
        "the path has a point beyond 2^27 pixels or not a number, or a segment "
        "before its first MoveTo");
  }
  const bool filled = brush.kind() != Brush::Kind::None;
  if (filled && !UsableBrush(brush)) return false;
  // With nothing to draw the call succeeds and leaves no command behind.
  if (path.empty() || (pen == nullptr && !filled)) return true;

  std::vector<PATHDATA> records;
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  // Bezier control points count as well. A curve lies within the hull of its control points, so
  // the box may be too large but never too small.
  auto include = [&](const POINTFIX& p) {
    const double x = p.x / 16.0, y = p.y / 16.0;
    left = any ? std::min(left, x) : x;
    right = any ? std::max(right, x) : x;
    top = any ? std::min(top, y) : y;
    bottom = any ? std::max(bottom, y) : y;
    any = true;
  };
  for (const Path::Figure& f : path.figures()) {
    include(f.start);
    records.push_back({PD_BEGINSUBPATH, 1, const_cast<POINTFIX*>(&f.start)});
    for (const Path::Segment& s : f.segments) {
      for (const POINTFIX& p : s.points) include(p);
      records.push_back({s.bezier ? PD_BEZIERS : 0, static_cast<ULONG>(s.points.size()),
                         const_cast<POINTFIX*>(s.points.data())});
    }
    // The end flags belong on the figure's last record, which for a lone point is its
    // PD_BEGINSUBPATH record.
    records.back().flags |= PD_ENDSUBPATH | (f.closed || closeFigures ? PD_CLOSEFIGURE : 0);
  }

  std::unique_ptr<application::PathCommand> command =
      line != nullptr ? std::make_unique<application::LineCommand>()
                      : std::make_unique<application::PathCommand>();
  command->path = CreatePathObject(records.data(), static_cast<ULONG>(records.size()));
  if (command->path == nullptr) return Refuse("the path object could not be made");
  command->xform = resources_->identity;
  command->brushOrigin = page_->brushOrigin;
  double reach = 1;
  if (pen != nullptr) {
    if (!AttributesOf(*pen, &command->attributes, &command->style, &lastError_)) {
      lastError_ = "pen: " + lastError_;
      return false;
    }
    // style is a member of the same command, so the pointer holds as long as the vector is not
    // changed afterwards.
    command->attributes.pstyle = command->style.empty() ? nullptr : command->style.data();
    command->stroke = page_->brushes.OfColour(pen->colour, &lastError_);
    if (command->stroke == nullptr) return false;
    reach = std::max(reach, ReachOf(*pen));
  }
  if (filled) {
    command->fill = page_->brushes.Of(brush, &lastError_);
    if (command->fill == nullptr) return false;
    command->fillMix = application::IsTransparent(brush) ? kCopyPenOverNothing : kCopyPen;
  }
  command->fillMode = mode == FillMode::Winding ? FP_WINDINGMODE : FP_ALTERNATEMODE;
  command->strokeMix = kCopyPen;
  if (line != nullptr) {
    auto* l = static_cast<application::LineCommand*>(command.get());
    l->from = line[0];
    l->to = line[1];
  }
  // The right and bottom edges of a RECTL are outside it, hence the extra 1. A cosmetic line from
  // (10, 10) to (20, 10) has a reach of 1 and gives {9, 9, 22, 12}.
  const RECTL bounds{Whole(std::floor(left - reach)), Whole(std::floor(top - reach)),
                     Whole(std::ceil(right + reach) + 1), Whole(std::ceil(bottom + reach) + 1)};
  Record(std::move(command), bounds);
  return true;
}

bool PrintDocument::DrawLine(POINTL from, POINTL to, const Pen& pen) {
  if (!Drawing()) return false;
  Path path;
  path.MoveTo(from.x, from.y);
  path.LineTo(to.x, to.y);
  const bool plain = !pen.geometric && pen.style == LineStyle::Solid;
  if (plain) {
    // A driver that draws lines itself gets a solid colour; a dithered one goes as a path.
    std::string error;
    BRUSHOBJ* brush = page_->brushes.OfColour(pen.colour, &error);
    if (brush == nullptr) return Refuse(error);
    if (brush->iSolidColor != BRUSH_REALIZE) {
      // RecordPath copies both points into the command, so a local array is enough.
      const POINTL ends[2] = {from, to};
      return RecordPath(path, &pen, Brush::None(), FillMode::Alternate, false, ends);
    }
  }
  return RecordPath(path, &pen, Brush::None(), FillMode::Alternate, false, nullptr);
}

bool PrintDocument::DrawPolyline(std::span<const POINTL> points, const Pen& pen) {
  if (!Drawing()) return false;
  if (points.size() < 2) return Refuse("a polyline has at least two points");
  Path path;
  path.MoveTo(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i].x, points[i].y);
  return RecordPath(path, &pen, Brush::None(), FillMode::Alternate, false, nullptr);
}

// Two points are accepted and give a line there and back. A null pen leaves out the outline, a
// brush of kind None the filling.
bool PrintDocument::DrawPolygon(std::span<const POINTL> points, const Pen* pen, const Brush& brush,
                                FillMode mode) {
  if (!Drawing()) return false;
  if (points.size() < 2) return Refuse("a polygon has at least two points");
  Path path;
  path.MoveTo(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i].x, points[i].y);
  path.Close();
  return RecordPath(path, pen, brush, mode, true, nullptr);
}

// Unlike DrawPolygon, this closes only the figures on which the path itself had Close called.
bool PrintDocument::DrawPath(const Path& path, const Pen* pen, const Brush& brush, FillMode mode) {
  if (!Drawing()) return false;
  return RecordPath(path, pen, brush, mode, false, nullptr);
}

}  // namespace platform
