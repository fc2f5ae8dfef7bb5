// What the tool tests share: the outcome of a run of the qd5293 program, and the sheet scripts
// of tests/data/sheets.
#pragma once

#include <string>

namespace qdtest {

// The exit status of a run of qd5293 and what it wrote to its output and its error output.
struct ToolResult {
  int status;
  std::string out;
  std::string err;
};

// The path of the sheet script called name.
inline std::string Script(const std::string& name) { return QD_SHEET_SCRIPTS "/" + name; }

}  // namespace qdtest
