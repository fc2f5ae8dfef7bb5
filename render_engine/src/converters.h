// Source pixels converted, one at a time, into the destination's format: three colour bytes
// for the colour band, one grey byte for the grey band. A colour value's bytes c0, c1, c2
// are its low, middle and high byte; grey weighs c0 as red, c1 as green, c2 as blue. The
// Swap... routines exchange c0 and c2 (for grey: the red and blue weights).
#pragma once

#include "blt_info.h"
#include "surface_struct.h"

// Every converter is a ConvertRoutine (blt_info.h): (output pixel, source byte holding the
// pixel, source translation, pixel index).

void Convert1BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void Convert4BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void Convert8BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void Convert16BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void Convert24BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
inline constexpr auto& Convert32BPPto24BPP = Convert24BPPto24BPP;

void SwapConvert1BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void SwapConvert4BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void SwapConvert8BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void SwapConvert16BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void SwapConvert24BPPto24BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
inline constexpr auto& SwapConvert32BPPto24BPP = SwapConvert24BPPto24BPP;

void Convert1BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void Convert4BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void Convert8BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void Convert16BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void Convert24BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void Convert32BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);

void SwapConvert1BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void SwapConvert4BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void SwapConvert8BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void SwapConvert16BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void SwapConvert24BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
inline constexpr auto& SwapConvert32BPPtoGray8BPP = SwapConvert24BPPtoGray8BPP;

// The translated palette index is itself the grey level (its low byte).
void ConvertIndexed1BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
void ConvertIndexed4BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);
// A grey band pixel as it is.
void ConvertGray8BPPtoGray8BPP(BYTE* out, const BYTE* source, XLATEOBJ* xlate, ULONG index);

// [swap][source depth][destination depth], depths in the order 1, 4, 8, 16, 24, 32 bpp; only
// the 8-bpp (grey) and 24-bpp destination columns are filled.
extern const ConvertRoutine pfnConvertTable[2][6][6];

// The converter from source to destination, or none for formats the engine cannot convert.
// Callers pass 1 as the third argument.
ConvertRoutine QueryConvertFunction(const SurfaceStruct* destination, const SurfaceStruct* source,
                                    ULONG mode);
