// The binary raster operations of the destination D and a pen P, one destination pixel at a
// time: _Color24BPP routines work on the bytes at 0, step and 2 x step, _Gray8BPP routines on
// the byte at 0. Routines that do not read the pen accept a null pen.
#pragma once

#include "blt_info.h"

void Rop2Black_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);        // 0
void Rop2NotMergePen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);  // NOT (D OR P)
void Rop2MaskNotPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);   // D AND NOT P
void Rop2NotCopyPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);   // NOT P
void Rop2MaskPenNot_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);   // P AND NOT D
void Rop2Not_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);          // NOT D
void Rop2XorPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);       // D XOR P
void Rop2NotMaskPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);   // NOT (D AND P)
void Rop2MaskPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);      // D AND P
void Rop2NotXorPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);    // NOT (D XOR P)
void Rop2MergeNotPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);  // D OR NOT P
void Rop2CopyPen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);      // P
void Rop2MergePenNot_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);  // P OR NOT D
void Rop2MergePen_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);     // D OR P
void Rop2White_Color24BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);        // 0xFF

void Rop2Black_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2NotMergePen_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2MaskNotPen_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2NotCopyPen_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2MaskPenNot_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2Not_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2XorPen_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2NotMaskPen_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2MaskPen_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2NotXorPen_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2MergeNotPen_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void CopyGray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2MergePenNot_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void OrGray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
void Rop2White_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
// D unchanged, in both formats.
void Rop2Nop_Gray8BPP(BYTE* d, ULONG dc, const BYTE* p, ULONG pc);
