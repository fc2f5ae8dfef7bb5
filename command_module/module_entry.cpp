// Load and unload of the command module. The module keeps no job state; the section exists
// for the platform's load protocol and is not taken by the exported functions.
#include "platform/kernel32.h"

namespace {

HINSTANCE g_module = nullptr;
CRITICAL_SECTION g_section;

}  // namespace

QD_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    InitializeCriticalSection(&g_section);
  } else if (reason == DLL_PROCESS_DETACH) {
    DeleteCriticalSection(&g_section);
    g_module = nullptr;
  }
  return TRUE;
}
