/*
 * Applies the sixteen binary raster operations in place to one destination pixel. The colour forms
 * treat three bytes, dc apart in the destination and pc apart in the pen, while the grey forms
 * touch one byte and ignore both steps. All share one signature, so a caller can hold whichever it
 * needs in a single pointer type. Complements are computed as int, and storing them in a BYTE
 * keeps the low eight bits.
 */
#include "rop2_routines.h"

// Colour: three channels, each with the same expression.

void Rop2Black_Color24BPP(BYTE* d, ULONG dc, const BYTE*, ULONG) {
  d[0] = 0;
  d[dc] = 0;
  d[2 * dc] = 0;
}

// With D = 0x0C and P = 0x0A, the OR is 0x0E and the stored result 0xF1.
void Rop2NotMergePen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = ~(d[0] | p[0]);
  d[dc] = ~(d[dc] | p[pc]);
  d[2 * dc] = ~(d[2 * dc] | p[2 * pc]);
}

// Pen bits that are 1 clear the destination: 0x0C with pen 0x0A leaves 0x04.
void Rop2MaskNotPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = d[0] & ~p[0];
  d[dc] = d[dc] & ~p[pc];
  d[2 * dc] = d[2 * dc] & ~p[2 * pc];
}

void Rop2NotCopyPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = ~p[0];
  d[dc] = ~p[pc];
  d[2 * dc] = ~p[2 * pc];
}

// Keeps pen bits only where D is 0: D = 0x0C and P = 0x0A give 0x02.
void Rop2MaskPenNot_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = p[0] & ~d[0];
  d[dc] = p[pc] & ~d[dc];
  d[2 * dc] = p[2 * pc] & ~d[2 * dc];
}

// dc must not be 0 here, or one byte would be inverted three times.
void Rop2Not_Color24BPP(BYTE* d, ULONG dc, const BYTE*, ULONG) {
  d[0] = ~d[0];
  d[dc] = ~d[dc];
  d[2 * dc] = ~d[2 * dc];
}

// Applying the same pen twice restores the destination.
void Rop2XorPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = d[0] ^ p[0];
  d[dc] = d[dc] ^ p[pc];
  d[2 * dc] = d[2 * dc] ^ p[2 * pc];
}

void Rop2NotMaskPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = ~(d[0] & p[0]);
  d[dc] = ~(d[dc] & p[pc]);
  d[2 * dc] = ~(d[2 * dc] & p[2 * pc]);
}

void Rop2MaskPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = d[0] & p[0];
  d[dc] = d[dc] & p[pc];
  d[2 * dc] = d[2 * dc] & p[2 * pc];
}

// Bits that agree become 1, so a pen equal to D gives 0xFF.
void Rop2NotXorPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = ~(d[0] ^ p[0]);
  d[dc] = ~(d[dc] ^ p[pc]);
  d[2 * dc] = ~(d[2 * dc] ^ p[2 * pc]);
}

// D = 0x0C and P = 0x0A give 0x0C | 0xF5 = 0xFD.
void Rop2MergeNotPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = d[0] | ~p[0];
  d[dc] = d[dc] | ~p[pc];
  d[2 * dc] = d[2 * dc] | ~p[2 * pc];
}

// Each byte is stored before the next is read, so a pen partly overlapping the destination would
// be read after being changed.
void Rop2CopyPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = p[0];
  d[dc] = p[pc];
  d[2 * dc] = p[2 * pc];
}

// D = 0x0C and P = 0x0A give 0x0A | 0xF3 = 0xFB.
void Rop2MergePenNot_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = p[0] | ~d[0];
  d[dc] = p[pc] | ~d[dc];
  d[2 * dc] = p[2 * pc] | ~d[2 * dc];
}

void Rop2MergePen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc) {
  d[0] = d[0] | p[0];
  d[dc] = d[dc] | p[pc];
  d[2 * dc] = d[2 * dc] | p[2 * pc];
}

void Rop2White_Color24BPP(BYTE* d, ULONG dc, const BYTE*, ULONG) {
  d[0] = 0xFF;
  d[dc] = 0xFF;
  d[2 * dc] = 0xFF;
}

// Grey: one byte.

void Rop2Black_Gray8BPP(BYTE* d, ULONG, const BYTE*, ULONG) { d[0] = 0; }
void Rop2NotMergePen_Gray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = ~(d[0] | p[0]); }
void Rop2MaskNotPen_Gray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = d[0] & ~p[0]; }
void Rop2NotCopyPen_Gray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = ~p[0]; }
void Rop2MaskPenNot_Gray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = p[0] & ~d[0]; }
void Rop2Not_Gray8BPP(BYTE* d, ULONG, const BYTE*, ULONG) { d[0] = ~d[0]; }
void Rop2XorPen_Gray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = d[0] ^ p[0]; }
void Rop2NotMaskPen_Gray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = ~(d[0] & p[0]); }
void Rop2MaskPen_Gray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = d[0] & p[0]; }
void Rop2NotXorPen_Gray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = ~(d[0] ^ p[0]); }
void Rop2MergeNotPen_Gray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = d[0] | ~p[0]; }
void CopyGray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = p[0]; }
void Rop2MergePenNot_Gray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = p[0] | ~d[0]; }
void OrGray8BPP(BYTE* d, ULONG, const BYTE* p, ULONG) { d[0] = d[0] | p[0]; }
void Rop2White_Gray8BPP(BYTE* d, ULONG, const BYTE*, ULONG) { d[0] = 0xFF; }
// Touches neither pointer, so it serves colour pixels too.
void Rop2Nop_Gray8BPP(BYTE*, ULONG, const BYTE*, ULONG) {}
