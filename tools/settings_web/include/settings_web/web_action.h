// What the page asks for, as the user's actions on the topmost window. A request is JSON:
//   {"type": "click" | "focus" | "help" | "contextmenu", "control": HANDLE}
//   {"type": "select", "control": HANDLE, "index": N}      list and combo boxes (an open
//                                                           list closes after the choice)
//   {"type": "drop", "control": HANDLE, "open": B}         a combo box's list opened/closed
//   {"type": "type", "text": "..."}                         WM_CHAR per UTF-16 unit
//   {"type": "paste", "text": "..."}                        clipboard, then WM_PASTE
//   {"type": "key", "key": NAME, "shift": B, "ctrl": B}     see KeyCode
//   {"type": "key", "key": X, "alt": true}                  Alt+X: the topmost window's
//                                                           mnemonic X (a letter or digit)
//   {"type": "contexthelp"}                                 the help button of the topmost
//                                                           window's caption
//   {"type": "scroll", "control": HANDLE, "code": CODE, "position": N}
//       CODE: lineup linedown pageup pagedown thumb top bottom
//   {"type": "page", "index": N}                            the sheet's page
//   {"type": "state"}                                       nothing: only the state
// "type", "paste" and "key" go to the control that has the focus unless "control" names
// one. HANDLE is a handle as the state names it (sheet_state.h); it must be a control of the
// topmost window (its own or its current page's), as a user can reach no other. Escape and
// Enter on a combo box whose list is open close the list (Enter keeps the choice).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/winuser.h"

namespace settings_web {

enum class WebActionType {
  State,
  Click,
  Focus,
  Help,
  ContextMenu,
  Select,
  Drop,
  Type,
  Paste,
  Key,
  Scroll,
  Page,
  ContextHelp
};

struct WebAction {
  WebActionType type = WebActionType::State;
  std::string control;  // a handle name; empty: the focused control (type, paste, key)
  int index = 0;        // select, page
  bool open = false;    // drop
  std::u16string text;  // type, paste
  UINT key = 0;         // key: the virtual key
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  WORD code = 0;     // scroll: the SB_/TB_ code
  int position = 0;  // scroll: thumb
};

// The virtual key of a key name as the browser gives it (KeyboardEvent.key): Tab, Enter,
// Escape, " " or Space, arrows (ArrowUp ...), Home, End, PageUp, PageDown, Delete, F1, and
// single letters (a-z, A-Z) and digits, which need ctrl or alt; 0 for others.
UINT KeyCode(const std::string& name);

// False with a message when the request is malformed.
bool ParseWebAction(const nlohmann::json& request, WebAction* action, std::string* error);

// Performs it on the window manager's thread. False with a message when it cannot be done
// (no window, a control that is not on the topmost window, disabled or hidden, no such item
// or page). An action that opens a modal dialog returns when that dialog has ended.
bool PerformWebAction(const WebAction& action, std::string* error);

// The control of the topmost window whose handle the name gives, or null.
HWND ControlOfTopmost(const std::string& name);

}  // namespace settings_web
