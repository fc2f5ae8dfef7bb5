// Writes the documents the printer application's tests print: a JPEG photo of one colour, a
// PNG picture, a two-page PDF of colour blocks, a grey PWG raster page (as driverless clients
// send them) of a postcard at 300 dpi, a ten-page A4 PDF (a block on each page, for the soak
// test), a landscape A5 PDF page of one black block at its top left (for orientation,
// scaling and margins) and A4 PDF pages filled by a photograph (one, and three).
// usage: pappl_sample_documents DIRECTORY
#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sample_images.h"
#include "sample_pdfs.h"

namespace {

bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<uint8_t> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> pixels;
  pixels.reserve(size_t(width) * height * 3);
  for (int i = 0; i < width * height; ++i) {
    pixels.push_back(r);
    pixels.push_back(g);
    pixels.push_back(b);
  }
  return pixels;
}

// A grey page with a black frame 1/4 inch inside the edges and a mid-grey square in the middle.
bool WritePwgRaster(const std::string& path) {
  pwg_media_t* media = pwgMediaForPWG("jpn_hagaki_100x148mm");
  cups_page_header2_t header;
  if (media == nullptr ||
      !cupsRasterInitPWGHeader(&header, media, "sgray_8", 300, 300, "one-sided", nullptr)) {
    return false;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_WRITE_PWG);
  bool ok = raster != nullptr && cupsRasterWriteHeader2(raster, &header);
  const unsigned width = header.cupsWidth, height = header.cupsHeight;
  std::vector<unsigned char> line(header.cupsBytesPerLine);
  for (unsigned y = 0; ok && y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      const bool frame = (x >= 75 && x < 85) || (x + 85 >= width && x + 75 < width) ||
                         (y >= 75 && y < 85) || (y + 85 >= height && y + 75 < height);
      const bool square =
          x > width / 3 && x < 2 * width / 3 && y > height / 3 && y < height / 3 + width / 3;
      line[x] = frame ? 0 : square ? 128 : 255;
    }
    ok = cupsRasterWritePixels(raster, line.data(), header.cupsBytesPerLine) ==
         header.cupsBytesPerLine;
  }
  if (raster != nullptr) cupsRasterClose(raster);
  return ::close(fd) == 0 && ok;
}

// A4 pages with a block that moves down the page, in turn cyan, magenta and yellow.
std::vector<qdsamples::ColourBlockPage> TenPages() {
  std::vector<qdsamples::ColourBlockPage> pages;
  for (int i = 0; i < 10; ++i) {
    const uint8_t r = i % 3 == 0 ? 0 : 255, g = i % 3 == 1 ? 0 : 255, b = i % 3 == 2 ? 0 : 255;
    pages.push_back({595.28, 841.89, 60, 60.0 + 70 * i, 300, 60, r, g, b});
  }
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  qdsamples::JpegOptions jpeg;
  jpeg.dotsPerInch = 150;
  const bool ok = Write(dir + "/photo.jpg",
                        qdsamples::EncodeJpeg(600, 400, Solid(600, 400, 200, 20, 20), jpeg)) &&
                  Write(dir + "/picture.png",
                        qdsamples::EncodePng(300, 450, qdsamples::MakePhotoPixels(300, 450),
                                             qdsamples::PngOfType(2))) &&
                  qdsamples::WriteColourBlockPdf(
                      dir + "/blocks.pdf", {{419.53, 595.28, 50, 50, 200, 300, 0, 0, 255},
                                            {419.53, 595.28, 100, 100, 150, 150, 0, 160, 0}}) &&
                  WritePwgRaster(dir + "/postcard.pwg") &&
                  qdsamples::WriteColourBlockPdf(dir + "/ten-pages.pdf", TenPages()) &&
                  qdsamples::WriteColourBlockPdf(dir + "/landscape.pdf",
                                                 {{595.28, 419.53, 0, 0, 200, 100, 0, 0, 0}}) &&
                  qdsamples::WritePhotoPagePdf(dir + "/photo-page.pdf") &&
                  qdsamples::WritePhotoPagePdf(dir + "/photo-pages.pdf", 3);
  if (!ok) {
    std::fprintf(stderr, "%s: cannot write the sample documents into %s\n", argv[0], dir.c_str());
    return 1;
  }
  return 0;
}
