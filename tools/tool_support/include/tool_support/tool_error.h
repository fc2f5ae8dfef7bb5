// Errors of the tools: the message names the file or field and what is wrong. A usage error
// is about how a program was called (the program shows its usage with it); a command error is
// about what it was asked to do.
#pragma once

#include <stdexcept>

namespace qd5293 {

struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace qd5293
