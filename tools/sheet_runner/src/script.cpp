/*
 * Splits a script's text into lines, has ParseAction read those that are neither blank nor a
 * comment, and collects actions and errors under line numbers that start at 1.
 */
#include "sheet_runner/script.h"

namespace sheet_runner {

Script ParseScript(std::string_view text) {
  Script script;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines and comments are skipped, so the numbers match the text.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    Action action;
    std::string error;
    if (ParseAction(line, &action, &error)) {
      action.line = number;
      script.actions.push_back(std::move(action));
    } else {
      script.errors.push_back({number, error});
    }
  }
  return script;
}

}  // namespace sheet_runner
