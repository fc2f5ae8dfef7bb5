// Errors of a sub-command: the message names the file or field and what is wrong. A usage
// error also shows the command's usage. Both are caught by the sub-command's entry, which
// prints them and returns the exit code (1 for errors, 2 for usage errors).
#pragma once

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace qd5293 {

struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs the body of the sub-command `name` and returns its exit code; a usage error is shown
// with the command's usage (help) and gives 2, a command error gives 1.
int RunReportingErrors(const char* name, void (*help)(FILE*), const std::function<int()>& body);

}  // namespace qd5293
