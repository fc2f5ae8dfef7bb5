// Record versions and the conversions between them.
#include "shared/devmode_conversion.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel32.h"

const DriverVersionTable psDriverVersions = {0x0400, DRIVER_PRIVATE_SIZE, 0x0351, 4};

// The order of the tests matters: the byte count is checked before dmSize is read, so a short
// buffer is never looked into. dmSize must cover the fixed header, and both parts together must
// fit: 220 public plus 100 private bytes need at least 320.
BOOL DevmodeFitsBuffer(const DEVMODEW* record, DWORD bytes) {
  if (record == nullptr || bytes < DEVMODE_HEADER_SIZE) return FALSE;
  if (record->dmSize < DEVMODE_HEADER_SIZE) return FALSE;
  return DWORD{record->dmSize} + record->dmDriverExtra <= bytes ? TRUE : FALSE;
}

// A known public size decides the version and overrides what dmSpecVersion says; other sizes fall
// back to that field. Callers take 0 as failure, which covers a null record and a zero
// dmSpecVersion.
WORD CheckDevmodeVersion(const DEVMODEW* record) {
  if (record == nullptr) return 0;
  switch (record->dmSize) {
    case 188: return DM_SPECVERSION_188;
    case 212: return DM_SPECVERSION_212;
    case 220: return DM_SPECVERSION_220;
    default: return record->dmSpecVersion;
  }
}

// The destination must arrive with its header filled in, because its sizes and driver version name
// the wanted format. The result is the number of bytes copied, or -1 before anything is written.
LONG ConvertDevmode(const DEVMODEW* source, DWORD sourceBytes, DEVMODEW* destination,
                    DWORD destinationBytes) {
  if (!DevmodeFitsBuffer(source, sourceBytes) ||
      !DevmodeFitsBuffer(destination, destinationBytes)) {
    return -1;
  }
  WORD destinationVersion = CheckDevmodeVersion(destination);
  if (CheckDevmodeVersion(source) == 0 || destinationVersion == 0) return -1;
  // The formats are saved first, since the copy below overwrites the destination's header, which
  // may also be the source's.
  const WORD sourceSize = source->dmSize;
  const WORD sourceExtra = source->dmDriverExtra;
  const WORD driverVersion = destination->dmDriverVersion;
  const WORD size = destination->dmSize;
  const WORD extra = destination->dmDriverExtra;

  const auto* from = reinterpret_cast<const BYTE*>(source);
  auto* to = reinterpret_cast<BYTE*>(destination);
  // The shorter part sets the length. From 188 + 100 to 220 + 64 bytes, 188 public and 64 private
  // bytes are copied and the result is 252; destination bytes 188 to 219 keep their old content.
  const size_t publicBytes = std::min(sourceSize, size);
  std::memmove(to, from, publicBytes);
  // The public copy brought the source's header along, so the destination's own format is put
  // back.
  destination->dmSpecVersion = destinationVersion;
  destination->dmDriverVersion = driverVersion;
  destination->dmSize = size;
  destination->dmDriverExtra = extra;
  const size_t privateBytes = std::min(sourceExtra, extra);
  // Private data starts right after each record's own public part, so the two offsets differ when
  // the public sizes do.
  std::memmove(to + size, from + sourceSize, privateBytes);
  return static_cast<LONG>(publicBytes + privateBytes);
}

BOOL ConvertDevmodeOut(const DEVMODEW* source, DWORD sourceBytes, const DEVMODEW* caller,
                       DWORD callerBytes, DEVMODEW* destination, DWORD destinationBytes) {
  if (!DevmodeFitsBuffer(source, sourceBytes) || destination == nullptr ||
      (caller != nullptr && !DevmodeFitsBuffer(caller, callerBytes))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (caller == nullptr) {
    const DWORD whole = DWORD{source->dmSize} + source->dmDriverExtra;
    if (destinationBytes < whole) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    std::memmove(destination, source, whole);
    return TRUE;
  }
  // The caller's record may be the destination itself: its format is read first.
  const bool smallerPublic = caller->dmSize < source->dmSize;
  // Public and private parts are chosen separately, each with its version. A caller of 188 + 500
  // and a source of 220 + 100 give 188 + 100, with the caller's dmSpecVersion and the source's
  // dmDriverVersion.
  const WORD size = smallerPublic ? caller->dmSize : source->dmSize;
  const WORD specVersion = smallerPublic ? caller->dmSpecVersion : source->dmSpecVersion;
  const bool smallerPrivate = caller->dmDriverExtra < source->dmDriverExtra;
  const WORD extra = smallerPrivate ? caller->dmDriverExtra : source->dmDriverExtra;
  const WORD driverVersion = smallerPrivate ? caller->dmDriverVersion : source->dmDriverVersion;
  if (destinationBytes < DWORD{size} + extra) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // ConvertDevmode reads the target format from the destination, so the header has to be written
  // before the call.
  destination->dmSpecVersion = specVersion;
  destination->dmDriverVersion = driverVersion;
  destination->dmSize = size;
  destination->dmDriverExtra = extra;
  if (ConvertDevmode(source, sourceBytes, destination, destinationBytes) <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

// Returns 0 with the last error set, 1 when a record was converted, and 2 when no record was
// written. On entry *size is the capacity of the destination; on success with 1 it becomes the
// size of the record.
LONG CommonDrvConvertDevmode(LPCWSTR /*printerName*/, const DEVMODEW* source, DWORD sourceBytes,
                             DEVMODEW* destination, LPDWORD size, DWORD mode,
                             const DriverVersionTable* versions) {
  if (size == nullptr || versions == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  switch (mode) {
    case CDM_CONVERT: {
      if (DevmodeFitsBuffer(destination, *size) &&
          ConvertDevmode(source, sourceBytes, destination, *size) >= 0) {
        *size = DWORD{destination->dmSize} + destination->dmDriverExtra;
        return 1;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    case CDM_CONVERT351: {
      const DWORD needed = DWORD{EARLIER_PUBLIC_SIZE} + versions->EarlierPrivateSize;
      // The needed size goes back through *size, so a first call with a null destination can be
      // used to ask for it.
      if (destination == nullptr || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
      }
      destination->dmSpecVersion = DM_SPECVERSION_188;
      destination->dmSize = EARLIER_PUBLIC_SIZE;
      destination->dmDriverVersion = versions->EarlierVersion;
      destination->dmDriverExtra = versions->EarlierPrivateSize;
      if (ConvertDevmode(source, sourceBytes, destination, *size) < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      *size = needed;
      return 1;
    }
    case CDM_DRIVER_DEFAULT: {
      const DWORD needed = DWORD{DRIVER_PUBLIC_SIZE} + versions->CurrentPrivateSize;
      // The capacity has to be compared before *size is replaced by the needed size, which happens
      // on success too.
      const bool fits = destination != nullptr && *size >= needed;
      *size = needed;
      if (!fits) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
      }
      return 2;
    }
    default: return 2;
  }
}
