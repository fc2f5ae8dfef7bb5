// The end-of-band effects: what a completed band goes through before it leaves the image
// buffer, by its kind and the page's print mode.
//
//   kind         stamp plane   before output                       output path
//   colour       0             -                                   by print mode: 0, 1
//                                                                  Output300BTC2ColorImage;
//                                                                  2, 3 Output300BTC4ColorImage;
//                                                                  4, 5 Output600ColorImage
//   grey         10            -                                   Output8BPPImage
//   black        9             toner save when TonerSave is 1      OutputBlackImage
//   black text   11            - (the text keeps full density)     OutputBlackImage
//
// Each kind prints only in the print modes that have its plane: colour in 0-5, the black-text
// plane in 1, 3 and 5, black in 8 and 10, grey in 12 and 26. A band of a plane its page does
// not print is refused: nothing is sent and the effect gives FALSE.
//
// The stamp plane is the plane code for the stamp of the settings (Stamp 1) in a band of that
// kind (the watermark's DrawWatermark): the stamp goes into the band after its white lines,
// before toner save and coding.
#pragma once

#include "hooks/spl_context.h"

// Each takes the completed band (bytes: its rows at the padded stride, white lines included)
// and reports in *written what the output path reported. Nothing collected: TRUE, 0 written.
BOOL ColorImageEffect(SplContext* context, BYTE* image, DWORD bytes, DWORD* written);
BOOL GrayImageEffect(SplContext* context, BYTE* image, DWORD bytes, DWORD* written);
BOOL BlackImageEffect(SplContext* context, BYTE* image, DWORD bytes, DWORD* written);
BOOL TextImageEffect(SplContext* context, BYTE* image, DWORD bytes, DWORD* written);

// The effect of the end-of-image record `endKind` (16..19) over the context's completed band.
BOOL FinishBandImage(SplContext* context, DWORD endKind, DWORD* written);
