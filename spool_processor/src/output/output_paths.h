// The output paths: a completed band becomes printer data. The band's rows lie in the image
// buffer at their padded stride (band_image.h), `width` pixels wide (a multiple of 8) and
// `lines` lines high (a multiple of 8), its first line at page line `firstLine`.
//
// A block-coded path cuts the band into block rows and lets its coder write them, a group
// at a time, into the command buffer behind room for one image command; every run of block
// rows with ink goes out behind its own image commands (image_runs.h), blank block rows send
// nothing. Each coded block row covers the band's width rounded up to 32 pixels, the columns
// beyond the band coded white:
//
//   path                      band     block            bytes per block row (W32: width
//                                                       rounded up to 32)
//   Output300BTC2ColorImage   24-bit   4 x 4, 2 colours  2 x W32     (xbicolquick)
//   Output300BTC4ColorImage   24-bit   4 x 4, 4 colours  4 x W32     (xbicolfine)
//   Output600ColorImage       24-bit   8 x 8, 4 colours  3.5 x W32   (xbicolfine2)
//   OutputBlackImage          1-bit    8 lines x 8       W32         (xmonoblk)
//
// The colour coders clear the ink bits of PlaneFlags in the paper record. *written is the sum
// of what the output buffer reported. A band that cannot be printed sends nothing and gives
// FALSE: a block row larger than one image command may carry (the colour paths at more than
// 65,535 bytes), lines beyond the image command's line numbers (65,535), or an image command
// of another length than the command module announced.
#pragma once

#include "hooks/spl_context.h"

BOOL Output300BTC2ColorImage(SplContext* context, BYTE* band, DWORD bandBytes, DWORD firstLine,
                             DWORD width, DWORD lines, DWORD* written);
BOOL Output300BTC4ColorImage(SplContext* context, BYTE* band, DWORD bandBytes, DWORD firstLine,
                             DWORD width, DWORD lines, DWORD* written);
BOOL Output600ColorImage(SplContext* context, BYTE* band, DWORD bandBytes, DWORD firstLine,
                         DWORD width, DWORD lines, DWORD* written);
BOOL OutputBlackImage(SplContext* context, BYTE* band, DWORD bandBytes, DWORD firstLine,
                      DWORD width, DWORD lines, DWORD* written);

// A grey band (8-bit rows of SurfaceWidth + padPixels pixels, first line BandIndex x
// BandHeight) is screened to black with the job's gamma table and orientation, in chunks of
// as many lines as give at most 65,536 bytes of 1-bit rows, each chunk with ink sent through
// OutputBlackImage. Rows without ink are not screened; a chunk without ink sends nothing.
BOOL Output8BPPImage(SplContext* context, BYTE* band, DWORD bandBytes, DWORD* written);
