// What the tool tests share: runs of the qd5293 program and their outcome, and the sheet
// scripts of tests/data/sheets.
#pragma once

#include <string>

namespace qdtest {

// The exit status of a run of qd5293 and what it wrote to its output and its error output.
struct ToolResult {
  int status;
  std::string out;
  std::string err;
};

// Runs qd5293 with the arguments (a shell word list) in the platform home `home`, with the
// VARIABLE=value words of `environment` in front; its error output goes through errFile.
ToolResult RunTool(const std::string& home, const std::string& arguments,
                   const std::string& errFile, const std::string& environment = "");

// The path of the sheet script called name.
inline std::string Script(const std::string& name) { return QD_SHEET_SCRIPTS "/" + name; }

}  // namespace qdtest
