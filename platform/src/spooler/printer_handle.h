// The object behind a printer handle of OpenPrinterW.
#pragma once

#include "platform/printer_store.h"
#include "platform/types.h"

namespace platform {

struct PrinterObject {
  PrinterRecord record;
};

// The printer object of a handle, or null for anything that is not an open printer.
PrinterObject* PrinterFromHandle(HANDLE printer);

}  // namespace platform
