/*
 * Runs one sub-command's body and turns its outcome into an exit code, after a check for help; an
 * exception of another type passes through to the caller.
 */
#include "command_error.h"

#include "argument_parser.h"

namespace qd5293 {

int RunReportingErrors(const char* name, void (*help)(FILE*), const Arguments& args,
                       const std::function<int()>& body) {
  if (AsksForHelp(args)) {
    help(stdout);
    return 0;
  }
  try {
    return body();
  } catch (const UsageError& e) {
    std::fprintf(stderr, "qd5293 %s: %s\n", name, e.what());
    help(stderr);
    return 2;
  } catch (const CommandError& e) {
    std::fprintf(stderr, "qd5293 %s: %s\n", name, e.what());
    return 1;
  }
}

}  // namespace qd5293
