// The load entry, and the two entry points that answer yes to everything they are asked.
#include "module/module_entry.h"

#include "module/entry_points.h"
#include "platform/kernel32.h"

HINSTANCE hModule = nullptr;

// The platform sends no thread notifications, so there are none to turn off.
BOOL DllInitialize(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) hModule = instance;
  return 1;
}

// The platform's loader calls a module's load entry by this name.
QD_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, void* reserved)
    __attribute__((alias("DllInitialize")));

// Every job may print on every printer of the set.
BOOL DevQueryPrintEx(DEVQUERYPRINT_INFO*) { return 1; }

INT DrvDocumentEvent(HANDLE, HDC, INT, ULONG, void*, ULONG, void*) { return DOCUMENTEVENT_SUCCESS; }
