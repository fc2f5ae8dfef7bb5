// Writes the documents the printer application's integration test prints: a JPEG photo of
// one colour, a PNG picture and a two-page PDF of colour blocks.
// usage: pappl_sample_documents DIRECTORY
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  qdsamples::JpegOptions jpeg;
  jpeg.dotsPerInch = 150;
  const bool ok =
      Write(dir + "/photo.jpg", qdsamples::EncodeJpeg(600, 400, Solid(600, 400, 200, 20, 20),
                                                      jpeg)) &&
      Write(dir + "/picture.png",
            qdsamples::EncodePng(300, 450, qdsamples::MakePhotoPixels(300, 450),
                                 qdsamples::PngOfType(2))) &&
      qdsamples::WriteColourBlockPdf(
          dir + "/blocks.pdf",
          {{419.53, 595.28, 50, 50, 200, 300, 0, 0, 255},
           {419.53, 595.28, 100, 100, 150, 150, 0, 160, 0}});
  if (!ok) {
    std::fprintf(stderr, "%s: cannot write the sample documents into %s\n", argv[0],
                 dir.c_str());
    return 1;
  }
  return 0;
}
