// The one way a sub-command runs: --help or -h anywhere among its arguments shows its help on
// stdout (exit 0); otherwise its body runs, and the errors it throws (tool_support/tool_error.h)
// are printed as "qd5293 NAME: message" and give the exit code: 1 for a command error, 2 for a
// usage error, which also shows the command's usage on stderr.
#pragma once

#include <cstdio>
#include <functional>

#include "commands.h"
#include "tool_support/tool_error.h"

namespace qd5293 {

int RunReportingErrors(const char* name, void (*help)(FILE*), const Arguments& args,
                       const std::function<int()>& body);

}  // namespace qd5293
