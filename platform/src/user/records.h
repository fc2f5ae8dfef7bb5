// What the window manager records for the host: message boxes, beeps, help requests.
#pragma once

#include <deque>
#include <vector>

#include "platform/ui_host.h"

namespace platform::user {

struct Records {
  std::vector<ui::MessageBoxRecord> messageBoxes;
  std::vector<UINT> beeps;
  std::vector<ui::HelpRecord> help;
  std::deque<int> answers;
};

Records& HostRecords();

}  // namespace platform::user
