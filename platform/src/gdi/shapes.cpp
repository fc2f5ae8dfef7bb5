// Lines with pens and rectangles with brushes.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/winuser.h"
#include "transfer.h"

using namespace platform::gdi;

namespace {

// Everything here is already in device pixels and raw colour. One instance lives for one WithPen
// call, so the dash phase in step runs on across the lines of that call and restarts at zero in
// the next.
struct PenPlot {
  Dc& dc;
  Surface& surface;
  RECT area;
  uint32_t raw;
  int width;
  int style;
  int step = 0;

  // Even pattern entries are marks and odd ones gaps; each call moves the phase on by one. A
  // PS_DASH pen repeats after 24 steps: 0 to 17 draw, 18 to 23 skip, 24 draws again.
  bool DashOn() {
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const int* pattern = nullptr;
    int count = 0;
    switch (style) {
      case PS_DASH: pattern = dash, count = 2; break;
      case PS_DOT: pattern = dot, count = 2; break;
      case PS_DASHDOT: pattern = dashDot, count = 4; break;
      case PS_DASHDOTDOT: pattern = dashDotDot, count = 6; break;
      default: return true;
    }
    int total = 0;
    for (int i = 0; i < count; ++i) total += pattern[i];
    int at = step++ % total;
    for (int i = 0; i < count; ++i) {
      if (at < pattern[i]) return (i & 1) == 0;
      at -= pattern[i];
    }
    return true;
  }

  void Dot(int x, int y) {
    // The dash test comes before the clip test, so clipped pixels still use up pattern steps and
    // clipping does not shift the dashes. A pen wider than one pixel bypasses DashOn and is drawn
    // unbroken.
    if (width > 1 || DashOn()) {
      // The stamp is a square starting half a width before the point: width 3 covers x-1 to x+1,
      // width 4 covers x-2 to x+1.
      int half = width > 1 ? width / 2 : 0;
      int size = width > 1 ? width : 1;
      for (int v = y - half; v < y - half + size; ++v) {
        for (int u = x - half; u < x - half + size; ++u) {
          if (u < area.left || v < area.top || u >= area.right || v >= area.bottom) continue;
          surface.Set(u, v, Rop2(dc.state.rop2, raw, surface.Get(u, v), surface.Mask()));
        }
      }
    }
  }

  // Bresenham from a to b, without b.
  void Line(POINT a, POINT b) {
    int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    // dy is kept negative so that one error term serves both axes. From (0,0) to (3,1) the error
    // starts at 2 and the loop plots (0,0), (1,0) and (2,1).
    int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    int x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
      Dot(x, y);
      int e2 = 2 * error;
      if (e2 >= dy) {
        error += dy;
        x += sx;
      }
      if (e2 <= dx) {
        error += dx;
        y += sy;
      }
    }
  }
};

bool WithPen(HDC handle, const std::function<void(PenPlot&)>& draw) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return false;
  Surface* s = dc->Target();
  if (s == nullptr) return false;
  auto* pen = FindAs<Pen>(dc->state.pen, Kind::Pen);
  if (pen == nullptr || pen->style == PS_NULL) return true;
  // The initialisers follow the member order of PenPlot, with step left at zero. A pen of width 0
  // becomes one device pixel wide.
  PenPlot plot{*dc,
               *s,
               DrawableArea(*dc),
               RawFor(*s, pen->color),
               std::max(1, ScaleX(dc->state, pen->width)),
               pen->style};
  draw(plot);
  return true;
}

// Callers may pass a system colour index plus one in place of a handle, so the value 6 yields the
// brush of colour 5. Null and larger values come back unchanged.
HBRUSH ResolveBrush(HBRUSH brush) {
  auto value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= COLOR_INFOBK + 1) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

// Transfer is given no brush, so the wanted one is put into the context for the call and the old
// one restored afterwards. Null keeps the selected brush.
bool FillDevice(Dc& dc, RECT r, HBRUSH brush, DWORD rop) {
  HGDIOBJ previous = dc.state.brush;
  if (brush != nullptr) dc.state.brush = ResolveBrush(brush);
  bool done = Transfer(dc, r, 0, 0, 0, 0, nullptr, rop, COLORONCOLOR);
  dc.state.brush = previous;
  return done;
}

