#include "filter_messages.h"

#include <cstdio>

namespace qdcups {
namespace {

// One whole line per call; line breaks inside a message would start lines without a prefix.
void Report(const char* prefix, const std::string& message) {
  std::string line = prefix;
  line += ' ';
  for (char c : message) line += (c == '\n' || c == '\r') ? ' ' : c;
  line += '\n';
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

void ReportError(const std::string& message) { Report("ERROR:", message); }
void ReportWarning(const std::string& message) { Report("WARNING:", message); }
void ReportInfo(const std::string& message) { Report("INFO:", message); }
void ReportDebug(const std::string& message) { Report("DEBUG:", message); }
void ReportPage(int page, int copies) {
  std::fprintf(stderr, "PAGE: %d %d\n", page, copies);
  std::fflush(stderr);
}

}  // namespace qdcups
