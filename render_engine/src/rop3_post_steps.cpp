/*
 * Complements the pixel a kernel has just written, or leaves it as it is.
 */
#include "rop3_post_steps.h"

void NopColor24BPP(BYTE*, ULONG) {}

void InvertColor24BPP(BYTE* pixel, ULONG channelStep) {
  pixel[0] = ~pixel[0];
  pixel[channelStep] = ~pixel[channelStep];
  pixel[2 * channelStep] = ~pixel[2 * channelStep];
}

void InvertGray8BPP(BYTE* pixel, ULONG) { pixel[0] = ~pixel[0]; }
