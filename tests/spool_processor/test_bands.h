// Small band images for the coder tests: 24-bit bands drawn from a character picture, and
// the helpers that run one coder call over them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "coders/block_coders.h"
#include "coders/block_pixels.h"

namespace qdtest {

// A 24-bit band, pixels stored blue, green, red; white unless drawn.
struct ColourBand {
  ColourBand(uint32_t width, uint32_t lines, uint32_t stride = 0);

  void Set(uint32_t x, uint32_t y, Rgb colour);
  Rgb At(uint32_t x, uint32_t y) const;
  // Draws a picture whose rows are separated by spaces (or '/'), one character per pixel,
  // with its top-left pixel at (x, y). 'W' is white, 'K' black, others from `legend`.
  void Draw(uint32_t x, uint32_t y, const std::string& picture, const std::map<char, Rgb>& legend);
  bool IsWhite() const;

  uint32_t width;
  uint32_t lines;
  uint32_t stride;
  std::vector<uint8_t> bytes;
};

using ColourCoder = LONG (*)(DWORD, BYTE*, BYTE*, BYTE*, LONG, BYTE*, DWORD, DWORD, DWORD, DWORD*,
                             const BYTE*);

struct CodedBand {
  LONG rows = 0;
  std::vector<uint8_t> flags;   // up to and including the closing 0xFF
  std::vector<uint8_t> output;  // every coded row, written or not (unwritten bytes 0xAA)
  uint8_t planeFlags = 0;
  DWORD linesConsumed = 0;
};

// One call of `coder` over the band from `linesConsumed` on; output and flags are
// pre-filled with 0xAA so that unwritten bytes show.
CodedBand CodeColourBand(ColourCoder coder, ColourBand& band, DWORD padColumns = 0,
                         LONG colorTableValid = 0, const uint8_t* colorTable = nullptr,
                         uint8_t planeFlags = 0xFF, DWORD linesConsumed = 0);

// The 8, 16 or 28 coded bytes of the one block the picture fills.
std::vector<uint8_t> CodeOneBlock(ColourCoder coder, const std::string& picture,
                                  const std::map<char, Rgb>& legend, uint8_t* planeFlags,
                                  LONG colorTableValid = 0, const uint8_t* colorTable = nullptr);

// A colour table whose every entry is computed by `entry(i, j, k)`.
template <class Entry>
std::vector<uint8_t> MakeColourTable(Entry entry) {
  std::vector<uint8_t> table(17 * 17 * 17 * 3);
  for (int i = 0; i < 17; ++i) {
    for (int j = 0; j < 17; ++j) {
      for (int k = 0; k < 17; ++k) {
        const Rgb value = entry(i, j, k);
        for (int c = 0; c < 3; ++c) table[3 * (289 * i + 17 * j + k) + c] = value[c];
      }
    }
  }
  return table;
}

// The identity table: grid index n holds 16 n, index 16 holds 255.
std::vector<uint8_t> IdentityColourTable();

std::string Hex(const std::vector<uint8_t>& bytes);

}  // namespace qdtest
