// The job settings a property sheet gives: the record the printer interface wrote into the
// caller's buffer, and the printer's settings as the interface gives them without user
// interface (what the device sheet leaves). Both throw CommandError.
#pragma once

#include <string>
#include <vector>

#include "platform/printer_interface.h"
#include "platform/types.h"

namespace qd5293 {

// The record in buffer, as long as it declares itself.
std::vector<BYTE> WrittenRecord(const std::vector<BYTE>& buffer);

std::vector<BYTE> PrinterSettings(PFN_DrvDocumentPropertySheets sheets, HANDLE printer,
                                  std::u16string& name);

}  // namespace qd5293
