// Decoding of the colour block formats into RGB pixels. A block's colours are stored as
// (R, G, B) bytes; pixel n of a block is n = size x row + column.
#pragma once

#include <cstddef>
#include <cstdint>

#include "printer_stream/block_format.h"

namespace printer_stream {

// One block of 4 x 4 pixels, two colours: colour 1 in bytes 0-2, colour 2 in bytes 3-5, then
// the map, pixel n at bit 7 - (n mod 8) of byte 6 + n / 8; a set bit shows colour 2.
void DecodeTwoColour4x4(const uint8_t* block, uint8_t rgb[16 * 3]);

// One block of 4 x 4 pixels, four colours: colours 0-3 in bytes 0-11, then a 32-bit map
// (most significant byte first) holding each pixel's colour index in two bits, pixel 0 on top.
void DecodeFourColour4x4(const uint8_t* block, uint8_t rgb[16 * 3]);

// One block of 8 x 8 pixels, four colours: colours 0-3, then four 32-bit maps of 16 pixels
// each (rows 0-1 in the first), laid out as in the 4 x 4 format.
void DecodeFourColour8x8(const uint8_t* block, uint8_t rgb[64 * 3]);

// Paints one coded block row of a colour format into `lines` (the block size many RGB lines
// of width x 3 bytes, top first). `row` holds BlockRowBytes(format, width) bytes. With
// `linesWhite` (the lines are all white) white blocks (every byte 0xFF) are stepped over.
void PaintColourBlockRow(BlockFormat format, const uint8_t* row, size_t width,
                         uint8_t* const* lines, bool linesWhite = false);

// Line `line` (from 0, less than the block size) of one coded block row of a colour format,
// width x 3 bytes into `rgb`: what PaintColourBlockRow paints on that line.
void DecodeColourLine(BlockFormat format, const uint8_t* row, size_t width, int line, uint8_t* rgb);

}  // namespace printer_stream
