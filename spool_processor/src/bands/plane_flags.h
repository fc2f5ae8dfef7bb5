// PlaneFlags, the first byte of the paper record: which inks the page has not used yet. The
// block coders clear a bit as soon as they code something that needs that ink; the
// end-of-page command reports what is left.
#pragma once

#include "platform/types.h"

namespace PlaneFlag {
enum : BYTE {
  NoYellow = 0x01,
  NoMagenta = 0x02,
  NoCyan = 0x04,
  NoBlack = 0x08,
  All = 0x0F,  // the bits the coders keep; higher bits are dropped
};
}  // namespace PlaneFlag

// The colour inks a colour taken from the image needs: cyan when its red is below 255,
// magenta for green, yellow for blue.
constexpr BYTE InksOfColor(BYTE red, BYTE green, BYTE blue) {
  return static_cast<BYTE>((red < 255 ? PlaneFlag::NoCyan : 0) |
                           (green < 255 ? PlaneFlag::NoMagenta : 0) |
                           (blue < 255 ? PlaneFlag::NoYellow : 0));
}

// Clears the bits of the inks used and drops the bits above the four planes.
constexpr BYTE ClearUsedPlanes(BYTE planeFlags, BYTE inksUsed) {
  return static_cast<BYTE>(planeFlags & ~inksUsed & PlaneFlag::All);
}
