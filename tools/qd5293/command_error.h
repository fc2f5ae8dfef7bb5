// Errors of a sub-command: the message names the file or field and what is wrong. A usage
// error also shows the command's usage. Both are caught by the sub-command's entry, which
// prints them and returns the exit code (1 for errors, 2 for usage errors).
#pragma once

#include <stdexcept>
#include <string>

namespace qd5293 {

struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace qd5293
