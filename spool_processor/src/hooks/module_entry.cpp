// Load and unload of the spool-side processor.
#include "hooks/module_state.h"

HINSTANCE hModule = nullptr;
CRITICAL_SECTION UmpdSection = {};

QD_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    // LoadCommandModule fails while this is null, so it must be set before the first job context
    // is created.
    hModule = instance;
    InitializeCriticalSection(&UmpdSection);
  } else if (reason == DLL_PROCESS_DETACH) {
    DeleteCriticalSection(&UmpdSection);
    hModule = nullptr;
  }
  return TRUE;
}
