// Walking a command table: each entry that no skip rule drops is copied behind the commands
// so far and its fields are filled.
#pragma once

#include "command_tables.h"
#include "shared/devmode.h"
#include "shared/spool_records.h"

// True when the entry of that type is left out.
using CommandSkipRule = bool (*)(DWORD type, const DriverDevmode* settings, const PaperInfo* paper);
// Fields a caller fills itself after SetCommandParamter (may be null).
using CommandExtraFill = void (*)(BYTE* command, DWORD type, const DriverDevmode* settings,
                                  PaperInfo* paper);

// Appends the table's commands at buffer + length and returns the new length; with a null
// buffer only the length grows.
DWORD WalkCommandTable(const CommandEntry* table, CommandSkipRule skip, CommandExtraFill extra,
                       const DriverDevmode* settings, PaperInfo* paper, BYTE* buffer, DWORD length);

// Stores the length in *outLength when given and returns it.
DWORD ReportCommandLength(DWORD length, DWORD* outLength);
