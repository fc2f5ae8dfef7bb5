// Message boxes (a modal window of a static text and buttons, or an answer the host queued)
// and beeps.
#include <algorithm>

#include "platform/text.h"
#include "records.h"
#include "window.h"

namespace platform::user {

// Holds what the host and the message boxes share: queued answers, the boxes shown and the beeps.
// MessageBoxW takes a queued answer if there is one and opens no window; otherwise it builds a box
// with a text and buttons and runs it through RunModal. MessageBoxProc turns a button click into
// the box's result, and the result is stored in the record made before the loop started.
Records& HostRecords() {
  static auto* records = new Records();
  return *records;
}

struct MessageBoxState {
  UINT type = 0;
};

namespace {

constexpr int kTextId = 0xFFFF;

struct Button {
  int id;
  const char16_t* text;
};

std::vector<Button> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
    default: return {{IDOK, u"OK"}};
  }
}

LRESULT MessageBoxProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      // A command counts only if the box has that button, so closing a Yes/No box does nothing and
      // it stays open.
      if (GetDlgItem(handle, id) != nullptr) {
        EndDialog(handle, id);
      } else if (id == IDCANCEL && (w->messageBox->type & MB_TYPEMASK) == MB_OK) {
        EndDialog(handle, IDOK);  // Escape answers a box that has only OK
      }
      return 0;
    }
    // Closing is handled as a click on Cancel, so the rules above decide whether it ends the box.
    case WM_CLOSE: SendMessageW(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); return 0;
    case WM_NCDESTROY:
      // The window owns this state, which MessageBoxW allocated, and this is where it is freed.
      delete w->messageBox;
      w->messageBox = nullptr;
      return 0;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  Records& records = HostRecords();
  platform::ui::MessageBoxRecord record;
  record.owner = owner;
  record.text = platform::ToUtf8(text);
  record.caption = platform::ToUtf8(caption != nullptr ? caption : u"Error");
  record.type = type;
  // Each queued answer serves one box, oldest first. The box is still recorded, with the answer it
  // got.
  if (!records.answers.empty()) {
    record.answer = records.answers.front();
    records.answers.pop_front();
    records.messageBoxes.push_back(record);
    return record.answer;
  }
  std::vector<Button> buttons = ButtonsOf(type);
  // MB_DEFBUTTON2 is 0x100, which gives index 1. A third default on a box with two buttons is held
  // to the last one, index 1.
  size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
  const LONG width = 320, height = 120;
  HWND box =
      CreateWindowExW(0, u"#32770", caption != nullptr ? caption : u"Error",
                      WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, width, height,
                      owner != nullptr ? TopLevelOf(owner) : nullptr, nullptr, nullptr, nullptr);
  if (box == nullptr) return 0;
  Window* w = FindLive(box);
  // The window is created as a plain dialog and turned into a message box here. RunModal relies on
  // this kind to pick the default button when no answer comes.
  w->kind = Kind::MessageBox;
  w->procedure = MessageBoxProc;
  w->messageBox = new MessageBoxState{type};
  w->defaultId = buttons[defaultIndex].id;
  // Taken before the focus moves to the default button, because RunModal gives the focus back to
  // this window.
  w->savedFocus = GetFocus();
  CreateWindowExW(0, u"STATIC", text != nullptr ? text : u"", WS_CHILD | WS_VISIBLE | SS_LEFT, 50,
                  16, width - 66, 48, box, reinterpret_cast<HMENU>(static_cast<intptr_t>(kTextId)),
                  nullptr, nullptr);
  // Centres the row: each button takes 75 pixels and a gap of 6, and the last gap is added back.
  // Two buttons start at (320 - 162 + 6) / 2 = 82 and 163, leaving 82 pixels on both sides.
  LONG x = (width - static_cast<LONG>(buttons.size()) * 81 + 6) / 2;
  HWND focus = nullptr;
  for (size_t i = 0; i < buttons.size(); ++i) {
    DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND button = CreateWindowExW(0, u"BUTTON", buttons[i].text, style, x, height - 35, 75, 23, box,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(buttons[i].id)),
                                  nullptr, nullptr);
    if (i == defaultIndex) focus = button;
    x += 81;
  }
  if (focus != nullptr) SetFocus(focus);
  // Recorded before the loop, so boxes opened while this one is up come after it. The index still
  // names this record when they append theirs.
  records.messageBoxes.push_back(record);
  size_t index = records.messageBoxes.size() - 1;
  int answer = static_cast<int>(RunModal(box));
  HostRecords().messageBoxes[index].answer = answer;
  return answer;
}

BOOL MessageBeep(UINT type) {
  HostRecords().beeps.push_back(type);
  return TRUE;
}
