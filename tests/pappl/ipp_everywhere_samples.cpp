// Writes the documents that ipptool's ipp-everywhere.test (and the tests it includes) prints,
// beside the test: PDF files (document-a4.pdf, document-letter.pdf: one page of that size with
// a blue block) and the PWG raster pages the test names (pwg-raster-samples-DPIdpi/TYPE/
// NAME-TYPE-DPIdpi.pwg). Every raster file is one real page of the size its name gives (4x6
// inches, A4 or US Letter), at its resolution and colour space: white with a black frame half
// an inch inside the edges and a square of colour (grey in the grey spaces) in the middle.
// usage: ipp_everywhere_samples DIRECTORY FILE...
#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "sample_pdfs.h"

namespace {

enum class Ink { kWhite, kBlack, kColour };

const char* MediaOf(const std::string& name) {
  if (name.find("4x6") != std::string::npos) return "na_index-4x6_4x6in";
  if (name.find("letter") != std::string::npos) return "na_letter_8.5x11in";
  return "iso_a4_210x297mm";
}

Ink InkAt(unsigned x, unsigned y, unsigned width, unsigned height, unsigned dpi) {
  const unsigned margin = dpi / 2, thickness = dpi / 30 + 1;
  const auto near = [&](unsigned v, unsigned size) {
    return (v >= margin && v < margin + thickness) ||
           (v + margin + thickness > size && v + margin <= size);
  };
  const bool inside = x >= margin && x + margin < width && y >= margin && y + margin < height;
  if (inside && (near(x, width) || near(y, height))) return Ink::kBlack;
  const unsigned side = width / 3;
  if (x >= side && x < 2 * side && y >= height / 2 - side / 2 && y < height / 2 + side / 2) {
    return Ink::kColour;
  }
  return Ink::kWhite;
}

// One line of pixels in the header's colour space.
void FillLine(const cups_page_header2_t& h, unsigned y, unsigned dpi,
              std::vector<unsigned char>* line) {
  std::fill(line->begin(), line->end(), 0);
  for (unsigned x = 0; x < h.cupsWidth; ++x) {
    const Ink ink = InkAt(x, y, h.cupsWidth, h.cupsHeight, dpi);
    unsigned char* p = line->data();
    switch (h.cupsColorSpace) {
      case CUPS_CSPACE_K:  // black_1: a set bit is black
        if (ink != Ink::kWhite) p[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        break;
      case CUPS_CSPACE_SW: p[x] = ink == Ink::kBlack ? 0 : ink == Ink::kColour ? 96 : 255; break;
      case CUPS_CSPACE_CMYK:
        if (ink == Ink::kBlack) p[4 * x + 3] = 255;
        if (ink == Ink::kColour) p[4 * x] = p[4 * x + 1] = 255;  // blue
        break;
      default: {  // sRGB, 8 or 16 bits
        const unsigned bytes = h.cupsBitsPerColor / 8;
        const unsigned char rgb[3] = {static_cast<unsigned char>(ink == Ink::kWhite ? 255 : 0),
                                      static_cast<unsigned char>(ink == Ink::kWhite ? 255 : 0),
                                      static_cast<unsigned char>(ink == Ink::kBlack ? 0 : 255)};
        for (unsigned c = 0; c < 3; ++c) {
          for (unsigned b = 0; b < bytes; ++b) p[(3 * x + c) * bytes + b] = rgb[c];
        }
      }
    }
  }
}

bool WriteRaster(const std::filesystem::path& path, const std::string& type, unsigned dpi,
                 const std::string& name) {
  pwg_media_t* media = pwgMediaForPWG(MediaOf(name));
  cups_page_header2_t header;
  std::string pwgType = type;
  std::replace(pwgType.begin(), pwgType.end(), '-', '_');
  if (media == nullptr ||
      !cupsRasterInitPWGHeader(&header, media, pwgType.c_str(), static_cast<int>(dpi),
                               static_cast<int>(dpi), "one-sided", nullptr)) {
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_WRITE_PWG);
  bool ok = raster != nullptr && cupsRasterWriteHeader2(raster, &header);
  std::vector<unsigned char> line(header.cupsBytesPerLine);
  for (unsigned y = 0; ok && y < header.cupsHeight; ++y) {
    FillLine(header, y, dpi, &line);
    ok = cupsRasterWritePixels(raster, line.data(), header.cupsBytesPerLine) ==
         header.cupsBytesPerLine;
  }
  if (raster != nullptr) cupsRasterClose(raster);
  return ::close(fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIRECTORY FILE...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  static const std::regex kRasterName(
      R"(pwg-raster-samples-(\d+)dpi/([a-z]+-\d+)/(.+)-[a-z]+-\d+-\d+dpi\.pwg)");
  for (int i = 2; i < argc; ++i) {
    std::smatch m;
    const std::string relative = argv[i];
    bool written = false;
    if (relative == "document-a4.pdf" || relative == "document-letter.pdf") {
      const bool a4 = relative == "document-a4.pdf";
      written = qdsamples::WriteColourBlockPdf(
          (dir / relative).string(),
          {{a4 ? 595.28 : 612.0, a4 ? 841.89 : 792.0, 72, 72, 300, 200, 0, 0, 255}});
    } else if (std::regex_match(relative, m, kRasterName)) {
      written = WriteRaster(dir / relative, m[2], static_cast<unsigned>(std::stoul(m[1])), m[3]);
    }
    if (!written) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[i]);
      return 1;
    }
  }
  return 0;
}
