/*
 * Unpacks a row of 8-byte black blocks, one byte per 8-pixel line, into eight bit-packed lines.
 */
#include "printer_stream/black_blocks.h"

namespace printer_stream {

void PaintBlackBlockRow(const uint8_t* row, size_t width, uint8_t* const* lines) {
  for (size_t column = 0; column < width / 8; ++column, row += 8) {
    for (size_t line = 0; line < 8; ++line) lines[line][column] = row[line];
  }
}

}  // namespace printer_stream
