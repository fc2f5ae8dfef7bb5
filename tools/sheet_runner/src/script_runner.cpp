/*
 * Performs one action per call; a failure keeps its line and reason, and later calls then return
 * false at once.
 */
#include "sheet_runner/script_runner.h"

namespace sheet_runner {

bool ScriptRunner::Step() {
  if (failed_ || next_ >= actions_.size()) return false;
  const Action& action = actions_[next_++];
  std::string error;
  if (!driver_->Perform(action, &error)) {
    failed_ = true;
    errorLine_ = action.line;
    error_ = error;
    return false;
  }
  return true;
}

}  // namespace sheet_runner
