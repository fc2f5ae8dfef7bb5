// The sub-commands of qd5293. Each takes its own arguments (after the sub-command's name)
// and returns the process exit code; errors go to stderr.
#pragma once

#include <string>
#include <vector>

namespace qd5293 {

using Arguments = std::vector<std::string>;

int RunEpd(const Arguments& args);
int RunDevmode(const Arguments& args);
int RunPrinter(const Arguments& args);
int RunDecode(const Arguments& args);
int RunCaps(const Arguments& args);
int RunPrint(const Arguments& args);
int RunSpoolDump(const Arguments& args);
int RunSheet(const Arguments& args);
int RunSettings(const Arguments& args);

}  // namespace qd5293
