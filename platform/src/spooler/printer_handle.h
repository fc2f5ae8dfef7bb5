// The object behind a printer handle of OpenPrinterW.
#pragma once

#include "platform/printer_store.h"
#include "platform/types.h"

namespace platform {

struct PrinterObject {
  PrinterRecord record;  // as read when the handle was opened
  DWORD access = 0;      // PRINTER_ACCESS_... granted to the handle
  bool listed = true;    // false for a handle of OpenUnlistedPrinter
};

// The printer object of a handle, or null for anything that is not an open printer.
PrinterObject* PrinterFromHandle(HANDLE printer);

// A second handle to the same printer with the same access, for the spool-side module of a
// job; closed with ClosePrinter.
HANDLE DuplicatePrinterHandle(HANDLE printer);

}  // namespace platform
