#pragma once

#include "platform/types.h"

// Makes the set file of that name beside the printer driver's data file writable again: the
// property sheets rewrite the registration files, which an installation may leave read-only.
void ClearReadOnlyAttribute(HANDLE printer, LPCWSTR fileName);
