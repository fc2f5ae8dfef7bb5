// A sub-command's entry catches its errors (tool_support/tool_error.h), prints them and
// returns the exit code: 1 for errors, 2 for usage errors, which also show the command's usage.
#pragma once

#include <cstdio>
#include <functional>

#include "tool_support/tool_error.h"

namespace qd5293 {

// Runs the body of the sub-command `name` and returns its exit code; a usage error is shown
// with the command's usage (help) and gives 2, a command error gives 1.
int RunReportingErrors(const char* name, void (*help)(FILE*), const std::function<int()>& body);

}  // namespace qd5293
