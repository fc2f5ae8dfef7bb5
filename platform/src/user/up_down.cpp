// Up-down control: a position in a range, stepped by the arrows, optionally shown in its
// buddy window (UDS_SETBUDDYINT); see commctrl.h for the order of its messages.
#include <algorithm>
#include <string>

#include "platform/text.h"
#include "window.h"

namespace platform::user {
namespace {

// The range may be given upside down, with lower above upper. Bounds checks go through Low and
// High, while the raw fields keep the direction for UpDownAction.
int Low(const UpDownState& u) { return std::min(u.lower, u.upper); }
int High(const UpDownState& u) { return std::max(u.lower, u.upper); }

std::u16string Number(int value, bool thousands) {
  // Widening before negating keeps the smallest int from overflowing. The sign is added last, so
  // it does not disturb the grouping.
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the count of remaining digits is a multiple of three: for 1234567
    // that is before index 1 (6 left) and index 4 (3 left), giving 1,234,567.
    if (thousands && i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  if (value < 0) out.insert(out.begin(), '-');
  return platform::ToUtf16(out);
}

// The buddy's text as a number (thousands separators allowed); false when it is none.
bool BuddyNumber(const Window* w, int* value) {
  Window* buddy = FindLive(w->upDown.buddy);
  if (buddy == nullptr) return false;
  std::u16string text;
  WCHAR buffer[64];
  // The text is read with a message to the buddy, so at most 63 characters arrive and longer text
  // is judged by its beginning.
  int n = GetWindowTextW(buddy->handle, buffer, 64);
  text.assign(buffer, static_cast<size_t>(n));
  long long result = 0;
  bool negative = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (i == 0 && c == u'-') {
      negative = true;
    } else if (c >= u'0' && c <= u'9') {
      result = result * 10 + (c - u'0');
      // Checked after each digit, so the long long cannot overflow however many digits follow.
      if (result > 0x7FFFFFFF) return false;
      any = true;
    } else if (c != u',') {
      return false;
    }
  }
  // Text without a digit, such as an empty string, "-" or ",", is no number, and *value stays
  // untouched.
  if (!any) return false;
  *value = static_cast<int>(negative ? -result : result);
  return true;
}

void ShowInBuddy(Window* w) {
  if (!(w->style & UDS_SETBUDDYINT) || FindLive(w->upDown.buddy) == nullptr) return;
  SetWindowTextW(w->upDown.buddy,
                 Number(w->upDown.position, !(w->style & UDS_NOTHOUSANDS)).c_str());
}

// Takes over what the user typed, so the next step starts from it. A value that is unreadable or
// out of range is ignored and the stored position stands.
void SyncFromBuddy(Window* w) {
  int value = 0;
  if ((w->style & UDS_SETBUDDYINT) && BuddyNumber(w, &value) && value >= Low(w->upDown) &&
      value <= High(w->upDown)) {
    w->upDown.position = value;
  }
}

}  // namespace

// A step by the user: up (+1 towards the upper end), down, or a position the host sets.
void UpDownAction(Window* w, int direction, bool absolute, int position) {
  HWND handle = w->handle;
  if (w->parent == nullptr) return;
  HWND parent = w->parent->handle;
  SyncFromBuddy(w);
  // Up always heads for the upper end: with lower 0 and upper 10 it adds 1, with lower 10 and
  // upper 0 it subtracts 1. An absolute request is turned into the difference from the current
  // position.
  int delta = absolute ? position - w->upDown.position
                       : direction * (w->upDown.upper >= w->upDown.lower ? 1 : -1);
  NMUPDOWN change{};
  change.hdr = {handle, static_cast<UINT_PTR>(w->id), UDN_DELTAPOS};
  change.iPos = w->upDown.position;
  change.iDelta = delta;
  // The parent is asked before anything changes. A nonzero answer refuses the step, and it may
  // also edit iPos and iDelta, which are read back below.
  LRESULT refused = SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(w->id),
                                 reinterpret_cast<LPARAM>(&change));
  // The handler may have destroyed the control, so the pointer is fetched again from the handle.
  w = FindLive(handle);
  if (w == nullptr) return;
  if (refused == 0) {
    UpDownState& u = w->upDown;
    // The step goes from the notification's position by its delta, as the handler left them.
    long long target = static_cast<long long>(change.iPos) + change.iDelta;
    if (target < Low(u) || target > High(u)) {
      if (w->style & UDS_WRAP) {
        // Wrapping goes to the opposite end, not by the overshoot: in 0 to 10, a target of 11 or
        // of 15 gives 0, and -1 gives 10.
        target = target < Low(u) ? High(u) : Low(u);
      } else {
        target = std::clamp<long long>(target, Low(u), High(u));
      }
    }
    if (target != u.position) {
      u.position = static_cast<int>(target);
      w->invalid = true;
      ShowInBuddy(w);
    }
  }
  // Writing to the buddy sends messages that may destroy windows, so both are checked again. The
  // scroll message goes out even when the step was refused or changed nothing, and it carries the
  // position as it now stands.
  w = FindLive(handle);
  if (w == nullptr || FindLive(parent) == nullptr) return;
  WORD code = absolute ? SB_THUMBPOSITION : (direction > 0 ? SB_LINEUP : SB_LINEDOWN);
  UINT message = (w->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  SendMessageW(parent, message, MAKEWPARAM(code, static_cast<WORD>(w->upDown.position)),
               reinterpret_cast<LPARAM>(handle));
}

LRESULT UpDownProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) return 0;
  UpDownState& u = w->upDown;
  switch (message) {
    case UDM_SETRANGE:
      // The upper bound sits in the low word and the lower bound in the high word, both signed
      // 16-bit. UDM_SETRANGE32 takes them in the other order, lower first.
      u.upper = static_cast<SHORT>(LOWORD(lParam));
      u.lower = static_cast<SHORT>(HIWORD(lParam));
      u.position = std::clamp(u.position, Low(u), High(u));
      w->invalid = true;
      return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(u.upper), static_cast<WORD>(u.lower));
    case UDM_SETRANGE32:
      u.lower = static_cast<int>(wParam);
      u.upper = static_cast<int>(lParam);
      u.position = std::clamp(u.position, Low(u), High(u));
      w->invalid = true;
      return 0;
    case UDM_GETRANGE32:
      if (wParam != 0) *reinterpret_cast<int*>(wParam) = u.lower;
      if (lParam != 0) *reinterpret_cast<int*>(lParam) = u.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int previous = u.position;
      // The 16-bit message reads only the low word and restores its sign: 0xFFFB becomes -5.
      int value =
          message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam);
      u.position = std::clamp(value, Low(u), High(u));
      w->invalid = true;
      // The buddy shows the clamped value, not the requested one. Changing the range, by contrast,
      // clamps the position without rewriting the buddy's text.
      ShowInBuddy(w);
      return previous;
    }
    case UDM_GETPOS: {
      bool error = false;
      if (w->style & UDS_SETBUDDYINT) {
        int value = 0;
        // With UDS_SETBUDDYINT the buddy's text decides. Missing, unreadable or out-of-range text
        // sets the error flag, returned in the high word, while the low word still holds the last
        // good position.
        error = !BuddyNumber(w, &value) || value < Low(u) || value > High(u);
        if (!error) u.position = value;
      }
      return MAKELONG(static_cast<WORD>(u.position), error ? 1 : 0);
    }
    case UDM_GETPOS32: {
      bool error = false;
      if (w->style & UDS_SETBUDDYINT) {
        int value = 0;
        error = !BuddyNumber(w, &value) || value < Low(u) || value > High(u);
        if (!error) u.position = value;
      }
      // The full int fills the return value, so the error flag goes through the optional pointer
      // in lParam instead of the high word.
      if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
      return u.position;
    }
    case UDM_SETBUDDY: {
      HWND previous = u.buddy;
      u.buddy = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(u.buddy);
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_RIGHT) UpDownAction(w, +1, false, 0);
      if (wParam == VK_DOWN || wParam == VK_LEFT) UpDownAction(w, -1, false, 0);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

}  // namespace platform::user
