// Decoding of the black block format: an 8 x 8 block is the 8 bytes of one byte column of
// the plane, top line first, most significant bit leftmost, 1 = black.
#pragma once

#include <cstddef>
#include <cstdint>

namespace printer_stream {

// Paints one coded block row of black blocks into 8 lines of 1-bit pixels (width / 8 bytes
// each, 1 = black). `row` holds width bytes (width / 8 blocks of 8).
void PaintBlackBlockRow(const uint8_t* row, size_t width, uint8_t* const* lines);

}  // namespace printer_stream
