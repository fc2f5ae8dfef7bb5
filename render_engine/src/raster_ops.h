// Choosing the raster-operation routines of a drawing call: once per call, never per pixel.
#pragma once

#include "blt_info.h"

// Operand needs of a ROP4 (low byte: foreground ROP3 where the mask bit is 1; high byte:
// background ROP3 where it is 0).
inline constexpr ULONG ROP4_NEEDS_SOURCE = 1;   // either ROP3 depends on the source
inline constexpr ULONG ROP4_NEEDS_PATTERN = 2;  // either ROP3 depends on the pattern
inline constexpr ULONG ROP4_NEEDS_MASK = 4;     // the two bytes differ

// The ROP4_NEEDS_... bits of the low 16 bits of rop4.
ULONG QueryROP4(ULONG rop4);

// Fills the foreground and background kernels and post-steps of info for the low 16 bits of
// rop4: the RGB kernels when color is 1, otherwise the grey kernels.
void QueryRop3Function(ULONG rop4, ULONG color, BltInfo* info);

// The binary raster operation of a ROP3 code whose S half is ignored (0x00, 0x05, ... 0xFF):
// the colour routine when format is 1, otherwise the grey one; null for any other code.
Rop2Routine QueryRop2Function(ULONG rop3, ULONG format);

// The pen-copy routine of a destination depth (8 or 24 bits a pixel). Other depths set *routine
// to null and return FALSE.
BOOL GetCopyPenFunc(Rop2Routine* routine, ULONG bitsPerPixel);

// The ROP4 of a mix: foreground (low byte of mix) and background binary raster operation as
// the pattern ROP3s they stand for.
ULONG MixToRop4(MIX mix);
