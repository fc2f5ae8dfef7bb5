// Filling the fields of one copied command template from the job settings and the paper.
#pragma once

#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/spool_records.h"

// Types 8, 9, 15, 23, 24 and 27 have no fields here (23 and 24 are filled by their callers).
void SetCommandParamter(BYTE* command, DWORD type, const DriverDevmode* settings,
                        const PaperInfo* paper);
