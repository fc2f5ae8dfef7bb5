// How shrinking folds a run of pixels into one: AND (BLACKONWHITE), OR (WHITEONBLACK) or
// averaging (HALFTONE), in the colour or the grey format.
#include "rop2_routines.h"
#include "stretch.h"

void HalftoneColor24BPP(BYTE* accumulated, ULONG step, const BYTE* next, ULONG nextStep) {
  accumulated[0] = static_cast<BYTE>((accumulated[0] + next[0]) / 2);
  accumulated[step] = static_cast<BYTE>((accumulated[step] + next[nextStep]) / 2);
  accumulated[2 * step] = static_cast<BYTE>((accumulated[2 * step] + next[2 * nextStep]) / 2);
}

void HalftoneGray8BPP(BYTE* accumulated, ULONG, const BYTE* next, ULONG) {
  accumulated[0] = static_cast<BYTE>((accumulated[0] + next[0]) / 2);
}

Rop2Routine QueryCombineFunction(ULONG type, ULONG color) {
  switch (type) {
    case kStretchBlackOnWhite: return color != 0 ? Rop2MaskPen_Color24BPP : Rop2MaskPen_Gray8BPP;
    case kStretchWhiteOnBlack: return color != 0 ? Rop2MergePen_Color24BPP : OrGray8BPP;
    case kStretchHalftone: return color != 0 ? HalftoneColor24BPP : HalftoneGray8BPP;
    default: return nullptr;
  }
}
