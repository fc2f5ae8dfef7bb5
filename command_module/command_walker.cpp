/*
 * Copies the kept templates one behind another and fills each in place; passing the returned
 * length into the next walk chains tables.
 */
#include "command_walker.h"

#include <cstring>

#include "command_parameters.h"

DWORD WalkCommandTable(const CommandEntry* table, CommandSkipRule skip, CommandExtraFill extra,
                       const DriverDevmode* settings, PaperInfo* paper, BYTE* buffer,
                       DWORD length) {
  for (const CommandEntry* entry = table; entry->command != nullptr; ++entry) {
    // Skip rules also run when only counting, so both passes give the same length. The extra fill
    // does not, so counting leaves the paper record unchanged.
    if (skip != nullptr && skip(entry->type, settings, paper)) continue;
    if (buffer != nullptr) {
      BYTE* command = buffer + length;
      std::memcpy(command, entry->command, entry->length);
      SetCommandParamter(command, entry->type, settings, paper);
      if (extra != nullptr) extra(command, entry->type, settings, paper);
    }
    length += entry->length;
  }
  return length;
}

DWORD ReportCommandLength(DWORD length, DWORD* outLength) {
  if (outLength != nullptr) *outLength = length;
  return length;
}
