// The two conversions between the job settings record and UiInfo.
#pragma once

#include "shared/devmode.h"
#include "state/ui_info.h"

// Fills UiInfo from the record, the two registration files (found through ui->hPrinter and
// the names of ui->Epd) and WIN.INI's duplex-memory switch. Returns 1.
BOOL SetUiInfo(const DriverDevmode* record, UiInfo* ui);

// Stores UiInfo into the record. Returns 0, having stored only the orientation and the paper
// size code, when the paper size is neither the custom size nor one of the device's physical
// papers; else 1.
BOOL DMStore(UiInfo* ui, DriverDevmode* record);
