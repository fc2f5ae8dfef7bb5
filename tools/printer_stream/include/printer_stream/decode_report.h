// The report of a decoded stream: JSON for programs, a short summary for people.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "printer_stream/stream_decoder.h"

namespace printer_stream {

nlohmann::ordered_json ReportJson(const DecodeReport& report);

// Lines for a terminal: the jobs and their settings, one line per page, pass-through data
// and the error, if any. `name` names the stream.
std::string SummaryText(const DecodeReport& report, const std::string& name);

}  // namespace printer_stream
