// One PDF renderer as the comparison drives it: open the file, rasterize every page at
// the given resolution into memory (8-bit grey or 24-bit RGB, white paper, no alpha),
// close. The checksum takes a sample of every page so that no work can be skipped.
#pragma once

#include <cstdint>
#include <string>

namespace qdbench {

struct RasterRun {
  int pages = 0;
  uint64_t checksum = 0;
};

using RasterizeDocument = bool (*)(const std::string& path, int dpi, bool grey, RasterRun* run);

bool RasterizeWithPoppler(const std::string& path, int dpi, bool grey, RasterRun* run);
bool RasterizeWithMupdf(const std::string& path, int dpi, bool grey, RasterRun* run);
bool RasterizeWithMupdfAntialiased(const std::string& path, int dpi, bool grey, RasterRun* run);
bool RasterizeWithGhostscript(const std::string& path, int dpi, bool grey, RasterRun* run);

// Adds every 4099th byte of a page to the checksum.
inline void SamplePage(const unsigned char* data, size_t bytes, RasterRun* run) {
  for (size_t i = 0; i < bytes; i += 4099) run->checksum = run->checksum * 31 + data[i];
  ++run->pages;
}

}  // namespace qdbench
