/*
 * Carries out script actions on whichever window is topmost at that moment, and checks what the
 * user would see there. Perform sorts the actions by what they need: a message box answer needs no
 * window, some act on the window itself, and the rest first look up a control by its id. Checks go
 * on to Check, which compares the host's records or a fresh description of the control with the
 * expected value. The counts of beeps and message boxes already seen are kept between calls, so
 * the order of those checks matters.
 */
#include "sheet_runner/sheet_driver.h"

#include <algorithm>
#include <cstdint>

#include "platform/commctrl.h"
#include "platform/prsht.h"
#include "platform/text.h"
#include "platform/ui_host.h"

namespace sheet_runner {
namespace {

using platform::ui::WindowInfo;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Names a window for error messages, for example: property sheet "Options", page 102.
std::string WindowName(HWND top) {
  const WindowInfo w = platform::ui::Describe(top);
  if (w.kind == "propertysheet") {
    std::string name = "property sheet " + Quoted(w.text);
    // The page index is checked against both ends before use, so a sheet without a valid current
    // page is named without one.
    if (w.currentPage >= 0 && static_cast<size_t>(w.currentPage) < w.pageTemplates.size()) {
      name += ", page " + std::to_string(w.pageTemplates[static_cast<size_t>(w.currentPage)]);
    }
    return name;
  }
  if (w.kind == "messagebox") return "message box " + Quoted(w.text);
  std::string name = "dialog";
  // A template id of 0 is taken as none and left out of the name.
  if (w.templateId != 0) name += " " + std::to_string(w.templateId);
  return name + " " + Quoted(w.text);
}

// Looks up the control and describes it in one go. The description is a snapshot and does not
// follow later changes. On failure control is null and info is untouched.
bool FindOn(HWND top, int id, HWND* control, WindowInfo* info, std::string* error) {
  *control = platform::ui::FindControl(top, id);
  if (*control == nullptr) {
    *error =
        "no control " + std::to_string(id) + " on the topmost window (" + WindowName(top) + ")";
    return false;
  }
  *info = platform::ui::Describe(*control);
  return true;
}

// Why the user could not act on the control.
bool Unreachable(const WindowInfo& info, std::string* error) {
  // Disabled is reported before hidden. If the control itself is neither, the obstacle is put down
  // to its page or dialog. The result is false every time, so callers can return it directly as
  // their own failure.
  const std::string name = "control " + std::to_string(info.id);
  if (!info.enabled) {
    *error = name + " is disabled";
  } else if (!info.visible) {
    *error = name + " is hidden";
  } else {
    *error = name + " cannot be reached (its page or dialog is disabled or hidden)";
  }
  return false;
}

bool IsList(const WindowInfo& info) { return info.kind == "combobox" || info.kind == "listbox"; }

// Item data is unsigned but scripts write signed numbers, so the data is reinterpreted:
// 18446744073709551615 matches value=-1.
bool SameData(uint64_t data, long value) { return static_cast<int64_t>(data) == value; }

// Returns the index of the first match, so of several items with the same text or data the
// earliest is chosen, or -1 if there is none. Texts must match exactly, case included.
int FindItem(const WindowInfo& info, const Action& action) {
  const std::string text = platform::ToUtf8(action.text);
  for (size_t i = 0; i < info.items.size(); ++i) {
    if (action.byText ? info.items[i].text == text : SameData(info.items[i].data, action.value)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Lists the items in the form "Red"=1, "Blue"=2, with the data signed as a script would write it,
// so that a failed select shows the valid choices.
std::string ItemList(const WindowInfo& info) {
  std::string list;
  for (const auto& item : info.items) {
    if (!list.empty()) list += ", ";
    list += Quoted(item.text) + "=" + std::to_string(static_cast<int64_t>(item.data));
  }
  return list.empty() ? "none" : list;
}

// Maps the script's scroll word to the platform's scroll bar code, which serves list boxes and
// up-down controls as well. On failure code is left unset and must not be used.
bool ScrollCodeOf(const Action& action, const WindowInfo& info, WORD* code, std::string* error) {
  const std::string name = "control " + std::to_string(info.id);
  if (info.kind == "trackbar" || info.kind == "scrollbar" || info.kind == "listbox") {
    switch (action.scroll) {
      case ScrollCode::Up: *code = SB_LINEUP; return true;
      case ScrollCode::Down: *code = SB_LINEDOWN; return true;
      case ScrollCode::PageUp: *code = SB_PAGEUP; return true;
      case ScrollCode::PageDown: *code = SB_PAGEDOWN; return true;
      case ScrollCode::Thumb: *code = SB_THUMBPOSITION; return true;
    }
  }
  if (info.kind == "updown") {
    switch (action.scroll) {
      case ScrollCode::Up: *code = SB_LINEUP; return true;
      case ScrollCode::Down: *code = SB_LINEDOWN; return true;
      case ScrollCode::Thumb: *code = SB_THUMBPOSITION; return true;
      // Up-down controls have no page step, so pageup and pagedown are refused here instead of
      // being passed on.
      default:
        *error = name + " is an up-down control: it steps up, down or to thumb=N";
        return false;
    }
  }
  *error = name + " is a " + info.kind +
           "; only trackbars, scroll bars and up-down controls scroll, and list boxes by items";
  return false;
}

// A key as the keyboard gives it: Alt+X to the window's mnemonics, the others to the control
// that has the focus.
bool PressKey(HWND top, const Action& action, std::string* error) {
  if (action.alt) {
    // The key is the upper-case character that the parser stored, not a virtual key looked up in
    // its table.
    if (platform::ui::PressMnemonic(top, static_cast<char16_t>(action.key))) return true;
    *error = std::string("no control of the topmost window (") + WindowName(top) + ") takes alt+" +
             static_cast<char>(action.key);
    return false;
  }
  // F1 is turned into a help request for the focused control and is not sent as a keystroke. The
  // control it reaches can then be checked with "expect help".
  if (action.key == VK_F1) {
    HWND focus = GetFocus();
    if (focus != nullptr && platform::ui::RequestHelp(focus)) return true;
    *error = "no control has the focus to ask for help on";
    return false;
  }
  // If nothing takes the key, the message reuses the script form of the action without its first
  // four characters: "key shift+tab" becomes "shift+tab".
  if (platform::ui::PressKey(nullptr, action.key, action.shift, action.ctrl)) return true;
  *error = "no control has the focus to take " + ActionText(action).substr(4);
  return false;
}

// Scripts name a page by its template id but the host selects by position, so the id is looked up
// first: with pages 101, 102 and 103, page 102 is index 1.
bool ShowPage(HWND top, int templateId, std::string* error) {
  const WindowInfo sheet = platform::ui::Describe(top);
  if (sheet.kind != "propertysheet") {
    *error = "the topmost window (" + WindowName(top) + ") is not a property sheet";
    return false;
  }
  auto at = std::find(sheet.pageTemplates.begin(), sheet.pageTemplates.end(), templateId);
  if (at == sheet.pageTemplates.end()) {
    std::string pages;
    for (int t : sheet.pageTemplates) pages += (pages.empty() ? "" : ", ") + std::to_string(t);
    *error = "the sheet has no page " + std::to_string(templateId) + " (its pages: " + pages + ")";
    return false;
  }
  // A known page may still not be shown, for instance when the current page refuses to be left.
  // That counts as a failure of the action.
  if (!platform::ui::SelectPage(top, static_cast<int>(at - sheet.pageTemplates.begin()))) {
    *error = "page " + std::to_string(templateId) + " was not shown: the current page stays";
    return false;
  }
  return true;
}

// Finds OK or Cancel by its standard id, so it works on any topmost window that has such a button.
// The button is described only after a failed click, to explain the failure.
bool PressButton(HWND top, int id, const char* name, std::string* error) {
  HWND button = platform::ui::FindControl(top, id);
  if (button == nullptr) {
    *error = std::string("the topmost window (") + WindowName(top) + ") has no " + name + " button";
    return false;
  }
  if (!platform::ui::Click(button)) return Unreachable(platform::ui::Describe(button), error);
  return true;
}

}  // namespace

// Takes the current totals as the starting point, so only beeps and boxes that come after
// construction are counted.
SheetDriver::SheetDriver(HINSTANCE resources)
    : resources_(resources),
      beepsSeen_(platform::ui::Beeps().size()),
      boxesSeen_(platform::ui::MessageBoxes().size()) {}

bool SheetDriver::Perform(const Action& action, std::string* error) {
  // Handled before the window lookup, because an answer is queued for a later message box and is
  // valid while no window is open.
  if (action.verb == Verb::Answer) {
    platform::ui::QueueMessageBoxAnswer(static_cast<int>(action.value));
    return true;
  }
  HWND top = platform::ui::TopmostWindow();
  if (top == nullptr) {
    *error = "no window is open";
    return false;
  }
  switch (action.verb) {
    case Verb::Page: return ShowPage(top, action.id, error);
    case Verb::Ok: return PressButton(top, IDOK, "OK", error);
    case Verb::Cancel: return PressButton(top, IDCANCEL, "Cancel", error);
    case Verb::Apply:
      // The press message below is specific to property sheets, so other windows are refused
      // first. Success means that the press was delivered, not that the pages accepted the
      // changes.
      if (platform::ui::Describe(top).kind != "propertysheet") {
        *error = "the topmost window (" + WindowName(top) + ") is not a property sheet";
        return false;
      }
      // As the Apply button does; the sheets of this driver show none.
      SendMessageW(top, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
      platform::ui::Idle();
      return true;
    // These three read the host's records, not a control of the topmost window: the id of a
    // message box check is a string, and help may have been asked for on another window. They must
    // therefore leave before FindOn, though a window still has to be open.
    case Verb::ExpectBeeps:
    case Verb::ExpectMessageBox:
    case Verb::ExpectHelp: return Check(action, top, error);
    case Verb::Key: return PressKey(top, action, error);
    case Verb::ContextHelp:
      if (platform::ui::PressCaptionHelp(top)) return true;
      *error = "the topmost window (" + WindowName(top) + ") has no help button in its caption";
      return false;
    default: break;
  }
  HWND control = nullptr;
  WindowInfo info;
  if (!FindOn(top, action.id, &control, &info, error)) return false;
  bool done = false;
  switch (action.verb) {
    // A click that opens a modal dialog may return only after later actions have run through this
    // same driver, so the seen counts can have moved on by then.
    case Verb::Click: done = platform::ui::Click(control); break;
    case Verb::Select: {
      // Checked first because the search needs items: any other kind of control would only be
      // reported as having no such item.
      if (!IsList(info)) {
        *error = "control " + std::to_string(action.id) + " is a " + info.kind +
                 ", not a list or combo box";
        return false;
      }
      const int index = FindItem(info, action);
      if (index < 0) {
        *error = "control " + std::to_string(action.id) + " has no item " +
                 (action.byText ? Quoted(platform::ToUtf8(action.text))
                                : "of value " + std::to_string(action.value)) +
                 " (items: " + ItemList(info) + ")";
        return false;
      }
      done = platform::ui::SelectItem(control, index);
      break;
    }
    case Verb::Type: done = platform::ui::TypeText(control, action.text); break;
    case Verb::Clear: done = platform::ui::ClearText(control); break;
    case Verb::Paste: done = platform::ui::Paste(control, action.text); break;
    case Verb::Focus: done = platform::ui::Focus(control); break;
    case Verb::Scroll: {
      WORD code = 0;
      if (!ScrollCodeOf(action, info, &code, error)) return false;
      done = platform::ui::Scroll(control, code, static_cast<int>(action.value));
      break;
    }
    // What is left are the checks that read a control. Check looks the control up again for
    // itself.
    default: return Check(action, top, error);
  }
  // The explanation uses the description taken before the action was tried.
  return done || Unreachable(info, error);
}

// Compares without acting on any window. The checks of beeps and message boxes do move the seen
// counts.
bool SheetDriver::Check(const Action& action, HWND top, std::string* error) {
  if (action.verb == Verb::ExpectBeeps) {
    const size_t beeps = platform::ui::Beeps().size();
    const long count = static_cast<long>(beeps - beepsSeen_);
    // Moved on before the comparison, so each beep is counted by one check only. With 3 seen and 5
    // now the count is 2, and the next check starts from 5. The count must match exactly.
    beepsSeen_ = beeps;
    if (count == action.value) return true;
    *error =
        "expected " + std::to_string(action.value) + " beeps, there were " + std::to_string(count);
    return false;
  }
  if (action.verb == Verb::ExpectHelp) {
    const auto requests = platform::ui::HelpRequests();
    if (requests.empty()) {
      *error = "expected help on control " + std::to_string(action.id) + ", none was asked for";
      return false;
    }
    // Looks only at the latest request and does not consume it, so repeating the check gives the
    // same result until help is asked for again.
    if (requests.back().controlId == action.id) return true;
    *error = "expected help on control " + std::to_string(action.id) +
             ", it was asked for control " + std::to_string(requests.back().controlId);
    return false;
  }
  if (action.verb == Verb::ExpectMessageBox) {
    WCHAR text[1024];
    const int length = LoadStringW(resources_, static_cast<UINT>(action.id), text, 1024);
    // Tested before any box is looked at, so a wrong string id does not use one up.
    if (length <= 0) {
      *error = "the resource module has no string " + std::to_string(action.id);
      return false;
    }
    const auto boxes = platform::ui::MessageBoxes();
    if (boxesSeen_ >= boxes.size()) {
      *error = "expected message box " + std::to_string(action.id) + ", none was shown";
      return false;
    }
    // Boxes are matched one by one in the order they were shown, and a box is used up even when
    // its text differs.
    const std::string shown = boxes[boxesSeen_++].text;
    const std::string wanted =
        platform::ToUtf8(std::u16string_view(text, static_cast<size_t>(length)));
    if (shown == wanted) return true;
    *error = "expected message box " + std::to_string(action.id) + " " + Quoted(wanted) +
             ", the box shown says " + Quoted(shown);
    return false;
  }
  HWND control = nullptr;
  WindowInfo info;
  if (!FindOn(top, action.id, &control, &info, error)) return false;
  const std::string name = "control " + std::to_string(action.id);
  switch (action.verb) {
    case Verb::ExpectText: {
      const std::string wanted = platform::ToUtf8(action.text);
      if (info.text == wanted) return true;
      *error = name + " shows " + Quoted(info.text) + ", not " + Quoted(wanted);
      return false;
    }
    case Verb::ExpectChecked:
      // Compared as a number, so a state other than 0 or 1 would satisfy neither expectation.
      if (info.checked == action.value) return true;
      *error = name + (info.checked != 0 ? " is checked" : " is not checked");
      return false;
    case Verb::ExpectEnabled:
      if ((info.enabled ? 1 : 0) == action.value) return true;
      *error = name + (info.enabled ? " is enabled" : " is disabled");
      return false;
    case Verb::ExpectSelected:
      if (!IsList(info)) {
        *error = name + " is a " + info.kind + ", not a list or combo box";
        return false;
      }
      // No selection is a failure with its own message. The test also guards the indexing of items
      // below.
      if (info.selected < 0 || static_cast<size_t>(info.selected) >= info.items.size()) {
        *error = name + " has no item selected";
        return false;
      }
      if (SameData(info.items[static_cast<size_t>(info.selected)].data, action.value)) return true;
      *error =
          name + " has " + Quoted(info.items[static_cast<size_t>(info.selected)].text) +
          " selected, of value " +
          std::to_string(static_cast<int64_t>(info.items[static_cast<size_t>(info.selected)].data));
      return false;
    case Verb::ExpectTop:
      // Other kinds of control can have a position with a different meaning, so only a list box is
      // accepted.
      if (info.kind != "listbox") {
        *error = name + " is a " + info.kind + ", not a list box";
        return false;
      }
      if (info.position == action.value) return true;
      *error = name + " shows item " + std::to_string(info.position) + " at its top";
      return false;
    // Perform sends no other verb here; this guards against a new one that has been given no case.
    default: *error = "not a check"; return false;
  }
}

}  // namespace sheet_runner
