// Records handed in by the spooler or an application without a buffer size: such a record
// is as long as it declares.
#pragma once

#include "platform/devmode.h"
#include "platform/types.h"

// dmSize + dmDriverExtra of the record, 0 without one.
inline DWORD DeclaredDevmodeBytes(const DEVMODEW* record) {
  return record == nullptr ? 0 : DWORD{record->dmSize} + record->dmDriverExtra;
}
