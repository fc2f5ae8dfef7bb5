// The window record behind an HWND, the registry of windows, and the control states the
// class procedures keep. Internal to the window manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../gdi/surface.h"
#include "platform/commctrl.h"
#include "platform/prsht.h"
#include "platform/winuser.h"

namespace platform::user {

enum class Kind {
  Dialog,
  PropertySheet,
  MessageBox,
  Button,
  Edit,
  ComboBox,
  ListBox,
  Static,
  Trackbar,
  UpDown,
  ScrollBar
};

struct ListEntry {
  std::u16string text;
  ULONG_PTR data = 0;
};

struct EditState {
  size_t limit = 0x7FFFFFFE;
  size_t anchor = 0;  // selection: from anchor to caret
  size_t caret = 0;
  bool modified = false;
  bool canUndo = false;
  std::u16string undoText;
  size_t undoAnchor = 0, undoCaret = 0;
  size_t SelStart() const { return anchor < caret ? anchor : caret; }
  size_t SelEnd() const { return anchor < caret ? caret : anchor; }
};

struct ListState {
  std::vector<ListEntry> items;
  int selected = -1;
  int top = 0;
  UINT itemHeight = 16;
  UINT fieldHeight = 18;  // combo box selection field
  bool dropped = false;
  HWND edit = nullptr;  // combo box with an edit field
  bool editNotifyMuted = false;
};

struct RangeState {  // trackbar and scroll bar
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  int page = 10;
  int line = 1;
  int ticFrequency = 1;
};

// The step a key moves a trackbar or a scroll bar by, as its SB_ code (the TB_ codes are the
// same numbers), or -1 for a key that moves neither.
static_assert(TB_LINEUP == SB_LINEUP && TB_LINEDOWN == SB_LINEDOWN && TB_PAGEUP == SB_PAGEUP &&
              TB_PAGEDOWN == SB_PAGEDOWN && TB_TOP == SB_TOP && TB_BOTTOM == SB_BOTTOM);
inline int RangeKeyCode(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_UP: return SB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return -1;
  }
}

struct UpDownState {
  int lower = 0;
  int upper = 100;
  int position = 0;
  HWND buddy = nullptr;
};

struct PropertySheetState;
struct MessageBoxState;

struct Window {
  HWND handle = nullptr;
  Kind kind = Kind::Dialog;
  std::u16string className;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  Window* parent = nullptr;       // child windows
  HWND owner = nullptr;           // top-level windows
  std::vector<Window*> children;  // z-order = tab order
  RECT rect{0, 0, 0, 0};          // in the parent's client coordinates (screen for top-level)
  std::u16string text;
  WNDPROC procedure = nullptr;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  HFONT font = nullptr;
  bool destroyed = false;

  // Dialogs.
  DLGPROC dialogProcedure = nullptr;
  LONG_PTR messageResult = 0;
  LONG_PTR dialogUser = 0;
  bool modal = false;
  bool ended = false;
  INT_PTR endResult = 0;
  int templateId = 0;
  int defaultId = IDOK;
  HWND savedFocus = nullptr;

  // Controls.
  WPARAM check = BST_UNCHECKED;
  bool pushed = false;
  HANDLE image = nullptr;  // icon or bitmap of a button or static
  UINT imageType = IMAGE_ICON;
  int imageId = 0;  // the resource number it was loaded from, for hosts
  EditState edit;
  ListState list;
  RangeState range;
  UpDownState upDown;
  PropertySheetState* sheet = nullptr;
  MessageBoxState* messageBox = nullptr;

  // Painting.
  std::shared_ptr<gdi::Surface> surface;
  bool invalid = true;
  int paints = 0;

  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
  bool IsChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
  DWORD Type() const { return style & BS_TYPEMASK; }
  bool OwnerDrawn() const;
  RECT Client() const { return {0, 0, rect.right - rect.left, rect.bottom - rect.top}; }
};

Window* Find(HWND handle);
Window* FindLive(HWND handle);  // not yet destroyed
HWND NewHandle(std::unique_ptr<Window> window);
void Forget(Window* window);          // freed once no message is being handled
std::vector<HWND> TopLevelWindows();  // oldest first; the topmost is the last
void AddTopLevel(HWND window);
void RemoveTopLevel(HWND window);
size_t LiveWindows();

// The nested message handling level (0 outside any window procedure).
void EnterDispatch();
void LeaveDispatch();

// Notification to the parent: WM_COMMAND with the control's id and the code.
void NotifyParent(Window* control, WORD code);
// The dialog (or property sheet) a control belongs to.
Window* DialogOf(Window* window);
HWND TopLevelOf(HWND window);

// Class procedures.
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Class set-up when a control is created (state from its style and text).
void InitControl(Window* window);
// Owner-drawn list and combo boxes ask their parent for the item height.
void MeasureItems(Window* window);

// Painting: owner-drawn controls get WM_DRAWITEM into the window's own surface.
void Paint(Window* window);
void PaintInvalid();

// Edit helpers shared with the combo box.
std::u16string ClipboardText();
void SetClipboardText(const std::u16string& text);

// Auto radio buttons: check one and clear the others of its group.
void CheckInGroup(Window* radio);
// The siblings of a control's group: from the WS_GROUP control at or before it up to the
// next WS_GROUP control.
std::vector<Window*> GroupOf(Window* control);

// List boxes: the whole items the box shows at once, and scrolling an item into view.
int ListBoxRows(const Window* listBox);
void ShowListItem(Window* listBox, int index);

// Alt+key on a top-level window, as the dialog manager answers it (mnemonics.cpp): the
// control whose text marks the key with '&' is clicked (a button) or gives the focus to the
// control after it (a label or group box); several with that key share it by focus only.
// False, with a beep, when no control has it.
bool DialogMnemonic(HWND topLevel, char16_t key);

// The caption's help button (help_mode.cpp): a top-level window with WS_EX_CONTEXTHELP shows
// it; pressing it (WM_SYSCOMMAND SC_CONTEXTHELP) puts the window in help mode, in which the
// next click on one of its controls asks for help on it (WM_HELP) instead of clicking.
bool HasCaptionHelp(const Window* topLevel);
void EnterHelpMode(HWND topLevel);
HWND HelpModeWindow();  // null outside help mode
void LeaveHelpMode();

// User actions the host delivers (ui_host.cpp) that have no message of their own.
void UserSelectComboItem(Window* combo, int index);
void TrackbarAction(Window* trackbar, WORD code, int thumb);
void ScrollBarAction(Window* bar, WORD code, int thumb);
void UpDownAction(Window* upDown, int direction, bool absolute, int position);

// Dialogs.
HWND CreateDialogFromTemplate(HINSTANCE instance, int templateId, HWND parent, DLGPROC procedure,
                              LPARAM parameter, bool child);
// Runs a dialog until it ends (see ui_host.h): its owner is disabled meanwhile; the dialog
// is destroyed afterwards.
INT_PTR RunModal(HWND dialog);
void DeliverPosted();
// Keyboard state for GetKeyState.
void SetKeyDown(UINT key, bool down);
// The dialog unit conversion.
RECT DialogUnitsToPixels(const RECT& units);

}  // namespace platform::user
