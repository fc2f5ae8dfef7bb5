// Shared pieces of the window manager's tests: the resource module, a dialog procedure that
// records its messages, and a fixture that leaves no window, pump or record behind.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/commctrl.h"
#include "platform/prsht.h"
#include "platform/ui_host.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace uitest {

HINSTANCE Resources();  // RB3817rc.so of the driver directory

struct Event {
  UINT message;
  int id;        // WM_COMMAND: control id; WM_NOTIFY: idFrom; scroll messages: the control's id
  UINT code;     // WM_COMMAND: notification; WM_NOTIFY: code; scroll messages and WM_ACTIVATE:
                 // LOWORD(wParam)
  int position;  // scroll messages: HIWORD(wParam)
};

// A dialog procedure for tests: records the messages a test cares about, and lets the test
// answer any message first (a handler returning a value stops the default FALSE).
class Recorder {
 public:
  std::vector<Event> events;
  std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM, bool*)> handler;
  HWND window = nullptr;

  Recorder() = default;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  ~Recorder();  // a dialog that outlives its recorder stops reporting to it

  static INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  // Events of one kind, in order.
  std::vector<Event> Of(UINT message) const;
  std::vector<UINT> CommandCodes(int id) const;
};

// A modeless dialog from the resource module whose procedure is the recorder's.
HWND OpenDialog(int templateId, Recorder* recorder, HWND parent = nullptr);

std::u16string TextOf(HWND window);
inline HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace uitest
