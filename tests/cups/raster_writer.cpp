/*
 * Builds page headers from a size in points and writes them with simple test pictures as a
 * compressed CUPS raster stream. The writer takes line length, height and pixel depth from each
 * header, so a header changed by a test changes the stream too.
 */
#include "raster_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

namespace qdcupstest {

cups_page_header2_t PageHeader(const char* sizeName, double widthPoints, double lengthPoints,
                               int dpi, bool grey) {
  cups_page_header2_t h;
  std::memset(&h, 0, sizeof h);
  // Copies at most one byte less than the field, so the zeroed last byte remains as terminator.
  std::strncpy(h.cupsPageSizeName, sizeName, sizeof h.cupsPageSizeName - 1);
  h.HWResolution[0] = h.HWResolution[1] = static_cast<unsigned>(dpi);
  h.PageSize[0] = static_cast<unsigned>(std::lround(widthPoints));
  h.PageSize[1] = static_cast<unsigned>(std::lround(lengthPoints));
  h.cupsPageSize[0] = static_cast<float>(widthPoints);
  h.cupsPageSize[1] = static_cast<float>(lengthPoints);
  h.cupsWidth = static_cast<unsigned>(std::lround(widthPoints * dpi / 72));
  h.cupsHeight = static_cast<unsigned>(std::lround(lengthPoints * dpi / 72));
  h.cupsBitsPerColor = 8;
  h.cupsColorOrder = CUPS_ORDER_CHUNKED;
  h.cupsColorSpace = grey ? CUPS_CSPACE_SW : CUPS_CSPACE_SRGB;
  h.cupsBitsPerPixel = grey ? 8 : 24;
  h.cupsBytesPerLine = h.cupsWidth * h.cupsBitsPerPixel / 8;
  h.NumCopies = 1;
  return h;
}

bool WriteRaster(const std::string& path, const std::vector<RasterPage>& pages) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_WRITE_COMPRESSED);
  bool ok = raster != nullptr;
  for (const RasterPage& page : pages) {
    if (!ok) break;
    cups_page_header2_t h = page.header;
    ok = cupsRasterWriteHeader2(raster, &h) != 0;
    const unsigned channels = h.cupsBitsPerPixel / 8;
    std::vector<unsigned char> white(h.cupsBytesPerLine, 255);
    std::vector<unsigned char> band = white;
    for (unsigned x = h.cupsWidth / 3; x < 2 * h.cupsWidth / 3; ++x) {
      unsigned char* p = band.data() + x * channels;
      if (channels == 3) {
        p[0] = page.red;
        p[1] = page.green;
        p[2] = page.blue;
      } else {
        // The weights add up to 100, so white stays 255.
        p[0] = static_cast<unsigned char>((30 * page.red + 59 * page.green + 11 * page.blue) / 100);
      }
    }
    // A smaller count cuts the page short, while its header still announces the full height.
    const unsigned lines = page.lines == 0 ? h.cupsHeight : page.lines;
    for (unsigned y = 0; ok && y < lines; ++y) {
      std::vector<unsigned char>& line =
          (y >= h.cupsHeight / 3 && y < 2 * h.cupsHeight / 3) ? band : white;
      ok = cupsRasterWritePixels(raster, line.data(), h.cupsBytesPerLine) == h.cupsBytesPerLine;
    }
  }
  if (raster != nullptr) cupsRasterClose(raster);
  // The descriptor is closed even after an error, and a failed close counts as a failed write.
  return ::close(fd) == 0 && ok;
}

}  // namespace qdcupstest
