// A printer command module that lacks one of the seven exports (QuerySpecialCommand): the
// spool-side processor must refuse a job rather than bind it.
#include "platform/types.h"

namespace {

DWORD NoCommands(DWORD* outLength) {
  if (outLength != nullptr) *outLength = 0;
  return 0;
}

}  // namespace

QD_EXPORT DWORD QueryStartDocCommand(const void*, void*, BYTE*, DWORD, DWORD* outLength) {
  return NoCommands(outLength);
}
QD_EXPORT DWORD QueryStartPageCommand(const void*, void*, LONG, BYTE*, DWORD, DWORD* outLength) {
  return NoCommands(outLength);
}
QD_EXPORT DWORD QueryImageCommand(const void*, void*, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                  BYTE*, DWORD, DWORD* outLength) {
  return NoCommands(outLength);
}
QD_EXPORT DWORD QueryEndPageCommand(const void*, void*, BYTE*, DWORD, DWORD* outLength) {
  return NoCommands(outLength);
}
QD_EXPORT DWORD QueryEndDocCommand(const void*, void*, BYTE*, DWORD, DWORD* outLength) {
  return NoCommands(outLength);
}
QD_EXPORT DWORD QueryAbortDocCommand(const void*, void*, BYTE*, DWORD, DWORD* outLength) {
  return NoCommands(outLength);
}
