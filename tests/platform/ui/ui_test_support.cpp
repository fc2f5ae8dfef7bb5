#include "ui_test_support.h"

#include "files.h"
#include "platform/kernel32.h"
#include "platform/text.h"

namespace uitest {

HINSTANCE Resources() {
  static HINSTANCE module = [] {
    std::u16string path = platform::ToUtf16(qdtest::DriverDirectory() + "/RB3817rc.so");
    return LoadLibraryW(path.c_str());
  }();
  return module;
}

namespace {
// The recorder of the dialog being created, for the messages before WM_INITDIALOG.
Recorder* g_opening = nullptr;
}  // namespace

Recorder::~Recorder() {
  if (window != nullptr && IsWindow(window) &&
      GetWindowLongPtrW(window, DWLP_USER) == reinterpret_cast<LONG_PTR>(this)) {
    SetWindowLongPtrW(window, DWLP_USER, 0);
  }
}

INT_PTR Recorder::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG && lParam != 0) {
    auto* self = reinterpret_cast<Recorder*>(lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    self->window = dialog;
  }
  auto* self = reinterpret_cast<Recorder*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (self == nullptr && message != WM_INITDIALOG) self = g_opening;
  if (self == nullptr) return FALSE;
  Event e{message, 0, 0, 0};
  switch (message) {
    case WM_COMMAND:
      e.id = LOWORD(wParam);
      e.code = HIWORD(wParam);
      break;
    case WM_NOTIFY:
      e.id = static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->idFrom);
      e.code = reinterpret_cast<NMHDR*>(lParam)->code;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      e.id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      e.code = LOWORD(wParam);
      e.position = static_cast<SHORT>(HIWORD(wParam));
      break;
    case WM_DRAWITEM:
    case WM_MEASUREITEM: e.id = static_cast<int>(wParam); break;
    case WM_ACTIVATE: e.code = LOWORD(wParam); break;
    default: break;
  }
  self->events.push_back(e);
  if (self->handler) {
    bool handled = false;
    INT_PTR result = self->handler(dialog, message, wParam, lParam, &handled);
    if (handled) return result;
  }
  return FALSE;
}

std::vector<Event> Recorder::Of(UINT message) const {
  std::vector<Event> out;
  for (const Event& e : events) {
    if (e.message == message) out.push_back(e);
  }
  return out;
}

std::vector<UINT> Recorder::CommandCodes(int id) const {
  std::vector<UINT> out;
  for (const Event& e : events) {
    if (e.message == WM_COMMAND && e.id == id) out.push_back(e.code);
  }
  return out;
}

HWND OpenDialog(int templateId, Recorder* recorder, HWND parent) {
  g_opening = recorder;
  HWND dialog = CreateDialogParamW(Resources(), MAKEINTRESOURCEW(static_cast<WORD>(templateId)),
                                   parent, Recorder::Procedure, reinterpret_cast<LPARAM>(recorder));
  g_opening = nullptr;
  if (dialog != nullptr) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

std::u16string TextOf(HWND window) {
  WCHAR buffer[512];
  int n = GetWindowTextW(window, buffer, 512);
  return std::u16string(buffer, static_cast<size_t>(n));
}

void UiTest::SetUp() {
  ASSERT_NE(Resources(), nullptr) << "the resource module is built into the driver directory";
  platform::ui::ClearRecords();
}

void UiTest::TearDown() {
  platform::ui::SetPump(nullptr);
  for (HWND w : platform::ui::TopLevelWindows()) DestroyWindow(w);
  platform::ui::ClearRecords();
  platform::ui::SetScreenBitsPerPixel(32);
}

}  // namespace uitest
