#include "raster_ops.h"
#include "rop3_post_steps.h"
#include "rop3_table.h"

namespace {

struct Rop3Choice {
  Rop3Kernel kernel;
  PostStep postStep;
};

// Code r of 0x80 or above is NOT (0xFF - r): the complement's kernel with the invert bit
// toggled. invertBit selects the nibble of the flags that belongs to this byte of the ROP4.
Rop3Choice ChooseRop3(ULONG code, BYTE invertBit, ULONG color) {
  const Rop3TableEntry& entry = Rop3Table[code < 0x80 ? code : 0xFF - code];
  BYTE flags = code < 0x80 ? entry.Flags : static_cast<BYTE>(entry.Flags ^ invertBit);
  PostStep invert = color == 1 ? InvertColor24BPP : InvertGray8BPP;
  return {color == 1 ? entry.ColorKernel : entry.GrayKernel,
          (flags & invertBit) ? invert : NopColor24BPP};
}

}  // namespace

void QueryRop3Function(ULONG rop4, ULONG color, BltInfo* info) {
  Rop3Choice foreground = ChooseRop3(rop4 & 0xFF, ROP3_FLAG_INVERT, color);
  Rop3Choice background =
      ChooseRop3((rop4 >> 8) & 0xFF, ROP3_FLAG_INVERT << ROP3_FLAG_BACKGROUND_SHIFT, color);
  info->ForegroundKernel = foreground.kernel;
  info->ForegroundPostStep = foreground.postStep;
  info->BackgroundKernel = background.kernel;
  info->BackgroundPostStep = background.postStep;
}
