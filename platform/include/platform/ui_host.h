// The host side of the window manager: what a script runner or a browser front end uses to
// see every window, to act as the user, and to answer the platform's requests.
//
// Threads: the window manager runs on one thread, the one that shows the sheet; every call
// here is made on that thread. A host on another thread (a web server) hands its work over
// with a HostQueue.
//
// Modal dialogs. DialogBoxParamW, PropertySheetW, CommonPropertySheetUIW and MessageBoxW
// run a modal loop until the dialog ends. Each turn of the loop delivers posted messages,
// paints invalidated owner-drawn controls, and then calls the host's pump once. The pump
// performs one user action (or waits for one) on the topmost window, and returns false when
// no action will come any more; the loop then cancels the dialog (WM_COMMAND IDCANCEL, a
// message box takes its default button) so that every modal call returns. A user action
// that opens another modal dialog runs that dialog's loop inside the action; the pump is
// then called for the new dialog until it ends, and the outer action returns afterwards.
//
// Message boxes. MessageBoxW records every box. An answer queued with QueueMessageBoxAnswer
// is taken at once, without showing the box; otherwise the box is a modal window (a dialog
// of kind "messagebox" with a static text and its buttons) that the host answers by
// clicking a button.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/winuser.h"

namespace platform::ui {

struct ItemInfo {
  std::string text;  // UTF-8
  uint64_t data = 0;
};

struct WindowInfo {
  HWND handle = nullptr;
  HWND parent = nullptr;
  std::string kind;  // dialog, propertysheet, messagebox, pushbutton, checkbox, radiobutton,
                     // groupbox, ownerdrawbutton, edit, combobox, listbox, static, icon,
                     // bitmap, trackbar, updown, scrollbar
  std::string className;
  int id = 0;
  RECT rect{0, 0, 0, 0};  // in the top-level window's coordinates
  std::string text;
  uint32_t style = 0;
  bool enabled = true;
  bool visible = true;
  bool focused = false;
  bool ownerDrawn = false;
  int checked = 0;              // buttons
  int selected = -1;            // list and combo boxes
  std::vector<ItemInfo> items;  // list and combo boxes
  bool dropped = false;         // combo boxes
  int selectionStart = 0;       // edits and combo edit fields
  int selectionEnd = 0;
  int textLimit = 0;
  int position = 0;  // trackbars, scroll bars, up-down controls; list boxes: the top item
                     // (0 .. maximum, page = the items shown at once)
  int minimum = 0;
  int maximum = 0;
  int page = 0;
  HWND buddy = nullptr;  // up-down controls
  int imageId = 0;       // resource number of the icon shown, or of the template's bitmap; 0: none
  int templateId = 0;    // dialogs made from a template
  int paints = 0;        // times the control was owner-drawn
  // Property sheets: page titles, their template numbers, the current page and each page's
  // dialog (null until shown).
  std::vector<std::string> pageTitles;
  std::vector<int> pageTemplates;
  std::vector<HWND> pages;
  int currentPage = -1;
  bool changed = false;  // a page reported a change (Apply enabled)
  // Top-level windows: the caption shows the help button; the window is in help mode (the
  // button was pressed and the next click asks for help on a control).
  bool captionHelp = false;
  bool helpMode = false;
};

// Windows.
QD_PLATFORM_API std::vector<HWND> TopLevelWindows();  // oldest first
QD_PLATFORM_API HWND TopmostWindow();                 // the window a user would act on
QD_PLATFORM_API WindowInfo Describe(HWND window);
QD_PLATFORM_API std::vector<HWND> Children(HWND window);  // z-order, including page children
// The control of a dialog or sheet with that id, searching the current page of a sheet
// first; null when none.
QD_PLATFORM_API HWND FindControl(HWND topLevel, int id);

// User actions, delivered as the platform's messages.
QD_PLATFORM_API bool Click(HWND control);                  // buttons; list boxes: the first item
QD_PLATFORM_API bool SelectItem(HWND control, int index);  // list and combo boxes
// Combo boxes: the user opens or closes the list (CB_SHOWDROPDOWN, which notifies the owner
// with CBN_DROPDOWN or CBN_CLOSEUP); the combo box takes the focus.
QD_PLATFORM_API bool ShowDropDown(HWND control, bool dropped);
// WM_CHAR each; a character the focused control does not take (DLGC_WANTCHARS) is the
// dialog's mnemonic, as with Alt.
QD_PLATFORM_API bool TypeText(HWND control, const std::u16string& text);
QD_PLATFORM_API bool PressKey(HWND control, UINT key, bool shift = false, bool control_ = false);
QD_PLATFORM_API bool Paste(HWND control, const std::u16string& text);  // clipboard + WM_PASTE
QD_PLATFORM_API bool ClearText(HWND control);                          // select all, then delete
// Trackbars: TB_ codes; scroll bars and list boxes (their own scroll bar, by whole items):
// SB_ codes; up-down controls: SB_LINEUP, SB_LINEDOWN or SB_THUMBPOSITION. position is used
// by the thumb codes.
QD_PLATFORM_API bool Scroll(HWND control, WORD code, int position = 0);
QD_PLATFORM_API bool Focus(HWND control);
QD_PLATFORM_API bool RequestHelp(HWND control);  // F1: WM_HELP
// Alt+key on the top-level window (a letter or digit): the dialog manager's mnemonics, as
// the control whose text marks the key with '&' takes it (a button is clicked, a label gives
// the focus to the control after it). False, with a beep, when no control has the key.
QD_PLATFORM_API bool PressMnemonic(HWND topLevel, char16_t key);
// The help button of the top-level window's caption (false when it shows none): the window
// is in help mode until the next action; a Click on one of its controls then asks for help
// on that control (WM_HELP, as F1) instead of clicking it.
QD_PLATFORM_API bool PressCaptionHelp(HWND topLevel);
QD_PLATFORM_API bool RequestContextMenu(HWND control);  // right click: WM_CONTEXTMENU
QD_PLATFORM_API bool SelectPage(HWND sheet, int index);
QD_PLATFORM_API bool Activate(HWND window, bool active);  // WM_ACTIVATE

// The modal loop's pump (see above); an empty function removes it.
QD_PLATFORM_API void SetPump(std::function<bool()> pump);
// Delivers posted messages and paints what was invalidated.
QD_PLATFORM_API void Idle();

// Records of the platform's requests.
struct MessageBoxRecord {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  int answer = 0;
};
struct HelpRecord {
  HWND window = nullptr;
  std::string file;  // UTF-8 path
  UINT command = 0;
  int controlId = 0;
  uint32_t contextId = 0;  // from the request's table, 0 when the control is not in it
  std::string topic;       // the topic's title from the help file, when it names the id
  std::string text;        // the topic's text
};
QD_PLATFORM_API void QueueMessageBoxAnswer(int answer);
QD_PLATFORM_API std::vector<MessageBoxRecord> MessageBoxes();
QD_PLATFORM_API std::vector<UINT> Beeps();
QD_PLATFORM_API std::vector<HelpRecord> HelpRequests();
QD_PLATFORM_API void ClearRecords();
// The title and text of a context id's topic in a help file; false when the file cannot
// be read or has no such topic. The help file is JSON:
// {"topics": {"<context id>": {"title": "...", "text": "..."}}}.
QD_PLATFORM_API bool HelpTopic(const std::string& file, uint32_t contextId, std::string* title,
                               std::string* text);

// Clipboard text, as the user's other programs would put it there.
QD_PLATFORM_API void SetClipboardText(const std::u16string& text);
QD_PLATFORM_API std::u16string ClipboardText();

// Pixels. A rendered window: 32-bit pixels 0xAARRGGBB, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// A control as it looks: owner-drawn controls by their owner's WM_DRAWITEM, icons and bitmaps
// by their image, the other standard controls by the platform's own drawing.
QD_PLATFORM_API Image RenderControl(HWND control);
// The items of a list or combo box, one below the other (owner-drawn ones by WM_DRAWITEM).
QD_PLATFORM_API Image RenderItems(HWND control);
// A dialog, page or sheet with all its visible controls.
QD_PLATFORM_API Image RenderWindow(HWND window);
QD_PLATFORM_API std::vector<uint8_t> EncodePng(const Image& image);

// The screen's colour depth: 32 (true colour, the default) or 8 (a palette display
// reporting 20 NUMCOLORS).
QD_PLATFORM_API void SetScreenBitsPerPixel(int bits);

// Work for the window manager's thread from other threads: the pump of a front end waits
// for the next piece of work and runs it.
class QD_PLATFORM_API HostQueue {
 public:
  void Post(std::function<void()> work);
  void Close();  // no more work: Pump returns false once the queue is empty
  bool Pump();   // runs one piece of work, waiting for it; false when closed and empty
 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> work_;
  bool closed_ = false;
};

}  // namespace platform::ui