// The corners are sorted after mapping, since the caller or a flipped axis may have them reversed.
RECT DeviceBox(const DcState& state, const RECT& logical) {
  POINT a = ToDevice(state, logical.left, logical.top);
  POINT b = ToDevice(state, logical.right, logical.bottom);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->state.current;
  dc->state.current = {x, y};
  return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  POINT from = ToDevice(dc->state, dc->state.current.x, dc->state.current.y);
  POINT to = ToDevice(dc->state, x, y);
  dc->state.current = {x, y};
  return WithPen(handle, [&](PenPlot& plot) { plot.Line(from, to); }) ? TRUE : FALSE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  return WithPen(handle,
                 [&](PenPlot& plot) {
                   for (int i = 1; i < count; ++i) {
                     plot.Line(ToDevice(dc->state, points[i - 1].x, points[i - 1].y),
                               ToDevice(dc->state, points[i].x, points[i].y));
                   }
                 })
             ? TRUE
             : FALSE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || dc->Target() == nullptr) return FALSE;
  RECT r = DeviceBox(dc->state, {left, top, right, bottom});
  auto* pen = FindAs<Pen>(dc->state.pen, Kind::Pen);
  bool outline = pen != nullptr && pen->style != PS_NULL;
  if (!outline) {
    // Without an outline the figure is one pixel smaller on the right and at the bottom.
    FillDevice(*dc, {r.left, r.top, r.right - 1, r.bottom - 1}, nullptr, PATCOPY);
    return TRUE;
  }
  int w = std::max(1, ScaleX(dc->state, pen->width));
  FillDevice(*dc, {r.left + w, r.top + w, r.right - w, r.bottom - w}, nullptr, PATCOPY);
  // The pen path is placed so that the stamps end flush with the box. For a box from 0 to 10 and w
  // 3, the path runs at 1 and 8 and the stamps cover 0 to 2 and 7 to 9.
  int inset = w / 2;
  POINT corners[5] = {{r.left + inset, r.top + inset},
                      {r.right - 1 - (w - 1 - inset), r.top + inset},
                      {r.right - 1 - (w - 1 - inset), r.bottom - 1 - (w - 1 - inset)},
                      {r.left + inset, r.bottom - 1 - (w - 1 - inset)},
                      {r.left + inset, r.top + inset}};
  WithPen(handle, [&](PenPlot& plot) {
    // Line omits its end point, which the next segment plots as its start; the repeated first
    // corner closes the loop.
    for (int i = 1; i < 5; ++i) plot.Line(corners[i - 1], corners[i]);
  });
  return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
  Dc* dc = FindDc(handle);
  // FillDevice would take a null brush to mean the selected one, so the brush has to be checked
  // here first.
  if (dc == nullptr || rect == nullptr ||
      FindAs<Brush>(ResolveBrush(brush), Kind::Brush) == nullptr) {
    return 0;
  }
  return FillDevice(*dc, DeviceBox(dc->state, *rect), brush, PATCOPY) ? 1 : 0;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr ||
      FindAs<Brush>(ResolveBrush(brush), Kind::Brush) == nullptr) {
    return 0;
  }
  RECT r = DeviceBox(dc->state, *rect);
  if (r.right <= r.left || r.bottom <= r.top) return 1;
  FillDevice(*dc, {r.left, r.top, r.right, r.top + 1}, brush, PATCOPY);
  FillDevice(*dc, {r.left, r.bottom - 1, r.right, r.bottom}, brush, PATCOPY);
  FillDevice(*dc, {r.left, r.top, r.left + 1, r.bottom}, brush, PATCOPY);
  FillDevice(*dc, {r.right - 1, r.top, r.right, r.bottom}, brush, PATCOPY);
  return 1;
}

BOOL InvertRect(HDC handle, const RECT* rect) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr) return FALSE;
  return FillDevice(*dc, DeviceBox(dc->state, *rect), nullptr, DSTINVERT) ? TRUE : FALSE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr) return FALSE;
  Surface* s = dc->Target();
  if (s == nullptr) return FALSE;
  RECT r = DeviceBox(dc->state, *rect);
  RECT area = DrawableArea(*dc);
  auto flip = [&](int x, int y) {
    if (x < area.left || y < area.top || x >= area.right || y >= area.bottom) return;
    // Inverting every second pixel by XOR means that a second call with the same rectangle
    // restores the picture.
    if (((x + y) & 1) == 0) s->Set(x, y, s->Get(x, y) ^ s->Mask());
  };
  for (int x = r.left; x < r.right; ++x) {
    flip(x, r.top);
    // A box one pixel high has a single row, and flipping it twice would cancel it out. The
    // columns below leave out the corners for the same reason.
    if (r.bottom - 1 > r.top) flip(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    flip(r.left, y);
    if (r.right - 1 > r.left) flip(r.right - 1, y);
  }
  return TRUE;
}
