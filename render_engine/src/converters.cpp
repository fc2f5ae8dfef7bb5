/*
 * Turns one source pixel into three colour bytes or one grey byte. Sources of up to 16 bpp go
 * through the same steps: pick the bit, nibble, byte or word, translate it, then store the colour
 * value or weigh it with the grey tables. The 24- and 32-bpp routines work on the source bytes
 * directly and ignore the translation, so their byte order rests on which routine was chosen.
 * Nothing is kept between calls; the caller moves the source pointer to the byte holding the
 * pixel, and the index only selects within that byte.
 */
#include "converters.h"

#include <cstring>

#include "gray_tables.h"

namespace {

// Entry i of the translation vector. A translation without a vector entry for i answers
// through XLATEOBJ_iXlate (the identity for a trivial one).
inline ULONG VectorEntry(XLATEOBJ* xlate, ULONG i) {
  // The bound matters because a pixel value can exceed a short palette: with cEntries 2, the 4-bpp
  // value 5 must not be read from the vector and goes to XLATEOBJ_iXlate.
  if (xlate != nullptr && xlate->pulXlate != nullptr && i < xlate->cEntries) {
    return xlate->pulXlate[i];
  }
  return XLATEOBJ_iXlate(xlate, i);
}

// The leftmost pixel is the high bit. Index 10 gives 10 & 7 = 2, a shift by 5; source must already
// point to the row's second byte.
inline ULONG Bit(const BYTE* source, ULONG index) { return (*source >> (7 - (index & 7))) & 1; }
inline ULONG Nibble(const BYTE* source, ULONG index) {
  return (index & 1) != 0 ? *source & 0x0F : *source >> 4;
}
// Assembled low byte first, so the address needs no alignment: bytes 0x34, 0x12 give 0x1234. The
// value is a colour, not a palette index, so the vector is not consulted directly.
inline ULONG Pixel16(const BYTE* source, XLATEOBJ* xlate) {
  return XLATEOBJ_iXlate(xlate, source[0] | (ULONG{source[1]} << 8));
}

// The high byte of c is dropped: 0x00332211 is stored as 0x11, 0x22, 0x33. Exactly three bytes are
// written, so the next packed pixel stays untouched.
inline void Put(BYTE* out, ULONG c) {
  out[0] = static_cast<BYTE>(c);
  out[1] = static_cast<BYTE>(c >> 8);
  out[2] = static_cast<BYTE>(c >> 16);
}
inline void PutSwapped(BYTE* out, ULONG c) {
  out[0] = static_cast<BYTE>(c >> 16);
  out[1] = static_cast<BYTE>(c >> 8);
  out[2] = static_cast<BYTE>(c);
}
// The tables hold each channel's weighted share, so grey is a plain sum. The cast keeps only the
// low byte; a change to the tables must keep the three shares within 255 together.
inline BYTE Gray(BYTE c0, BYTE c1, BYTE c2) {
  return static_cast<BYTE>(bRedToGray[c0] + bGreenToGray[c1] + bBlueToGray[c2]);
}
inline BYTE Gray(ULONG c) {
  return Gray(static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16));
}
inline BYTE SwappedGray(ULONG c) {
  return Gray(static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c));
}

}  // namespace

void Convert1BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index) {
  Put(out, VectorEntry(xlate, Bit(source, index)));
}
void Convert4BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index) {
  Put(out, VectorEntry(xlate, Nibble(source, index)));
}
void Convert8BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG) {
  Put(out, VectorEntry(xlate, *source));
}
void Convert16BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG) {
  Put(out, Pixel16(source, xlate));
}
// Also serves 32-bpp sources under another name: the fourth source byte is neither read nor
// written.
void Convert24BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ*, ULONG) {
  out[0] = source[0];
  out[1] = source[1];
  out[2] = source[2];
}

void SwapConvert1BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index) {
  PutSwapped(out, VectorEntry(xlate, Bit(source, index)));
}
void SwapConvert4BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index) {
  PutSwapped(out, VectorEntry(xlate, Nibble(source, index)));
}
void SwapConvert8BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG) {
  PutSwapped(out, VectorEntry(xlate, *source));
}
void SwapConvert16BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG) {
  PutSwapped(out, Pixel16(source, xlate));
}
// The first byte is saved before out[0] is written, so the swap also holds when out and source are
// the same address: 1, 2, 3 becomes 3, 2, 1.
void SwapConvert24BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ*, ULONG) {
  BYTE c0 = source[0];
  out[1] = source[1];
  out[0] = source[2];
  out[2] = c0;
}

void Convert1BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index) {
  *out = Gray(VectorEntry(xlate, Bit(source, index)));
}
void Convert4BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index) {
  *out = Gray(VectorEntry(xlate, Nibble(source, index)));
}
void Convert8BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG) {
  *out = Gray(VectorEntry(xlate, *source));
}
void Convert16BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG) {
  *out = Gray(Pixel16(source, xlate));
}
void Convert24BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ*, ULONG) {
  *out = Gray(source[0], source[1], source[2]);
}
void Convert32BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ*, ULONG) {
  *out = Gray(source[0], source[1], source[2]);
}

void SwapConvert1BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index) {
  *out = SwappedGray(VectorEntry(xlate, Bit(source, index)));
}
void SwapConvert4BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index) {
  *out = SwappedGray(VectorEntry(xlate, Nibble(source, index)));
}
void SwapConvert8BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG) {
  *out = SwappedGray(VectorEntry(xlate, *source));
}
void SwapConvert16BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG) {
  *out = SwappedGray(Pixel16(source, xlate));
}
// Reading the bytes in reverse gives the third byte the red weight. 32-bpp sources share this
// routine, as only the first three bytes are read.
void SwapConvert24BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ*, ULONG) {
  *out = Gray(source[2], source[1], source[0]);
}

// No grey weights are applied: a vector entry of 7 is written as grey level 7.
void ConvertIndexed1BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index) {
  *out = static_cast<BYTE>(VectorEntry(xlate, Bit(source, index)));
}
void ConvertIndexed4BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index) {
  *out = static_cast<BYTE>(VectorEntry(xlate, Nibble(source, index)));
}
void ConvertGray8BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ*, ULONG) { *out = *source; }
