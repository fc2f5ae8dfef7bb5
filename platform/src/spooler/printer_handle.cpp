// Printer handles: opened by name from the store (or for an unlisted record), refused once
// closed.
#include "printer_handle.h"

#include <mutex>
#include <set>

#include "platform/kernel32.h"
#include "platform/spooler_context.h"
#include "platform/text.h"
#include "platform/winspool.h"

namespace platform {
namespace {

std::mutex g_mutex;
// Printers now open, guarded by g_mutex. Membership is what makes a handle valid, so a value not
// in the set is refused without being dereferenced.
std::set<PrinterObject*> g_open;

HANDLE Register(PrinterObject* object) {
  std::lock_guard lock(g_mutex);
  g_open.insert(object);
  return object;
}

}  // namespace

PrinterObject* PrinterFromHandle(HANDLE printer) {
  std::lock_guard lock(g_mutex);
  auto* p = static_cast<PrinterObject*>(printer);
  return g_open.count(p) != 0 ? p : nullptr;
}

HANDLE DuplicatePrinterHandle(HANDLE printer) {
  PrinterObject* original = PrinterFromHandle(printer);
  if (original == nullptr) return nullptr;
  // The copy is an object of its own, so either handle may be closed while the other stays open.
  return Register(new PrinterObject(*original));
}

HANDLE OpenUnlistedPrinter(const PrinterRecord& printer) {
  auto* object = new PrinterObject;
  object->record = printer;
  // With this access and listed false, SetPrinterDataW refuses the handle, and GetPrinterDataW
  // answers from the record given here.
  object->access = PRINTER_ACCESS_USE;
  object->listed = false;
  return Register(object);
}

}  // namespace platform

using platform::PrinterObject;

BOOL OpenPrinterW(LPWSTR printerName, HANDLE* printer, PRINTER_DEFAULTSW* defaults) {
  if (printer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *printer = nullptr;
  if (printerName == nullptr || printerName[0] == 0) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  std::string name = platform::ToUtf8(printerName);
  auto record = platform::LoadPrinter(name);
  if (!record) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  // Null defaults count as a request of zero. An explicit administer request fails the call when
  // the printer may not be changed; a request of zero made in the spooler's context gains the
  // right if it can and otherwise still opens for use.
  DWORD requested = defaults != nullptr ? defaults->DesiredAccess : 0;
  DWORD granted = PRINTER_ACCESS_USE;
  if ((requested & PRINTER_ACCESS_ADMINISTER) != 0) {
    if (!platform::MayChangePrinter(name)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    granted |= PRINTER_ACCESS_ADMINISTER;
  } else if (requested == 0 && platform::InSpoolerContext() && platform::MayChangePrinter(name)) {
    granted |= PRINTER_ACCESS_ADMINISTER;
  }
  auto* object = new PrinterObject;
  object->record = std::move(*record);
  object->access = granted;
  *printer = platform::Register(object);
  return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
  auto* object = static_cast<PrinterObject*>(printer);
  {
    std::lock_guard lock(platform::g_mutex);
    // Erasing is test and claim in one step under the lock: of two calls closing the same handle,
    // one goes on to the delete and the other gets ERROR_INVALID_HANDLE.
    if (platform::g_open.erase(object) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  delete object;
  return TRUE;
}
