// The image command "\eP" and the framing of the data behind it: a run of coded block rows
// of one plane, raw or Modified Huffman coded, placed by its first page line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "printer_stream/block_format.h"
#include "printer_stream/print_mode.h"
#include "printer_stream/stream_error.h"

namespace printer_stream {

// What one image command may carry: the coded block rows of a run fill at most this many
// bytes (the printer's image buffer).
inline constexpr size_t kMaxCodedRun = 65535;

struct ImageCommand {
  bool compressed = false;  // position 2 "0": Modified Huffman data
  bool blackPlane = false;  // position 4 "1": black-plane data
  int firstLine = 0;
  int blockRowBytes = 0;
  int blockRows = 0;
  int dataLength = 0;
};

// The fields of a command whose bytes the lexer has checked against the template.
ImageCommand ParseImageCommand(const uint8_t* bytes);

struct ImageFrame {
  BlockFormat format = BlockFormat::Black8x8;
  int blockHeight = 0;    // lines of one block row
  size_t codedBytes = 0;  // block rows x bytes per block row
};

// Checks the command of `offset` against the page (print mode, image width and length):
// the plane fits the mode, the block rows are as wide as the image and lie on it, the run is
// within the limit, and the data length fits the coding.
bool FrameImageCommand(const ImageCommand& command, const PrintModeInfo& mode, int width,
                       int length, size_t offset, ImageFrame& frame, StreamError& error);

}  // namespace printer_stream
