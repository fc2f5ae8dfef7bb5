// Rows of RGB pixels turned into BGR, in place or into other rows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace docinput {

// `rows` rows of `width` pixels, `rgbStride` and `bgrStride` bytes apart; `bgr` may be `rgb`
// (then the strides are the same). Sixteen pixels at a time with SSSE3's byte shuffle where
// the processor has it, unless the generic routines are forced.
void RgbRowsToBgr(const uint8_t* rgb, ptrdiff_t rgbStride, int32_t width, int32_t rows,
                  uint8_t* bgr, ptrdiff_t bgrStride);

// The plain loop, which the shuffled routine must match byte for byte.
void RgbRowsToBgrGeneric(const uint8_t* rgb, ptrdiff_t rgbStride, int32_t width, int32_t rows,
                         uint8_t* bgr, ptrdiff_t bgrStride);

}  // namespace docinput
