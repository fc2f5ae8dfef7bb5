// The orientation tag (0x0112) of an Exif block, read with every offset checked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace docinput {

// `data` is the payload of an APP1 segment ("Exif\0\0" and a TIFF structure). Returns the
// orientation 1 to 8, or 0 when the block names none or is malformed.
int ReadExifOrientation(const uint8_t* data, size_t size);

}  // namespace docinput
