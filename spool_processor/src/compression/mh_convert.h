// Modified Huffman run-length coding of a bit string (0 = white, 1 = black), as the printer
// takes compressed image data. The coder knows nothing of lines: the whole input is one run
// sequence starting with white, closed by two end-of-line codes.
#pragma once

#include "platform/types.h"

// Codes `bitCount` bits of `source` (most significant bit first) into `destination`, which
// must hold bitCount / 8 bytes; the last byte is filled with 0 bits. Returns the number of
// bytes written, or 0 when the coded form would be longer than bitCount / 8 bytes (the
// caller then sends the input uncoded) or when bitCount is 0 or less. Nothing is written
// beyond bitCount / 8 bytes.
LONG xMHConvert(const BYTE* source, BYTE* destination, LONG bitCount);
