// A loadable module that counts how often its load entry ran.
#include "platform/kernel32.h"

namespace {
int g_attached = 0;
int g_detached = 0;
}  // namespace

QD_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) ++g_attached;
  if (reason == DLL_PROCESS_DETACH) ++g_detached;
  return TRUE;
}

QD_EXPORT int TestModuleAttached() { return g_attached; }
QD_EXPORT int TestModuleDetached() { return g_detached; }
QD_EXPORT int TestModuleId() { return TEST_MODULE_ID; }
