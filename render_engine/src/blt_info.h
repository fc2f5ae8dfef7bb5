// The records of one bit-block transfer: how each operand is traversed (DibInfo) and what is
// done to every destination pixel (BltInfo), with the types of the per-pixel routines that
// BltInfo names. Everything here lives on the stack for the duration of one drawing call.
#pragma once

#include "platform/types.h"
#include "platform/winddi_objects.h"

// A raster-operation kernel: combines the destination pixel with a source and a pattern pixel
// in place. A pixel's colour bytes lie at offsets 0, step and 2 x step of its address (a grey
// kernel touches offset 0 only). An operand the operation does not depend on may be null.
using Rop3Kernel = void (*)(BYTE* destination, ULONG destinationStep, const BYTE* source,
                            ULONG sourceStep, const BYTE* pattern, ULONG patternStep);

// Runs on the destination pixel after the kernel: leaves it, or inverts it.
using PostStep = void (*)(BYTE* pixel, ULONG channelStep);

// A binary raster operation of the destination pixel and a pen pixel.
using Rop2Routine = void (*)(BYTE* destination, ULONG destinationStep, const BYTE* pen,
                             ULONG penStep);

// Writes one source pixel in the destination's format to pixel (at most four bytes). index is
// the source pixel's number in its row; only sub-byte sources use it, to pick the bit
// (0x80 >> (index & 7)) or the nibble (high when even) of the addressed byte.
using ConvertRoutine = void (*)(BYTE* pixel, const BYTE* source, XLATEOBJ* translation,
                                ULONG index);

// Traversal state of one operand (destination, source, pattern or mask) of one transfer.
// An absent operand is all zero.
struct DibInfo {
  ULONG Color;    // 1: three colour bytes a pixel; the destination's value picks the kernels
  ULONG SubByte;  // 1: 1- or 4-bpp pixels, several to a byte
  LONG Width;     // of the whole surface or image
  LONG Height;
  BYTE* Base;     // scan line 0
  BYTE* Current;  // where the traversal of the current clip rectangle starts
  RECTL Rect;     // the operand's rectangle; a pattern's or implicit mask's brush origin
  // Destination and source: the part of Rect the clip rectangle leaves. Pattern and mask:
  // left and top are the image column and row of the clipped rectangle's top-left pixel.
  RECTL ClipRect;
  ULONG PixelSize;  // bytes a pixel; sub-byte operands: shift from pixel index to byte index
  LONG Stride;      // bytes from one scan line to the next; negative when bottom-up
  LONG XStep;       // +1 or -1
  LONG YStep;
  ULONG ChannelStep;  // bytes between a pixel's colour bytes: 1 when packed, else 0
};

struct RowPlan;

// The operation of one transfer, shared by all its clip rectangles.
struct BltInfo {
  BYTE Direction;      // 0..3: the traversal order of rows and pixels
  ULONG ImplicitMask;  // 1: the mask operand is the brush's own mask
  LONG Width;          // of the current clipped rectangle, in pixels
  LONG Height;
  ConvertRoutine Converter;     // source pixel to destination format; null without a source
  Rop3Kernel ForegroundKernel;  // low byte of the ROP4: where the mask bit is 1
  Rop3Kernel BackgroundKernel;  // high byte: where the mask bit is 0
  PostStep ForegroundPostStep;
  PostStep BackgroundPostStep;
  XLATEOBJ* Translation;  // the source's, handed to the converter
  const RowPlan* Rows;    // what the row-wise fast routines need; null otherwise
};
