// Messages of the CUPS filter on standard error, one line each with the prefix the scheduler
// reads (ERROR:, WARNING:, INFO:, DEBUG:), and the page accounting line "PAGE: n copies".
#pragma once

#include <string>

namespace qdcups {

void ReportError(const std::string& message);
void ReportWarning(const std::string& message);
void ReportInfo(const std::string& message);
void ReportDebug(const std::string& message);
void ReportPage(int page, int copies);

}  // namespace qdcups
