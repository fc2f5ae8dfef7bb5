// The page pictures' own PNG writer against zlib's checksum and libpng's file for the same
// rows and settings, byte for byte.
#include "printer_stream/png_stream.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "files.h"
#include "printer_stream/page_planes.h"
#include "printer_stream/page_png.h"
#include "temp_home.h"

namespace {

using printer_stream::Adler32;

TEST(PngStream, Adler32IsZlibs) {
  std::mt19937 random(3);
  auto randomBytes = [&](size_t n) {
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
  };
  std::vector<std::vector<uint8_t>> inputs = {{},
                                              {7},
                                              randomBytes(15),
                                              randomBytes(16),
                                              randomBytes(17),
                                              randomBytes(5551),
                                              randomBytes(5552),
                                              randomBytes(5553),
                                              randomBytes(100000),
                                              std::vector<uint8_t>(20000, 0xFF),
                                              std::vector<uint8_t>(5553, 0x00)};
  // White rows with a few inked stretches, as page pictures have them.
  std::vector<uint8_t> page(300000, 0xFF);
  for (int i = 0; i < 40; ++i) {
    const size_t at = random() % (page.size() - 600);
    for (size_t j = 0; j < 1 + random() % 600; ++j) page[at + j] = static_cast<uint8_t>(random());
  }
  inputs.push_back(page);
  for (const auto& bytes : inputs) {
    for (uint32_t start : {1u, 0x12345678u % 65521u, (65520u << 16) | 65520u}) {
      // zlib answers its initial value for no buffer; no bytes leave a checksum as it is.
      const uint32_t expected =
          bytes.empty() ? start : adler32(start, bytes.data(), static_cast<uInt>(bytes.size()));
      EXPECT_EQ(Adler32(start, bytes.data(), bytes.size()), expected)
          << bytes.size() << " bytes from " << start;
    }
  }
}

// libpng's file of the composed rows with the settings of the page pictures.
std::string LibpngFile(const std::string& path, const printer_stream::PagePlanes& planes,
                       int resolution) {
  FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(planes.width()),
               static_cast<png_uint_32>(planes.length()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto density = static_cast<png_uint_32>(resolution * 10000 / 254);
  png_set_pHYs(png, info, density, density, PNG_RESOLUTION_METER);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(planes.width()) * 3);
  for (int y = 0; y < planes.length(); ++y) {
    planes.ComposeLine(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return qdtest::ReadFileBytes(path);
}

TEST(PngStream, WritesLibpngsFile) {
  qdtest::TempDir dir;
  std::mt19937 random(8);
  // Sizes around the smallest picture the writer takes (16,385 bytes of rows), wide and
  // narrow pages, white, noisy and mixed.
  struct Case {
    int width;
    int length;
    int inkedRows;  // of 8 lines each, from the top
    bool noise;
  };
  for (const Case& c : {Case{96, 64, 8, true}, Case{64, 88, 11, true}, Case{2048, 40, 0, false},
                        Case{1024, 160, 20, true}, Case{512, 256, 16, false}}) {
    printer_stream::PagePlanes planes(c.width, c.length);
    const size_t rowBytes = printer_stream::BlockRowBytes(
        printer_stream::BlockFormat::FourColour8x8, static_cast<size_t>(c.width));
    std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(c.inkedRows), 0xFF);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (c.noise || i % 28 < 12 || random() % 7 == 0) rows[i] = static_cast<uint8_t>(random());
    }
    if (c.inkedRows > 0) {
      planes.PaintBlockRows(printer_stream::BlockFormat::FourColour8x8, 0, rows.data(),
                            c.inkedRows);
    }
    printer_stream::PagePicture picture;
    picture.width = c.width;
    picture.height = c.length;
    std::string error;
    const std::string path = dir.File("page.png");
    ASSERT_TRUE(printer_stream::WritePagePng(path, planes, picture, 600, error)) << error;
    EXPECT_EQ(qdtest::ReadFileBytes(path), LibpngFile(dir.File("libpng.png"), planes, 600))
        << c.width << " x " << c.length;
  }
}

}  // namespace
