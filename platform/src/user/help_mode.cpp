// The caption's help button and the help mode it starts: one window at a time, until the
// next user action on it.
#include "window.h"

namespace platform::user {
namespace {

HWND& ModeWindow() {
  static HWND window = nullptr;
  return window;
}

}  // namespace

bool HasCaptionHelp(const Window* topLevel) {
  if (topLevel == nullptr || (topLevel->style & WS_CAPTION) != WS_CAPTION) return false;
  return (topLevel->exStyle & WS_EX_CONTEXTHELP) != 0 ||
         (topLevel->kind == Kind::Dialog && (topLevel->style & DS_CONTEXTHELP) != 0);
}

void EnterHelpMode(HWND topLevel) { ModeWindow() = topLevel; }

HWND HelpModeWindow() {
  HWND& window = ModeWindow();
  if (window != nullptr && FindLive(window) == nullptr) window = nullptr;
  return window;
}

void LeaveHelpMode() { ModeWindow() = nullptr; }

}  // namespace platform::user
