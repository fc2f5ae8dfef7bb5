// A sheet script: its lines parsed into actions (see action.h), every malformed line with
// its number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheet_runner/action.h"

namespace sheet_runner {

struct ScriptError {
  int line;
  std::string message;
};

struct Script {
  std::vector<Action> actions;
  std::vector<ScriptError> errors;  // empty when every line is well formed
};

Script ParseScript(std::string_view text);

}  // namespace sheet_runner
