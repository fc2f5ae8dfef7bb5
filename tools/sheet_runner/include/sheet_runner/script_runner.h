// Runs a script's actions as the modal loops of the window manager ask for them: one action
// per call of the host's pump, so that a dialog an action opens receives the lines that
// follow until it ends. The first failure stops the script; the open dialogs are then
// cancelled by their loops.
#pragma once

#include <string>
#include <vector>

#include "sheet_runner/action.h"
#include "sheet_runner/sheet_driver.h"

namespace sheet_runner {

class ScriptRunner {
 public:
  ScriptRunner(std::vector<Action> actions, SheetDriver* driver)
      : actions_(std::move(actions)), driver_(driver) {}

  // The pump: performs the next action; false when none is left or one failed.
  bool Step();

  bool failed() const { return failed_; }
  int errorLine() const { return errorLine_; }
  const std::string& error() const { return error_; }
  // The first action that was never run (after the sheet ended), or null.
  const Action* firstUnrun() const { return next_ < actions_.size() ? &actions_[next_] : nullptr; }

 private:
  std::vector<Action> actions_;
  SheetDriver* driver_;
  size_t next_ = 0;
  bool failed_ = false;
  int errorLine_ = 0;
  std::string error_;
};

}  // namespace sheet_runner
