// Page headers and CUPS raster files as a rasterizing filter of the CUPS chain hands them to
// the QD5293 filter.
#pragma once

#include <cups/raster.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qdcupstest {

// A page header of the given size in points at dpi, 8-bit chunked sRGB (or, with grey, 8-bit
// luminance), the raster covering the whole sheet.
cups_page_header2_t PageHeader(const char* sizeName, double widthPoints, double lengthPoints,
                               int dpi, bool grey = false);
// An A4 colour page at 600 dpi.
inline cups_page_header2_t A4Header() { return PageHeader("A4", 595.28, 841.89, 600); }

struct RasterPage {
  cups_page_header2_t header;
  // Each line: white with a band of this colour across the middle third.
  uint8_t red = 0, green = 0, blue = 0;
  unsigned lines = 0;  // lines written; 0: the whole page
};

// Writes the pages as a CUPS raster stream; false when the file cannot be written.
bool WriteRaster(const std::string& path, const std::vector<RasterPage>& pages);

}  // namespace qdcupstest
