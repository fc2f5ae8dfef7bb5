/*
 * Turns the window manager's present state into the JSON that the page draws. SheetState walks the
 * visible top-level windows, and for each the tree of children is flattened into one list of
 * controls, with fields added according to the control's kind. Pictures are rendered on the way
 * and put into the image store, so the JSON carries only their names. Everything is read anew at
 * each call and nothing is kept here between calls.
 */
#include "settings_web/sheet_state.h"

#include <cstdint>

#include "platform/winuser.h"

namespace settings_web {
namespace {

using nlohmann::ordered_json;
using platform::ui::WindowInfo;

bool IsList(const WindowInfo& info) { return info.kind == "listbox" || info.kind == "combobox"; }

// Controls whose look comes from an image or their owner rather than from their state.
bool ShownAsPicture(const WindowInfo& info) {
  if (info.kind == "ownerdrawbutton" || info.kind == "ownerdrawstatic" || info.kind == "icon" ||
      info.kind == "bitmap") {
    return true;
  }
  return info.kind == "pushbutton" && info.imageId != 0;
}

// Without a store nothing is rendered and the picture fields are left out. An owner-drawn list
// gets one tall picture of its items.
void AddPicture(ordered_json& j, const WindowInfo& info, ImageStore* pictures) {
  if (pictures == nullptr) return;
  if (ShownAsPicture(info)) {
    j["picture"] = pictures->Put(platform::ui::RenderControl(info.handle));
  }
  // The test for items also keeps the division below from dividing by zero. With 5 items in a
  // picture 80 pixels high, itemHeight is 16.
  if (IsList(info) && info.ownerDrawn && !info.items.empty()) {
    // The items one below the other, each as its owner draws it.
    const platform::ui::Image items = platform::ui::RenderItems(info.handle);
    j["itemsPicture"] = pictures->Put(items);
    j["itemHeight"] = items.height / static_cast<int>(info.items.size());
  }
}

// The controls of a window and of its visible dialogs (the pages of a sheet), in z-order.
void AddControls(HWND window, ordered_json& controls, ImageStore* pictures) {
  for (HWND child : platform::ui::Children(window)) {
    const WindowInfo info = platform::ui::Describe(child);
    // A description without a handle has no name an action could use.
    if (info.handle == nullptr) continue;
    // A dialog is not listed as a control; its children take its place in the list. Those of a
    // hidden dialog are left out altogether, while a hidden plain control is listed with "visible"
    // false.
    if (info.kind == "dialog") {
      if (info.visible) AddControls(child, controls, pictures);
      continue;
    }
    controls.push_back(ControlJson(info, pictures));
  }
}

ordered_json WindowJson(HWND window, bool topmost, ImageStore* pictures) {
  const WindowInfo info = platform::ui::Describe(window);
  ordered_json j = {{"handle", HandleName(window)},
                    {"kind", info.kind},
                    {"text", info.text},
                    {"templateId", info.templateId},
                    {"width", info.rect.right - info.rect.left},
                    {"height", info.rect.bottom - info.rect.top},
                    {"enabled", info.enabled},
                    {"visible", info.visible},
                    {"topmost", topmost},
                    {"captionHelp", info.captionHelp},
                    {"helpMode", info.helpMode}};
  if (info.kind == "propertysheet") {
    ordered_json pages = ordered_json::array();
    // The titles decide how many pages are listed; a page without a template entry gets templateId
    // 0.
    for (size_t i = 0; i < info.pageTitles.size(); ++i) {
      pages.push_back({{"title", info.pageTitles[i]},
                       {"templateId", i < info.pageTemplates.size() ? info.pageTemplates[i] : 0}});
    }
    j["pages"] = pages;
    j["currentPage"] = info.currentPage;
    j["changed"] = info.changed;
  }
  ordered_json controls = ordered_json::array();
  AddControls(window, controls, pictures);
  j["controls"] = controls;
  return j;
}

}  // namespace

// Made a string because a JavaScript number holds integers exactly only up to 2^53, and
// ParseWebAction accepts "control" only as a string. The handle value 0x1F4 becomes "500".
std::string HandleName(HWND window) { return std::to_string(reinterpret_cast<uintptr_t>(window)); }

ordered_json ControlJson(const WindowInfo& info, ImageStore* pictures) {
  ordered_json j = {{"handle", HandleName(info.handle)},
                    {"id", info.id},
                    {"kind", info.kind},
                    {"x", info.rect.left},
                    {"y", info.rect.top},
                    {"width", info.rect.right - info.rect.left},
                    {"height", info.rect.bottom - info.rect.top},
                    {"text", info.text},
                    {"enabled", info.enabled},
                    {"visible", info.visible},
                    {"focused", info.focused},
                    {"tabStop", (info.style & WS_TABSTOP) != 0}};
  // The low four bits of a button's style hold its type, a number and not flags, so they are
  // compared as a whole.
  if (info.kind == "pushbutton") j["default"] = (info.style & 0xF) == BS_DEFPUSHBUTTON;
  if (info.kind == "checkbox" || info.kind == "radiobutton") j["checked"] = info.checked;
  if (IsList(info)) {
    ordered_json items = ordered_json::array();
    for (const auto& item : info.items) items.push_back(item.text);
    j["items"] = items;
    j["selected"] = info.selected;
    j["ownerDrawn"] = info.ownerDrawn;
  }
  if (info.kind == "combobox") {
    // The low two bits give the combo box type: 1 (simple) and 2 (drop-down) have an edit field, 3
    // (drop-down list) has none.
    const uint32_t type = info.style & 0x3;
    j["editable"] = type == CBS_DROPDOWN || type == CBS_SIMPLE;
    j["dropped"] = info.dropped;
  }
  // "editable" must have been set above by now. The test of the kind comes first because reading a
  // missing key with [] would add it to j as null.
  if (info.kind == "edit" || (info.kind == "combobox" && j["editable"] == true)) {
    j["selectionStart"] = info.selectionStart;
    j["selectionEnd"] = info.selectionEnd;
    j["textLimit"] = info.textLimit;
  }
  if (info.kind == "edit") j["readOnly"] = (info.style & ES_READONLY) != 0;
  if (info.kind == "trackbar" || info.kind == "scrollbar" || info.kind == "updown") {
    j["position"] = info.position;
    j["minimum"] = info.minimum;
    j["maximum"] = info.maximum;
  }
  if (info.kind == "listbox") {
    // Scrolled by whole items: the top item, the last top item, the items shown at once.
    j["top"] = info.position;
    j["lastTop"] = info.maximum;
    j["rows"] = info.page;
  }
  if (info.kind == "static") {
    // Other types than centre and right, icons among them, are reported as "left".
    const uint32_t type = info.style & SS_TYPEMASK;
    j["align"] = type == SS_CENTER ? "center" : type == SS_RIGHT ? "right" : "left";
  }
  if (info.kind == "scrollbar") j["vertical"] = (info.style & SBS_VERT) != 0;
  // The buddy is named like any control, so the page can find it by "handle" in the same list.
  if (info.kind == "updown" && info.buddy != nullptr) j["buddy"] = HandleName(info.buddy);
  AddPicture(j, info, pictures);
  return j;
}

ordered_json SheetState(ImageStore* pictures) {
  ordered_json windows = ordered_json::array();
  // Asked once, so that the windows are compared with the same handle. With no topmost window it
  // is null and no entry is marked.
  const HWND topmost = platform::ui::TopmostWindow();
  for (HWND window : platform::ui::TopLevelWindows()) {
    const WindowInfo info = platform::ui::Describe(window);
    // Hidden top-level windows are left out, unlike hidden controls.
    if (!info.visible) continue;
    windows.push_back(WindowJson(window, window == topmost, pictures));
  }
  ordered_json state = {{"windows", windows}};
  // Beeps, message boxes and help requests are given as counts; only the latest help request is
  // also given in full.
  state["beeps"] = platform::ui::Beeps().size();
  const auto boxes = platform::ui::MessageBoxes();
  state["messageBoxes"] = boxes.size();
  const auto help = platform::ui::HelpRequests();
  state["helpRequests"] = help.size();
  if (!help.empty()) {
    // last refers into the local copy help, which lives until the function returns.
    const auto& last = help.back();
    state["help"] = {{"controlId", last.controlId},
                     {"contextId", last.contextId},
                     {"topic", last.topic},
                     {"text", last.text}};
  }
  return state;
}

}  // namespace settings_web
