#include "raster_ops.h"

namespace {

// The pattern ROP3 of each binary raster operation, by the mix's low four bits (entry 0 is
// mix 16, R2_WHITE).
constexpr BYTE Rop2ToRop3[16] = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                                 0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};

}  // namespace

ULONG MixToRop4(MIX mix) { return ULONG{Rop2ToRop3[(mix >> 8) & 15]} << 8 | Rop2ToRop3[mix & 15]; }
