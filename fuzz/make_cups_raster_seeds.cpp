// Writes the seeds of the cups_raster harness (fuzz/corpus/cups_raster/): small CUPS raster
// streams as a rasterizing filter hands them to rastertoqd5293, each a page (or two) of a
// paper size of the printer whose raster covers a small imaging box with a colour band, in
// sRGB, sGray and black at 300 and 600 dpi, with the header slots the PPD's options set.
// Usage: make_cups_raster_seeds DIRECTORY
#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Seed {
  const char* name;
  const char* paper;
  float width, length;  // points
  unsigned dpi;
  cups_cspace_t space;
  int pages;
  unsigned toner, stamp;  // header slots: 0, or the choice + 1
};

constexpr unsigned kPixels = 48, kLines = 32;  // the raster of the imaging box

cups_page_header2_t Header(const Seed& s) {
  cups_page_header2_t h;
  std::memset(&h, 0, sizeof h);
  std::snprintf(h.cupsPageSizeName, sizeof h.cupsPageSizeName, "%s", s.paper);
  h.HWResolution[0] = h.HWResolution[1] = s.dpi;
  h.PageSize[0] = static_cast<unsigned>(s.width + 0.5f);
  h.PageSize[1] = static_cast<unsigned>(s.length + 0.5f);
  h.cupsPageSize[0] = s.width;
  h.cupsPageSize[1] = s.length;
  // The box one inch from the left and top edges.
  const float boxWidth = kPixels * 72.0f / s.dpi, boxLength = kLines * 72.0f / s.dpi;
  h.cupsImagingBBox[0] = 72;
  h.cupsImagingBBox[1] = s.length - 72 - boxLength;
  h.cupsImagingBBox[2] = 72 + boxWidth;
  h.cupsImagingBBox[3] = s.length - 72;
  h.cupsWidth = kPixels;
  h.cupsHeight = kLines;
  h.cupsBitsPerColor = 8;
  h.cupsColorOrder = CUPS_ORDER_CHUNKED;
  h.cupsColorSpace = s.space;
  h.cupsBitsPerPixel = s.space == CUPS_CSPACE_SRGB ? 24 : 8;
  h.cupsBytesPerLine = h.cupsWidth * h.cupsBitsPerPixel / 8;
  h.NumCopies = 1;
  h.cupsInteger[1] = s.toner;
  h.cupsInteger[3] = s.stamp;
  return h;
}

bool Write(const std::string& path, const Seed& s) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_WRITE_COMPRESSED);
  bool ok = raster != nullptr;
  for (int page = 0; ok && page < s.pages; ++page) {
    cups_page_header2_t h = Header(s);
    ok = cupsRasterWriteHeader2(raster, &h) != 0;
    const unsigned char white = s.space == CUPS_CSPACE_K ? 0 : 255;
    std::vector<unsigned char> line(h.cupsBytesPerLine, white);
    for (unsigned y = 0; ok && y < h.cupsHeight; ++y) {
      for (unsigned x = 0; x < h.cupsBytesPerLine; ++x) {
        const bool band = y >= kLines / 3 && y < 2 * kLines / 3;
        line[x] = band ? static_cast<unsigned char>(x * 7 + page * 50) : white;
      }
      ok = cupsRasterWritePixels(raster, line.data(), h.cupsBytesPerLine) == h.cupsBytesPerLine;
    }
  }
  if (raster != nullptr) cupsRasterClose(raster);
  return ::close(fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cups_raster_seeds DIRECTORY\n");
    return 2;
  }
  const Seed seeds[] = {
      {"a4_600_srgb.ras", "A4", 595.28f, 841.89f, 600, CUPS_CSPACE_SRGB, 1, 0, 0},
      {"a4_300_sgray_two_pages.ras", "A4", 595.28f, 841.89f, 300, CUPS_CSPACE_SW, 2, 2, 0},
      {"letter_600_black.ras", "Letter", 612, 792, 600, CUPS_CSPACE_K, 1, 0, 1},
      {"letter_300_srgb_landscape.ras", "Letter", 792, 612, 300, CUPS_CSPACE_SRGB, 1, 1, 2},
      {"custom_300_srgb_two_pages.ras", "Custom.300x400", 300, 400, 300, CUPS_CSPACE_SRGB, 2, 0, 0},
  };
  for (const Seed& s : seeds) {
    if (!Write(std::string(argv[1]) + "/" + s.name, s)) {
      std::perror(s.name);
      return 1;
    }
  }
  return 0;
}
