// The print modes that the print-mode command "\eO" selects: resolution, and in which
// formats the page's planes arrive.
#pragma once

#include <cstdint>

#include "printer_stream/block_format.h"

namespace printer_stream {

struct PrintModeInfo {
  const char* code;     // the command's three digits
  int resolution;       // dots per inch
  bool colour;          // colour blocks; false: the page is one black plane
  bool blackTextPlane;  // colour blocks and a separate black-text plane
  BlockFormat colourFormat;
  const char* driverModes;  // the graphics driver's print modes that send this code
  const char* description;
};

// The mode of three digits, or none when the digits name no mode. "202" is sent for the
// 600-dpi grey mode and for the 1-bit mode that the driver never chooses; it is taken as
// 600 dpi.
const PrintModeInfo* FindPrintMode(const uint8_t* digits);

}  // namespace printer_stream
