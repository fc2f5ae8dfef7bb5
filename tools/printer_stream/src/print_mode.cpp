/*
 * Finds a print mode by the three characters of its code in a constant table. Exactly three bytes
 * are compared, so `digits` needs no terminator but must have three readable bytes. The result
 * points to static data, or is null for an unknown code.
 */
#include "printer_stream/print_mode.h"

#include <cstring>

namespace printer_stream {
namespace {

constexpr PrintModeInfo kModes[] = {
    {"110", 300, true, false, BlockFormat::TwoColour4x4, "0", "colour 300 dpi"},
    {"011", 300, true, true, BlockFormat::TwoColour4x4, "1",
     "colour 300 dpi with a black-text plane"},
    {"120", 300, true, false, BlockFormat::FourColour4x4, "2", "colour 300 dpi, finer screen"},
    {"021", 300, true, true, BlockFormat::FourColour4x4, "3",
     "colour 300 dpi, finer screen, with a black-text plane"},
    {"140", 600, true, false, BlockFormat::FourColour8x8, "4", "colour 600 dpi"},
    {"042", 600, true, true, BlockFormat::FourColour8x8, "5",
     "colour 600 dpi with a black-text plane"},
    {"201", 300, false, false, BlockFormat::Black8x8, "8, 26",
     "black 300 dpi (monochrome or grey)"},
    {"202", 600, false, false, BlockFormat::Black8x8, "10, 12", "black 600 dpi (grey)"},
};

}  // namespace

const PrintModeInfo* FindPrintMode(const uint8_t* digits) {
  for (const PrintModeInfo& m : kModes) {
    if (std::memcmp(m.code, digits, 3) == 0) return &m;
  }
  return nullptr;
}

}  // namespace printer_stream
