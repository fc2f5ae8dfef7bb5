// Rop3Table: one entry for each ternary raster operation 0x00..0x7F, in code order. Code r of
// 0x80..0xFF has no entry of its own: it is NOT (0xFF - r), so it uses the entry of 0xFF - r
// with the invert bit toggled.
#pragma once

#include "blt_info.h"

// Flag bits of an entry. The low nibble is read for the foreground byte of a ROP4 and the high
// nibble for the background byte; both carry the same bits.
inline constexpr BYTE ROP3_FLAG_SOURCE = 0x01;   // the operation depends on S
inline constexpr BYTE ROP3_FLAG_PATTERN = 0x02;  // the operation depends on P
inline constexpr BYTE ROP3_FLAG_INVERT = 0x04;   // the destination is inverted after the kernel
inline constexpr int ROP3_FLAG_BACKGROUND_SHIFT = 4;

inline constexpr size_t ROP3_TABLE_SIZE = 128;

struct Rop3TableEntry {
  BYTE Code;  // equal to the entry's index
  BYTE Flags;
  WORD Reserved;
  Rop3Kernel ColorKernel;  // for three colour bytes a pixel
  Rop3Kernel GrayKernel;   // for one grey byte a pixel
};

extern const Rop3TableEntry Rop3Table[ROP3_TABLE_SIZE];
