// System colours and brushes, rectangle helpers, the keyboard state and the common controls'
// start-up call.
#include <algorithm>
#include <array>

#include "../gdi/gdi_objects.h"
#include "platform/commctrl.h"
#include "platform/wingdi.h"
#include "window.h"

namespace platform::user {
namespace {

// The classic scheme.
constexpr std::array<COLORREF, 25> kColors = {
    RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),
    RGB(255, 255, 225)};

// The table is built on first use and starts with every key up. SetKeyDown writes it and
// GetKeyState reads it, both by key code, and both check the index first.
std::array<bool, 256>& Keys() {
  static std::array<bool, 256> keys{};
  return keys;
}

}  // namespace

void SetKeyDown(UINT key, bool down) {
  if (key < 256) Keys()[key] = down;
}

}  // namespace platform::user

using namespace platform::user;

DWORD GetSysColor(int index) {
  // An index outside the table gives 0, which is also the value of black, so the result alone does
  // not reveal a bad index.
  if (index < 0 || index >= static_cast<int>(kColors.size())) return 0;
  return kColors[static_cast<size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
  // All brushes are made on the first call, and later calls hand out the same handles. The size
  // must match kColors, since both are read with the same index.
  static std::array<HBRUSH, 25> brushes = [] {
    std::array<HBRUSH, 25> made{};
    for (size_t i = 0; i < made.size(); ++i) {
      made[i] = CreateSolidBrush(kColors[i]);
      // The system owns them: deleting one does nothing.
      platform::gdi::FindAs<platform::gdi::Brush>(made[i], platform::gdi::Kind::Brush)->stock =
          true;
    }
    return made;
  }();
  if (index < 0 || index >= static_cast<int>(brushes.size())) return nullptr;
  return brushes[static_cast<size_t>(index)];
}

SHORT GetKeyState(int key) {
  if (key < 0 || key >= 256) return 0;
  // The high bit makes the SHORT negative, so callers can test for a value below zero. The low
  // toggle bit is never set.
  return Keys()[static_cast<size_t>(key)] ? static_cast<SHORT>(0x8000) : 0;
}

// The common controls' classes are always there; the call only keeps its place in a
// program's start-up.
void InitCommonControls() {}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = {left, top, right, bottom};
  return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  // Both sides move, so the width changes by twice dx: {10, 10, 20, 20} with 2 and 3 becomes {8,
  // 7, 22, 23}. Negative amounts shrink and may cross the sides, which IsRectEmpty reports as
  // empty.
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
  if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
  // The result is built in a local, so out may be the same rectangle as a or b. {0, 0, 10, 10} and
  // {5, 5, 20, 20} give {5, 5, 10, 10}; rectangles that only touch at an edge count as empty.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *out = {0, 0, 0, 0};
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT p) {
  // Right and bottom are outside: {0, 0, 10, 10} holds (9, 9) but not (10, 5), so a point on the
  // edge between two neighbours belongs to just one.
  return rect != nullptr && p.x >= rect->left && p.x < rect->right && p.y >= rect->top &&
                 p.y < rect->bottom
             ? TRUE
             : FALSE;
}
