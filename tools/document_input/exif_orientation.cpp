/*
 * Walks the first directory of the TIFF structure in an Exif block until it meets the orientation
 * tag, giving 0 as soon as something does not fit.
 */
#include "exif_orientation.h"

#include <cstring>

namespace docinput {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

struct TiffReader {
  const uint8_t* data;
  size_t size;
  bool bigEndian;

  // Subtracting from the size avoids the overflow that offset + bytes could have. The readers
  // below check nothing, so their offsets must be covered first.
  bool has(size_t offset, size_t bytes) const { return offset <= size && bytes <= size - offset; }
  uint16_t u16(size_t offset) const {
    return bigEndian ? static_cast<uint16_t>(data[offset] << 8 | data[offset + 1])
                     : static_cast<uint16_t>(data[offset + 1] << 8 | data[offset]);
  }
  uint32_t u32(size_t offset) const {
    return bigEndian ? (uint32_t{u16(offset)} << 16 | u16(offset + 2))
                     : (uint32_t{u16(offset + 2)} << 16 | u16(offset));
  }
};

}  // namespace

int ReadExifOrientation(const uint8_t* data, size_t size) {
  static constexpr uint8_t kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
  // The 8 bytes beyond the prefix are the TIFF header, so the reads at offsets 0 to 7 need no
  // further check.
  if (size < sizeof kHeader + 8 || std::memcmp(data, kHeader, sizeof kHeader) != 0) return 0;
  TiffReader tiff{data + sizeof kHeader, size - sizeof kHeader, false};
  if (tiff.data[0] == 'M' && tiff.data[1] == 'M') {
    tiff.bigEndian = true;
  } else if (!(tiff.data[0] == 'I' && tiff.data[1] == 'I')) {
    return 0;
  }
  if (tiff.u16(2) != 42) return 0;
  const uint32_t directory = tiff.u32(4);
  if (!tiff.has(directory, 2)) return 0;
  const uint16_t entries = tiff.u16(directory);
  for (uint32_t i = 0; i < entries; ++i) {
    // Entries of 12 bytes follow the 2-byte count: with the directory at 8, entry 1 is at 22.
    const size_t entry = directory + 2 + size_t{12} * i;
    if (!tiff.has(entry, 12)) return 0;
    if (tiff.u16(entry) != kOrientationTag) continue;
    if (tiff.u16(entry + 2) != kShortType || tiff.u32(entry + 4) != 1) return 0;
    const uint16_t value = tiff.u16(entry + 8);
    return value >= 1 && value <= 8 ? value : 0;
  }
  return 0;
}

}  // namespace docinput
