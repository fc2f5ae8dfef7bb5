/*
 * Runs the tool through a shell pipe, collecting its output from the pipe and its error output
 * from a file.
 */
#include "tool_result.h"

#include <sys/wait.h>

#include <cstdio>

#include "files.h"

namespace qdtest {

ToolResult RunTool(const std::string& home, const std::string& arguments,
                   const std::string& errFile, const std::string& environment) {
  const std::string command = "QD5293_HOME='" + home + "' " + environment + " '" QD_TOOL "' " +
                              arguments + " 2>'" + errFile + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "", "popen failed"};
  std::string out;
  char buffer[65536];
  // Read to the end before pclose, so a tool with much output cannot block on a full pipe.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ReadFileBytes(errFile)};
}

}  // namespace qdtest
