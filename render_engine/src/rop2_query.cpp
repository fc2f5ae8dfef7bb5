/*
 * Turns a ROP3 code or a destination depth into a per-pixel routine, by searching a constant table
 * or by a direct choice, with null when nothing matches.
 */
#include "raster_ops.h"
#include "rop2_routines.h"

namespace {

struct Rop2TableEntry {
  BYTE Code;  // the ROP3 that the binary operation expands to, S ignored
  Rop2Routine Color;
  Rop2Routine Gray;
};

// Within each nibble the bit pair for S = 0 equals the one for S = 1: 0x5A holds 10 twice for P =
// 0 and 01 twice for P = 1, which is D XOR P.
constexpr Rop2TableEntry kRop2Table[] = {
    {0x00, Rop2Black_Color24BPP, Rop2Black_Gray8BPP},
    {0x05, Rop2NotMergePen_Color24BPP, Rop2NotMergePen_Gray8BPP},
    {0x0A, Rop2MaskNotPen_Color24BPP, Rop2MaskNotPen_Gray8BPP},
    {0x0F, Rop2NotCopyPen_Color24BPP, Rop2NotCopyPen_Gray8BPP},
    {0x50, Rop2MaskPenNot_Color24BPP, Rop2MaskPenNot_Gray8BPP},
    {0x55, Rop2Not_Color24BPP, Rop2Not_Gray8BPP},
    {0x5A, Rop2XorPen_Color24BPP, Rop2XorPen_Gray8BPP},
    {0x5F, Rop2NotMaskPen_Color24BPP, Rop2NotMaskPen_Gray8BPP},
    {0xA0, Rop2MaskPen_Color24BPP, Rop2MaskPen_Gray8BPP},
    {0xA5, Rop2NotXorPen_Color24BPP, Rop2NotXorPen_Gray8BPP},
    {0xAA, Rop2Nop_Gray8BPP, Rop2Nop_Gray8BPP},
    {0xAF, Rop2MergeNotPen_Color24BPP, Rop2MergeNotPen_Gray8BPP},
    {0xF0, Rop2CopyPen_Color24BPP, CopyGray8BPP},
    {0xF5, Rop2MergePenNot_Color24BPP, Rop2MergePenNot_Gray8BPP},
    {0xFA, Rop2MergePen_Color24BPP, OrGray8BPP},
    {0xFF, Rop2White_Color24BPP, Rop2White_Gray8BPP},
};

}  // namespace

Rop2Routine QueryRop2Function(ULONG rop3, ULONG format) {
  for (const Rop2TableEntry& entry : kRop2Table) {
    // The whole value is compared, so a ROP4 must be cut to one byte first: 0xF0F0 matches no
    // entry.
    if (entry.Code == rop3) return format == 1 ? entry.Color : entry.Gray;
  }
  return nullptr;
}

BOOL GetCopyPenFunc(Rop2Routine* routine, ULONG bitsPerPixel) {
  *routine = bitsPerPixel == 8    ? CopyGray8BPP
             : bitsPerPixel == 24 ? Rop2CopyPen_Color24BPP
                                  : nullptr;
  return *routine != nullptr;
}
