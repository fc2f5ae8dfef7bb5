// Scroll bar control: a range, a page and a position that only its owner moves; user
// actions become WM_HSCROLL / WM_VSCROLL to the parent.
#include <algorithm>

#include "window.h"

namespace platform::user {
namespace {

// The largest reachable position keeps a full page in view: with range 0 to 100 and page 10 it is
// 100 - 10 + 1 = 91. A page of 0 leaves the whole range reachable. A page longer than the range,
// or a maximum below the minimum, collapses the result to the minimum; the std::max calls keep the
// bounds in the order std::clamp requires.
int Clamp(const RangeState& r, int value) {
  int last = r.maximum;
  if (r.page > 0) last = std::max(r.minimum, r.maximum - r.page + 1);
  return std::clamp(value, r.minimum, std::max(r.minimum, last));
}

// Gate for the public functions below: only SB_CTL on a live scroll bar control passes. Otherwise
// the caller returns 0 or FALSE without sending a message.
Window* Bar(HWND handle, int bar) {
  Window* w = FindLive(handle);
  if (w == nullptr || bar != SB_CTL || w->kind != Kind::ScrollBar) return nullptr;
  return w;
}

}  // namespace

// A user action: the parent is told; the position stays until the parent moves it.
void ScrollBarAction(Window* w, WORD code, int thumb) {
  if (w->parent == nullptr) return;
  // Both handles are copied first, because the parent's handler may destroy either window, and w
  // must not be read after the send.
  HWND handle = w->handle;
  HWND parent = w->parent->handle;
  UINT message = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  // Only the two thumb codes carry a position, clamped and then cut to 16 bits: with range 0 to
  // 100 and page 10, a thumb at 120 is reported as 91.
  WORD position = (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)
                      ? static_cast<WORD>(Clamp(w->range, thumb))
                      : 0;
  SendMessageW(parent, message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(handle));
  // SB_ENDSCROLL closes the action, so one click normally gives the parent two messages. It is
  // skipped when the first handler destroyed the bar or the parent.
  if (FindLive(handle) != nullptr && FindLive(parent) != nullptr) {
    SendMessageW(parent, message, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(handle));
  }
}

LRESULT ScrollBarProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) return 0;
  RangeState& r = w->range;
  switch (message) {
    case SBM_SETPOS: {
      int previous = r.position;
      // The answer is the position before the change, unlike SBM_SETSCROLLINFO, which answers with
      // the new one.
      r.position = Clamp(r, static_cast<int>(wParam));
      w->invalid = true;
      return previous;
    }
    case SBM_GETPOS: return r.position;
    case SBM_SETRANGE: {
      int previous = r.position;
      r.minimum = static_cast<int>(wParam);
      r.maximum = static_cast<int>(lParam);
      // A narrower range can leave the old position outside it: with no page set, position 80
      // becomes 50 when 0 to 100 shrinks to 0 to 50.
      r.position = Clamp(r, r.position);
      w->invalid = true;
      return previous;
    }
    case SBM_GETRANGE:
      if (wParam != 0) *reinterpret_cast<int*>(wParam) = r.minimum;
      if (lParam != 0) *reinterpret_cast<int*>(lParam) = r.maximum;
      return 0;
    case SBM_SETSCROLLINFO: {
      auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (info == nullptr) return r.position;
      if (info->fMask & SIF_RANGE) {
        r.minimum = info->nMin;
        r.maximum = info->nMax;
      }
      if (info->fMask & SIF_PAGE) r.page = static_cast<int>(info->nPage);
      if (info->fMask & SIF_POS) r.position = info->nPos;
      // Clamping waits until all selected fields are stored, so the position is judged against the
      // new range and page. A larger page alone can therefore pull the position back.
      r.position = Clamp(r, r.position);
      w->invalid = true;
      return r.position;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (info == nullptr) return FALSE;
      if (info->fMask & SIF_RANGE) {
        info->nMin = r.minimum;
        info->nMax = r.maximum;
      }
      if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(r.page);
      if (info->fMask & SIF_POS) info->nPos = r.position;
      if (info->fMask & SIF_TRACKPOS) info->nTrackPos = r.position;
      return TRUE;
    }
    case WM_KEYDOWN:
      // A negative code means the key does not scroll; it is still consumed. For a scroll key the
      // position stays put until the parent answers with a set message.
      if (int code = RangeKeyCode(wParam); code >= 0)
        ScrollBarAction(w, static_cast<WORD>(code), 0);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

}  // namespace platform::user

using namespace platform::user;

int SetScrollPos(HWND handle, int bar, int position, BOOL redraw) {
  if (Bar(handle, bar) == nullptr) return 0;
  return static_cast<int>(SendMessageW(handle, SBM_SETPOS, static_cast<WPARAM>(position), redraw));
}

int GetScrollPos(HWND handle, int bar) {
  if (Bar(handle, bar) == nullptr) return 0;
  return static_cast<int>(SendMessageW(handle, SBM_GETPOS, 0, 0));
}

BOOL SetScrollRange(HWND handle, int bar, int minimum, int maximum, BOOL) {
  if (Bar(handle, bar) == nullptr) return FALSE;
  // A negative minimum survives the unsigned WPARAM, because the procedure casts it back to int.
  SendMessageW(handle, SBM_SETRANGE, static_cast<WPARAM>(minimum), maximum);
  return TRUE;
}

BOOL GetScrollRange(HWND handle, int bar, int* minimum, int* maximum) {
  if (Bar(handle, bar) == nullptr) return FALSE;
  SendMessageW(handle, SBM_GETRANGE, reinterpret_cast<WPARAM>(minimum),
               reinterpret_cast<LPARAM>(maximum));
  return TRUE;
}

int SetScrollInfo(HWND handle, int bar, const SCROLLINFO* info, BOOL redraw) {
  if (Bar(handle, bar) == nullptr) return 0;
  return static_cast<int>(
      SendMessageW(handle, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND handle, int bar, SCROLLINFO* info) {
  if (Bar(handle, bar) == nullptr) return FALSE;
  return static_cast<BOOL>(
      SendMessageW(handle, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}
