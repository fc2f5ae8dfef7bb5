// Trackbar: a position in a range that the control moves itself (keys, clicks, dragging)
// before it tells its parent.
#include <algorithm>

#include "window.h"

namespace platform::user {
namespace {

// Reports a move that is already stored in the range. Only the thumb codes carry the position, cut
// to 16 bits; for the others the parent has to ask with TBM_GETPOS.
void Tell(Window* w, WORD code) {
  if (w->parent == nullptr) return;
  HWND handle = w->handle;
  UINT message = (w->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  WORD position = (code == TB_THUMBPOSITION || code == TB_THUMBTRACK)
                      ? static_cast<WORD>(w->range.position)
                      : 0;
  HWND parent = w->parent->handle;
  SendMessageW(parent, message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(handle));
  // Tracking is an intermediate report, so TB_ENDTRACK follows every other code but not this one.
  // The liveness checks cover a parent that destroys a window while handling the first message.
  if (code != TB_THUMBTRACK && FindLive(handle) != nullptr && FindLive(parent) != nullptr) {
    SendMessageW(parent, message, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(handle));
  }
}

// A maximum below the minimum is treated as equal to it, which keeps std::clamp's bounds valid and
// yields the minimum.
int Clamp(const RangeState& r, int value) {
  return std::clamp(value, r.minimum, std::max(r.minimum, r.maximum));
}

}  // namespace

// A user action on the trackbar: the code's step, or the thumb dragged to a position.
void TrackbarAction(Window* w, WORD code, int thumb) {
  RangeState& r = w->range;
  int target = r.position;
  switch (code) {
    case TB_LINEUP: target -= r.line; break;
    case TB_LINEDOWN: target += r.line; break;
    case TB_PAGEUP: target -= r.page; break;
    case TB_PAGEDOWN: target += r.page; break;
    case TB_TOP: target = r.minimum; break;
    case TB_BOTTOM: target = r.maximum; break;
    case TB_THUMBTRACK:
    case TB_THUMBPOSITION: target = thumb; break;
    default: return;
  }
  // Steps may overshoot and are cut here: at 95 with page 10 and maximum 100, TB_PAGEDOWN aims for
  // 105 and lands on 100.
  target = Clamp(r, target);
  bool thumbMove = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
  // A step that changes nothing is not reported, but a thumb move is, even when it ends where it
  // began.
  if (target == r.position && !thumbMove) return;  // already at that end
  // The position is stored before the parent is told, so a handler that sends TBM_GETPOS reads the
  // new value.
  r.position = target;
  w->invalid = true;
  if (thumbMove) {
    HWND handle = w->handle;
    Tell(w, TB_THUMBTRACK);
    // The window is looked up again because the TB_THUMBTRACK handler may have destroyed it. A
    // drag thus sends track, position and end, in that order.
    if (Window* live = FindLive(handle)) Tell(live, TB_THUMBPOSITION);
  } else {
    Tell(w, code);
  }
}

LRESULT TrackbarProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) return 0;
  RangeState& r = w->range;
  switch (message) {
    case TBM_GETPOS: return r.position;
    case TBM_SETPOS:
      r.position = Clamp(r, static_cast<int>(lParam));
      w->invalid = true;
      return 0;
    case TBM_GETRANGEMIN: return r.minimum;
    case TBM_GETRANGEMAX: return r.maximum;
    case TBM_SETRANGE:
      // The packed form holds signed 16-bit bounds, so the casts restore negatives: a low word of
      // 0xFFF6 becomes -10. Wider bounds need the two separate messages below.
      r.minimum = static_cast<SHORT>(LOWORD(lParam));
      r.maximum = static_cast<SHORT>(HIWORD(lParam));
      r.position = Clamp(r, r.position);
      w->invalid = true;
      return 0;
    case TBM_SETRANGEMIN:
      r.minimum = static_cast<int>(lParam);
      r.position = Clamp(r, r.position);
      w->invalid = true;
      return 0;
    case TBM_SETRANGEMAX:
      r.maximum = static_cast<int>(lParam);
      r.position = Clamp(r, r.position);
      w->invalid = true;
      return 0;
    // The frequency is kept at 1 or more, so 0 is stored as 1.
    case TBM_SETTICFREQ: r.ticFrequency = std::max(1, static_cast<int>(wParam)); return 0;
    case TBM_SETPAGESIZE: {
      int previous = r.page;
      r.page = static_cast<int>(lParam);
      return previous;
    }
    case TBM_GETPAGESIZE: return r.page;
    case TBM_SETLINESIZE: {
      int previous = r.line;
      r.line = static_cast<int>(lParam);
      return previous;
    }
    case TBM_GETLINESIZE: return r.line;
    case WM_KEYDOWN:
      if (int code = RangeKeyCode(wParam); code >= 0) TrackbarAction(w, static_cast<WORD>(code), 0);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

}  // namespace platform::user
