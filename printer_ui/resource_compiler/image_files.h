// Pictures of the resource script: PNG files (true colour with alpha, or with a palette)
// and uncompressed 8- or 24-bit BMP files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qdrc {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4, top row first
  // Pictures with a palette keep it: colours (red, green, blue) and one index per pixel.
  std::vector<uint8_t> palette;
  std::vector<uint8_t> indices;
  bool Indexed() const { return !palette.empty(); }
};

// Throws ScriptError naming the file when it cannot be read or is not a supported picture.
Picture ReadPicture(const std::string& path);

}  // namespace qdrc
