// DrvEscape: which escapes the driver supports, the copy count, and pass-through printer
// data written into the stream as it is.
#include <cstring>

#include "driver_entries.h"
#include "pdev.h"
#include "spool_writer.h"

namespace {

constexpr ULONG kMostCopies = 999;

ULONG QueryEscapeSupport(ULONG cjIn, const void* pvIn) {
  USHORT queried = 0;
  // Copied out because pvIn need not be aligned. Missing or short input leaves 0, which falls to
  // the default and reports no support.
  if (pvIn != nullptr && cjIn >= sizeof queried) std::memcpy(&queried, pvIn, sizeof queried);
  switch (queried) {
    case QUERYESCSUPPORT:
    case PASSTHROUGH:
    case QUERYDIBSUPPORT: return 1;
    // A non-zero answer means supported; here it is also the largest count SetCopyCount takes
    // unchanged.
    case SETCOPYCOUNT: return kMostCopies;
    default: return 0;
  }
}

ULONG SetCopyCount(PDEV* pdev, ULONG cjIn, const void* pvIn, ULONG cjOut, void* pvOut) {
  ULONG count = 0;
  if (pvIn == nullptr || cjIn < sizeof count) return 0;
  std::memcpy(&count, pvIn, sizeof count);
  if (count > kMostCopies) count = kMostCopies;
  // The count stays in 1 .. 999 and so fits a SHORT: 0 becomes 1 and 1500 becomes 999.
  if (count == 0) count = 1;
  SHORT& copies = pdev->Devmode.dmPublic.dmCopies;
  copies = static_cast<SHORT>(count);
  // The caller learns the count in force after clamping; without room for the answer the count is
  // still set.
  if (pvOut != nullptr && cjOut >= sizeof(ULONG)) {
    ULONG result = static_cast<ULONG>(copies);
    std::memcpy(pvOut, &result, sizeof result);
  }
  return 1;
}

// The input is a 16-bit length n and n bytes of printer data.
ULONG PassThrough(PDEV* pdev, SURFOBJ* pso, ULONG cjIn, const void* pvIn) {
  USHORT length = 0;
  if (pvIn == nullptr || cjIn < sizeof length) return 0;
  std::memcpy(&length, pvIn, sizeof length);
  // A length of 10 needs at least 12 bytes of input, or the write would read past the buffer.
  // Extra bytes are ignored.
  if (cjIn < ULONG{length} + sizeof length) return 0;
  // Tested before writing, so a cancelled job adds nothing to the stream; PDEV_ABORTED also makes
  // DrvStartPage refuse further pages.
  if (EngCheckAbort(pso)) {
    pdev->StateFlags |= PDEV_ABORTED;
    return 0;
  }
  WriteBuffer(pdev, static_cast<const BYTE*>(pvIn) + sizeof length, length);
  return 1;
}

}  // namespace

ULONG DrvEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  PDEV* pdev = PdevOfSurface(pso);
  if (pdev == nullptr) return 0;
  switch (iEsc) {
    case QUERYESCSUPPORT: return QueryEscapeSupport(cjIn, pvIn);
    case SETCOPYCOUNT: return SetCopyCount(pdev, cjIn, pvIn, cjOut, pvOut);
    case QUERYDIBSUPPORT: return 1;
    case PASSTHROUGH: return PassThrough(pdev, pso, cjIn, pvIn);
    default: return 0;
  }
}
