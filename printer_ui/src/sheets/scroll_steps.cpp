#include "sheets/scroll_steps.h"

int ScrollStep(WORD code, int thumbPosition, int current) {
  switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT: return -1;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: return 1;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return thumbPosition - current;
    default: return 0;
  }
}

bool StepScrollBar(HWND bar, WORD code, int thumbPosition) {
  if (bar == nullptr) return false;
  const int current = GetScrollPos(bar, SB_CTL);
  const int step = ScrollStep(code, thumbPosition, current);
  if (step == 0) return false;
  SetScrollPos(bar, SB_CTL, current + step, TRUE);
  return GetScrollPos(bar, SB_CTL) != current;
}
