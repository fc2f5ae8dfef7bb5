/*
 * Picks the blit routine for a ROP4 from the operands it really needs, giving null when a needed
 * one is missing or empty.
 */
#include "bit_blt.h"
#include "raster_ops.h"

namespace {

bool Present(const DibInfo* operand) {
  return operand->Base != nullptr && operand->Width > 0 && operand->Height > 0;
}

}  // namespace

BitBltRoutine QueryBitBltFunction(const DibInfo* destination, const DibInfo* source,
                                  const DibInfo* pattern, const DibInfo* mask, ULONG rop4) {
  ULONG needs = QueryROP4(rop4);
  bool needsSource = (needs & ROP4_NEEDS_SOURCE) != 0;
  bool needsPattern = (needs & ROP4_NEEDS_PATTERN) != 0;
  bool needsMask = (needs & ROP4_NEEDS_MASK) != 0;
  if (!Present(destination)) return nullptr;
  if ((needsSource && !Present(source)) || (needsPattern && !Present(pattern)) ||
      (needsMask && !Present(mask))) {
    return nullptr;
  }
  size_t sourceClass = !needsSource ? 0 : source->SubByte != 0 ? 2 : 1;
  size_t brushClass = !needsPattern ? 0 : pattern->Width == 1 && pattern->Height == 1 ? 1 : 2;
  ULONG foreground = rop4 & 0xFF;
  ULONG background = (rop4 >> 8) & 0xFF;
  // P and NOT P ignore the destination, and a one-pixel brush makes the result the same
  // everywhere.
  if (brushClass == 1 && foreground == background && (foreground == 0xF0 || foreground == 0x0F)) {
    return VXSpecialBlt;
  }
  // Three brush classes per source class, then nine more for masked forms: source class 2, brush
  // class 1 and a mask give 6 + 1 + 9 = 16.
  return pfnBitBltTable[sourceClass * 3 + brushClass + (needsMask ? 9 : 0)];
}
