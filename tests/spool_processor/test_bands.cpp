/*
 * Draws small 24-bit bands from text pictures, passes them to a coder and returns what it wrote in
 * a form tests can compare. Pixels go into a white band by byte offset, one coder call fills
 * pre-marked buffers, and the result is trimmed to the flags or to a single block. Colour tables
 * and hex text for expected values are made here too.
 */
#include "test_bands.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace qdtest {

ColourBand::ColourBand(uint32_t width_, uint32_t lines_, uint32_t stride_)
    : width(width_),
      lines(lines_),
      stride(stride_ != 0 ? stride_ : 3 * width_),
      bytes(size_t{stride} * lines, 0xFF) {}

void ColourBand::Set(uint32_t x, uint32_t y, Rgb colour) {
  // With a stride of 12, pixel (2, 1) starts at byte 1 * 12 + 3 * 2 = 18. An offset past the
  // buffer throws.
  uint8_t* at = &bytes.at(size_t{y} * stride + 3 * size_t{x});
  at[0] = colour[2];
  at[1] = colour[1];
  at[2] = colour[0];
}

Rgb ColourBand::At(uint32_t x, uint32_t y) const {
  const uint8_t* at = &bytes.at(size_t{y} * stride + 3 * size_t{x});
  return {at[2], at[1], at[0]};
}

void ColourBand::Draw(uint32_t x, uint32_t y, const std::string& picture,
                      const std::map<char, Rgb>& legend) {
  uint32_t column = 0;
  uint32_t row = 0;
  for (char c : picture) {
    if (c == ' ' || c == '/') {
      ++row;
      column = 0;
      continue;
    }
    Rgb colour = kWhiteRgb;
    if (c == 'K') {
      colour = kBlackRgb;
    } else if (c != 'W') {
      const auto found = legend.find(c);
      if (found == legend.end()) throw std::invalid_argument(std::string("no colour for ") + c);
      colour = found->second;
    }
    Set(x + column, y + row, colour);
    ++column;
  }
}

bool ColourBand::IsWhite() const {
  // Looks only at the 3 * width pixel bytes of each row; padding up to the stride is ignored.
  for (uint32_t y = 0; y < lines; ++y) {
    for (uint32_t x = 0; x < 3 * width; ++x) {
      if (bytes[size_t{y} * stride + x] != 0xFF) return false;
    }
  }
  return true;
}

CodedBand CodeColourBand(ColourCoder coder, ColourBand& band, DWORD padColumns,
                         LONG colorTableValid, const uint8_t* colorTable, uint8_t planeFlags,
                         DWORD linesConsumed) {
  CodedBand coded;
  coded.output.assign(70000, 0xAA);
  std::vector<uint8_t> flags(band.lines + 8, 0xAA);
  coded.planeFlags = planeFlags;
  coded.linesConsumed = linesConsumed;
  coded.rows = coder(padColumns, flags.data(), &coded.planeFlags, band.bytes.data(),
                     colorTableValid, coded.output.data(), static_cast<DWORD>(band.bytes.size()),
                     band.stride, band.width, &coded.linesConsumed, colorTable);
  // Cuts behind the first 0xFF. If the coder wrote none, the whole buffer is kept, 0xAA filler
  // included, so the missing end shows.
  const auto end = std::find(flags.begin(), flags.end(), 0xFF);
  coded.flags.assign(flags.begin(), end == flags.end() ? end : end + 1);
  return coded;
}

std::vector<uint8_t> CodeOneBlock(ColourCoder coder, const std::string& picture,
                                  const std::map<char, Rgb>& legend, uint8_t* planeFlags,
                                  LONG colorTableValid, const uint8_t* colorTable) {
  // The picture must fill one block: 8 x 8 pixels for xbicolfine2, 4 x 4 for the other coders.
  const uint32_t size = coder == xbicolfine2 ? 8 : 4;
  const size_t blockBytes = coder == xbicolquick ? 8 : coder == xbicolfine ? 16 : 28;
  ColourBand band(size, size);
  band.Draw(0, 0, picture, legend);
  const CodedBand coded =
      CodeColourBand(coder, band, 0, colorTableValid, colorTable, planeFlags ? *planeFlags : 0xFF);
  if (planeFlags) *planeFlags = coded.planeFlags;
  return {coded.output.begin(), coded.output.begin() + static_cast<long>(blockBytes)};
}

std::vector<uint8_t> IdentityColourTable() {
  // Index 16 would give 256, which doesn't fit a byte, so it is held at 255.
  auto level = [](int n) { return static_cast<uint8_t>(n == 16 ? 255 : 16 * n); };
  return MakeColourTable([&](int i, int j, int k) { return Rgb{level(i), level(j), level(k)}; });
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  char digits[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
    if (i != 0) text += ' ';
    text += digits;
  }
  return text;
}

}  // namespace qdtest
