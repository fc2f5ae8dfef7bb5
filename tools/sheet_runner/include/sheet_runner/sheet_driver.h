// Performs actions on the topmost window of the window manager, as the user would: through
// the host interface (platform/ui_host.h), so that every action reaches the dialog
// procedures as the platform's messages. Checks read the controls' state.
#pragma once

#include <cstddef>
#include <string>

#include "platform/winuser.h"
#include "sheet_runner/action.h"

namespace sheet_runner {

class SheetDriver {
 public:
  // resources: the resource module whose strings "expect messagebox" names. Beeps and
  // message boxes from before count as seen.
  explicit SheetDriver(HINSTANCE resources);

  // False with a message when the action cannot be done (no such control or page, a control
  // that is disabled or hidden, no such item) or a check fails.
  bool Perform(const Action& action, std::string* error);

 private:
  bool Check(const Action& action, HWND top, std::string* error);
  HINSTANCE resources_;
  size_t beepsSeen_ = 0;
  size_t boxesSeen_ = 0;
};

}  // namespace sheet_runner
