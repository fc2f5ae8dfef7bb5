#include "raster_ops.h"
#include "rop3_table.h"

namespace {

// The S and P dependency of one ROP3, from the nibble of its table entry selected by shift.
// A code of 0x80 or above depends on what its complement 0xFF - code depends on.
ULONG OperandNeeds(ULONG code, int shift) {
  const Rop3TableEntry& entry = Rop3Table[code < 0x80 ? code : 0xFF - code];
  ULONG flags = entry.Flags >> shift;
  return ((flags & ROP3_FLAG_SOURCE) ? ROP4_NEEDS_SOURCE : 0) |
         ((flags & ROP3_FLAG_PATTERN) ? ROP4_NEEDS_PATTERN : 0);
}

}  // namespace

ULONG QueryROP4(ULONG rop4) {
  ULONG foreground = rop4 & 0xFF;
  ULONG background = (rop4 >> 8) & 0xFF;
  ULONG needs = OperandNeeds(foreground, 0) | OperandNeeds(background, ROP3_FLAG_BACKGROUND_SHIFT);
  if (foreground != background) needs |= ROP4_NEEDS_MASK;
  return needs;
}
