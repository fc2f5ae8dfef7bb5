/*
 * Turns a JSON request into a WebAction and carries it out as user input on the topmost window.
 * ParseWebAction checks form only and touches no window, so it can run on an HTTP thread;
 * PerformWebAction runs on the window manager's thread and checks against the windows as they are
 * then. It first deals with actions meant for the window as a whole, then finds the control by
 * name or by focus and passes the input to the platform. Both return false with a message when
 * they refuse.
 */
#include "settings_web/web_action.h"

#include <functional>
#include <map>

#include "platform/commctrl.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "settings_web/sheet_state.h"

namespace settings_web {
namespace {

using nlohmann::json;
using platform::ui::WindowInfo;

// Built at first use, which C++ makes thread-safe for a local static, and only read afterwards, so
// several HTTP threads may parse at once.
const std::map<std::string, WebActionType>& TypeNames() {
  static const std::map<std::string, WebActionType> names = {
      {"state", WebActionType::State},
      {"click", WebActionType::Click},
      {"focus", WebActionType::Focus},
      {"help", WebActionType::Help},
      {"contextmenu", WebActionType::ContextMenu},
      {"select", WebActionType::Select},
      {"drop", WebActionType::Drop},
      {"type", WebActionType::Type},
      {"paste", WebActionType::Paste},
      {"key", WebActionType::Key},
      {"scroll", WebActionType::Scroll},
      {"page", WebActionType::Page},
      {"contexthelp", WebActionType::ContextHelp}};
  return names;
}

const std::map<std::string, WORD>& ScrollCodes() {
  static const std::map<std::string, WORD> codes = {
      {"lineup", SB_LINEUP},     {"linedown", SB_LINEDOWN},   {"pageup", SB_PAGEUP},
      {"pagedown", SB_PAGEDOWN}, {"thumb", SB_THUMBPOSITION}, {"top", SB_TOP},
      {"bottom", SB_BOTTOM}};
  return codes;
}

// These types have no fallback to the focused control. A new type that acts on a given control has
// to be added here, or a request without "control" gets through parsing.
bool NeedsControl(WebActionType type) {
  switch (type) {
    case WebActionType::Click:
    case WebActionType::Focus:
    case WebActionType::Help:
    case WebActionType::ContextMenu:
    case WebActionType::Select:
    case WebActionType::Drop:
    case WebActionType::Scroll: return true;
    default: return false;
  }
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

// Every control of a window and of its visible dialogs.
void Collect(HWND window, std::vector<HWND>* controls) {
  // Visits children as AddControls in sheet_state.cpp does. The two have to agree, or the page
  // would show controls that no action can reach.
  for (HWND child : platform::ui::Children(window)) {
    const WindowInfo info = platform::ui::Describe(child);
    if (info.kind == "dialog") {
      if (info.visible) Collect(child, controls);
    } else {
      controls->push_back(child);
    }
  }
}

// Null when no control has the focus; keys then go through KeyWithoutFocus, while typing and
// pasting are refused.
HWND FocusedControl(HWND top) {
  std::vector<HWND> controls;
  Collect(top, &controls);
  for (HWND control : controls) {
    if (platform::ui::Describe(control).focused) return control;
  }
  return nullptr;
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp turn a sheet's pages.
bool TurnPage(HWND top, const WebAction& action, bool* done) {
  const WindowInfo sheet = platform::ui::Describe(top);
  // False means that the key is not for the sheet and goes on to the control. True means that it
  // was used up here, even if SelectPage refused and done is false.
  if (sheet.kind != "propertysheet" || !action.ctrl) return false;
  int step = 0;
  if (action.key == VK_TAB) step = action.shift ? -1 : 1;
  if (action.key == VK_NEXT) step = 1;
  if (action.key == VK_PRIOR) step = -1;
  if (step == 0 || sheet.pages.empty()) return false;
  // The sum wraps at both ends, and adding count makes a negative remainder positive. With 3
  // pages, back from page 0 gives (-1 % 3 + 3) % 3 = 2, and forward from page 2 gives 0.
  const int count = static_cast<int>(sheet.pages.size());
  *done = platform::ui::SelectPage(top, ((sheet.currentPage + step) % count + count) % count);
  return true;
}

// When no control has the focus (the one that had it was disabled or hidden), the dialog
// manager still takes the dialog's keys: Tab gives the focus to the first (Shift: the last)
// control that takes it, Escape is Cancel, Enter the default button; other keys go nowhere.
bool KeyWithoutFocus(HWND top, const WebAction& action) {
  HWND target = nullptr;
  if (action.key == VK_TAB) {
    target = GetNextDlgTabItem(top, nullptr, action.shift ? TRUE : FALSE);
    return target != nullptr && platform::ui::Focus(target);
  }
  if (action.key == VK_ESCAPE) target = platform::ui::FindControl(top, IDCANCEL);
  if (action.key == VK_RETURN) {
    // Looks at the direct children only, and does not stop at a match, so the last default button
    // found is taken.
    for (HWND control : platform::ui::Children(top)) {
      const WindowInfo info = platform::ui::Describe(control);
      if (info.kind == "pushbutton" && (info.style & 0xF) == BS_DEFPUSHBUTTON) target = control;
    }
    // Without a default button Enter goes to the control with the id IDOK, if there is one.
    if (target == nullptr) target = platform::ui::FindControl(top, IDOK);
  }
  if (target == nullptr) return false;
  // The key pressed on the button itself does what the dialog manager does with it.
  return platform::ui::PressKey(target, action.key, action.shift, false);
}

}  // namespace

// Looks up the named keys first, then single characters. Names are case-sensitive, and a result of
// 0 makes ParseWebAction refuse the key.
UINT KeyCode(const std::string& name) {
  static const std::map<std::string, UINT> keys = {{"Tab", VK_TAB},          {"Enter", VK_RETURN},
                                                   {"Escape", VK_ESCAPE},    {" ", VK_SPACE},
                                                   {"Space", VK_SPACE},      {"ArrowLeft", VK_LEFT},
                                                   {"ArrowRight", VK_RIGHT}, {"ArrowUp", VK_UP},
                                                   {"ArrowDown", VK_DOWN},   {"Home", VK_HOME},
                                                   {"End", VK_END},          {"PageUp", VK_PRIOR},
                                                   {"PageDown", VK_NEXT},    {"Delete", VK_DELETE},
                                                   {"Backspace", VK_BACK},   {"F1", VK_F1}};
  auto found = keys.find(name);
  if (found != keys.end()) return found->second;
  // The virtual key of a letter is its uppercase ASCII code, so "s" and "S" both give 83; shift is
  // carried separately in the action.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<UINT>(name[0] - 'a' + 'A');
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return static_cast<UINT>(name[0]);
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<UINT>(name[0]);
  return 0;
}

// Starts from a default action, so fields that the type does not use keep their defaults. After a
// failure the action may be partly filled and must not be performed.
bool ParseWebAction(const json& request, WebAction* action, std::string* error) {
  *action = WebAction{};
  if (!request.is_object()) return Fail(error, "an action is a JSON object");
  auto typeField = request.find("type");
  if (typeField == request.end() || !typeField->is_string()) {
    return Fail(error, "an action needs a \"type\"");
  }
  auto type = TypeNames().find(typeField->get<std::string>());
  if (type == TypeNames().end()) {
    return Fail(error, "unknown action type \"" + typeField->get<std::string>() + "\"");
  }
  action->type = type->second;
  // A handle sent as a JSON number is refused even if its value is right.
  if (auto control = request.find("control"); control != request.end()) {
    if (!control->is_string()) return Fail(error, "\"control\" is a handle in a string");
    action->control = control->get<std::string>();
  }
  if (NeedsControl(action->type) && action->control.empty()) {
    return Fail(error, "the action \"" + type->first + "\" needs a \"control\"");
  }
  // Reads a required integer that fits an int. A missing field, a string, 3.0 or 2147483648 gives
  // false and leaves out unchanged.
  auto integer = [&](const char* name, int* out) {
    auto field = request.find(name);
    if (field == request.end() || !field->is_number_integer()) return false;
    // Numbers beyond the signed range are read as unsigned ones; as signed they would wrap.
    if (field->is_number_unsigned() && field->get<uint64_t>() > INT32_MAX) return false;
    const int64_t value = field->get<int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) return false;
    *out = static_cast<int>(value);
    return true;
  };
  // An optional switch: a missing field or one that is not a boolean counts as false, without an
  // error.
  auto flag = [&](const char* name) {
    auto field = request.find(name);
    return field != request.end() && field->is_boolean() && field->get<bool>();
  };
  switch (action->type) {
    case WebActionType::Select:
    case WebActionType::Page:
      if (!integer("index", &action->index)) return Fail(error, "\"index\" must be an integer");
      break;
    case WebActionType::Drop: action->open = flag("open"); break;
    case WebActionType::Type:
    case WebActionType::Paste: {
      auto text = request.find("text");
      if (text == request.end() || !text->is_string())
        return Fail(error, "\"text\" must be a string");
      // The JSON reader has checked that the text is UTF-8.
      action->text = platform::ToUtf16(text->get<std::string>());
      break;
    }
    case WebActionType::Key: {
      auto key = request.find("key");
      if (key == request.end() || !key->is_string()) return Fail(error, "\"key\" must be a string");
      action->key = KeyCode(key->get<std::string>());
      action->shift = flag("shift");
      action->ctrl = flag("ctrl");
      action->alt = flag("alt");
      // The virtual keys of letters and digits are their ASCII codes, and none of the named keys
      // falls into these two ranges.
      const bool letter = action->key >= 'A' && action->key <= 'Z';
      const bool digit = action->key >= '0' && action->key <= '9';
      // A plain letter is text and belongs in a "type" action. Ctrl+C passes with key 67, while a
      // digit passes only with alt, so Ctrl+5 is refused.
      if (action->key == 0 || ((letter || digit) && !action->ctrl && !action->alt) ||
          (digit && !action->alt)) {
        return Fail(error, "unknown key \"" + key->get<std::string>() + "\"");
      }
      if (action->alt && !letter && !digit) {
        return Fail(error, "alt goes with a letter or digit (a mnemonic)");
      }
      break;
    }
    case WebActionType::Scroll: {
      auto code = request.find("code");
      if (code == request.end() || !code->is_string())
        return Fail(error, "\"code\" must be a string");
      auto known = ScrollCodes().find(code->get<std::string>());
      if (known == ScrollCodes().end()) {
        return Fail(error, "unknown scroll code \"" + code->get<std::string>() + "\"");
      }
      action->code = known->second;
      // Only the thumb code carries a position; with the other codes a "position" in the request
      // is ignored and stays 0.
      if (action->code == SB_THUMBPOSITION && !integer("position", &action->position)) {
        return Fail(error, "\"position\" must be an integer");
      }
      break;
    }
    // The remaining types need no fields beyond "type" and "control".
    default: break;
  }
  return true;
}

// The name is compared with the names of the controls present now and not converted to a handle. A
// name from an older state whose window has since gone therefore gives null.
HWND ControlOfTopmost(const std::string& name) {
  HWND top = platform::ui::TopmostWindow();
  if (top == nullptr || name.empty()) return nullptr;
  std::vector<HWND> controls;
  Collect(top, &controls);
  for (HWND control : controls) {
    if (HandleName(control) == name) return control;
  }
  return nullptr;
}

// The order of the steps matters: requests to the window as a whole come before the search for a
// control, since they need none. The window state is read here and not at parsing, because it may
// have changed while the action waited.
bool PerformWebAction(const WebAction& action, std::string* error) {
  // Comes before the test for a window, so the state can be asked for when none is open.
  if (action.type == WebActionType::State) return true;
  HWND top = platform::ui::TopmostWindow();
  if (top == nullptr) return Fail(error, "no window is open");
  if (action.type == WebActionType::ContextHelp) {
    if (!platform::ui::PressCaptionHelp(top)) {
      return Fail(error, "the topmost window has no help button in its caption");
    }
    return true;
  }
  // For a mnemonic, parsing lets only A-Z and 0-9 through, so the virtual key is also the
  // character and the cast is exact.
  if (action.type == WebActionType::Key && action.alt) {
    if (!platform::ui::PressMnemonic(top, static_cast<char16_t>(action.key))) {
      return Fail(error, "no control of the topmost window takes that mnemonic");
    }
    return true;
  }
  if (action.type == WebActionType::Page) {
    const WindowInfo sheet = platform::ui::Describe(top);
    if (sheet.kind != "propertysheet")
      return Fail(error, "the topmost window is not a property sheet");
    // With 3 pages the indexes 0 to 2 pass. Parsing checks only that the index is an integer, so
    // the range is tested here.
    if (action.index < 0 || static_cast<size_t>(action.index) >= sheet.pages.size()) {
      return Fail(error, "the sheet has no page " + std::to_string(action.index));
    }
    // The index is valid by now, so false is reported as the sheet staying on its page.
    if (!platform::ui::SelectPage(top, action.index)) return Fail(error, "the current page stays");
    return true;
  }
  HWND control = nullptr;
  if (!action.control.empty()) {
    control = ControlOfTopmost(action.control);
    if (control == nullptr) return Fail(error, "that control is not on the topmost window");
  }
  // A named control is described before the action, because the action may change or even destroy
  // it: a click can run a whole dialog or close the window.
  const WindowInfo info = control != nullptr ? platform::ui::Describe(control) : WindowInfo{};
  bool done = false;
  switch (action.type) {
    case WebActionType::Click: done = platform::ui::Click(control); break;
    case WebActionType::Focus: done = platform::ui::Focus(control); break;
    case WebActionType::Help: done = platform::ui::RequestHelp(control); break;
    case WebActionType::ContextMenu: done = platform::ui::RequestContextMenu(control); break;
    case WebActionType::Select:
      if (info.kind != "listbox" && info.kind != "combobox") {
        return Fail(error, "control " + std::to_string(info.id) + " is not a list or combo box");
      }
      // An empty list refuses every index, and -1 cannot be used to clear the selection.
      if (action.index < 0 || static_cast<size_t>(action.index) >= info.items.size()) {
        return Fail(error, "control " + std::to_string(info.id) + " has no item " +
                               std::to_string(action.index));
      }
      done = platform::ui::SelectItem(control, action.index);
      // info.dropped tells whether the list was open before the choice. It is closed only after
      // the item was selected, and stays open when the selection failed.
      if (done && info.dropped) platform::ui::ShowDropDown(control, false);
      break;
    case WebActionType::Drop:
      if (info.kind != "combobox") {
        return Fail(error, "control " + std::to_string(info.id) + " is not a combo box");
      }
      done = platform::ui::ShowDropDown(control, action.open);
      break;
    case WebActionType::Scroll:
      // Combo boxes are not among the kinds that scroll, even with the list open.
      if (info.kind != "trackbar" && info.kind != "scrollbar" && info.kind != "updown" &&
          info.kind != "listbox") {
        return Fail(error, "control " + std::to_string(info.id) + " does not scroll");
      }
      done = platform::ui::Scroll(control, action.code, action.position);
      break;
    case WebActionType::Type:
    case WebActionType::Paste:
    case WebActionType::Key: {
      // A control named in the action wins over the focus. control may still be null afterwards,
      // which each branch below handles in its own way.
      if (control == nullptr) control = FocusedControl(top);
      if (action.type == WebActionType::Key) {
        // Tried before the control gets the key, as Ctrl+Tab would otherwise reach it as an
        // ordinary key press.
        if (TurnPage(top, action, &done)) break;
        // F1 asks for help on the control, just as the "help" action does; it needs a control and
        // does not fall back to the window.
        if (action.key == VK_F1) {
          done = control != nullptr && platform::ui::RequestHelp(control);
          break;
        }
        // Only without ctrl: Ctrl+Backspace goes on to PressKey like other keys.
        if (action.key == VK_BACK && !action.ctrl) {
          // The edit control takes Backspace as the character it sends.
          done = control != nullptr && platform::ui::TypeText(control, u"\b");
          break;
        }
        // F1 and Backspace have been dealt with by now, so what arrives here is a key the dialog
        // itself may take, such as Tab, Enter or Escape.
        if (control == nullptr) {
          done = KeyWithoutFocus(top, action);
          break;
        }
        // The control is described afresh, since it may be the focused one and not one the action
        // named. With the list open these keys close it and go no further, so they do not also
        // press the dialog's default or Cancel button.
        if ((action.key == VK_ESCAPE || action.key == VK_RETURN) &&
            platform::ui::Describe(control).dropped) {
          done = platform::ui::ShowDropDown(control, false);
          break;
        }
        done = platform::ui::PressKey(control, action.key, action.shift, action.ctrl);
        break;
      }
      // Only typing and pasting get here, as each path of the key branch above ends in a break.
      if (control == nullptr) return Fail(error, "no control has the focus");
      done = action.type == WebActionType::Type ? platform::ui::TypeText(control, action.text)
                                                : platform::ui::Paste(control, action.text);
      break;
    }
    // State, ContextHelp and Page have returned before the switch.
    default: break;
  }
  if (done) return true;
  if (control == nullptr) return Fail(error, "no control has the focus to take that key");
  if (!info.enabled) return Fail(error, "control " + std::to_string(info.id) + " is disabled");
  if (!info.visible) return Fail(error, "control " + std::to_string(info.id) + " is hidden");
  return Fail(error, "control " + std::to_string(info.id) + " cannot take that action");
}

}  // namespace settings_web
