// Where a page image lies on its sheet, and the PNG file of the picture.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "printer_stream/page_png.h"
#include "printer_stream/sheet_geometry.h"
#include "stream_builder.h"
#include "temp_home.h"

namespace {
namespace page_picture_test {

using namespace printer_stream;

// Sheet code, then width and length in tenths of a millimetre: code 9 is A4, 210 x 297 mm, and
// code 8 is A3.
const std::vector<PaperSheet> kSheets = {{9, 2100, 2970}, {8, 2970, 4200}};

JobSettings Settings(char paper, const char* mode, bool landscape, int width, int length,
                     int perSheet = 1) {
  JobSettings s;
  // The cast keeps '\xFF' at 255 where char is signed.
  s.paper = FindPaperCode(static_cast<uint8_t>(paper));
  s.printMode = FindPrintMode(reinterpret_cast<const uint8_t*>(mode));
  s.landscape = landscape;
  s.imageWidth = width;
  s.imageLength = length;
  s.pagesPerSheet = perSheet;
  return s;
}

struct PlaceCase {
  const char* name;
  JobSettings settings;
  bool onSheet;
  PagePicture expected;
};

// A4 at 300 dpi is 2100 / 254 x 300 = 2480 pixels wide and 3507 long, fractions dropped. At 600
// dpi both are doubled, which makes the length 7014 and not 7015. Landscape swaps the sides. The
// picture grows when the offset plus the image passes the sheet: 59 + 2432 = 2491 is more than
// 2480. Where no sheet applies, the picture is the image itself at 0, 0.
TEST(SheetGeometry, PlacesTheImageAtTheDriversMargins) {
  // clang-format off
  const PlaceCase cases[] = {
      {"A4 portrait, 300 dpi", Settings('5', "110", false, 2368, 3408), true, {2480, 3507, 59, 59, true, kSheets[0]}},
      {"A4 portrait, 600 dpi", Settings('5', "140", false, 4736, 6808), true, {4960, 7014, 118, 118, true, kSheets[0]}},
      {"A3 landscape, 600 dpi", Settings('2', "042", true, 9696, 6784), true, {9920, 7014, 94, 118, true, kSheets[1]}},
      {"an image larger than its sheet grows the picture", Settings('5', "201", false, 2432, 3456), true,
       {2491, 3515, 59, 59, true, kSheets[0]}},
      {"a sheet not in the table", Settings('6', "110", false, 2528, 3264), true, {2528, 3264, 0, 0, false, {}}},
      {"paper code other", Settings('0', "110", false, 64, 64), true, {64, 64, 0, 0, false, {}}},
      {"custom size", Settings('\xFF', "110", false, 64, 64), true, {64, 64, 0, 0, false, {}}},
      {"two pages a sheet", Settings('5', "110", false, 1664, 2336, 2), true, {1664, 2336, 0, 0, false, {}}},
      {"pictures of the image alone", Settings('5', "110", false, 2368, 3408), false, {2368, 3408, 0, 0, false, {}}},
  };
  // clang-format on
  for (const PlaceCase& c : cases) {
    PagePicture p = PlacePage(c.settings, kSheets, c.onSheet);
    EXPECT_EQ(p.width, c.expected.width) << c.name;
    EXPECT_EQ(p.height, c.expected.height) << c.name;
    EXPECT_EQ(p.imageX, c.expected.imageX) << c.name;
    EXPECT_EQ(p.imageY, c.expected.imageY) << c.name;
    EXPECT_EQ(p.onSheet, c.expected.onSheet) << c.name;
    EXPECT_EQ(p.sheet.code, c.expected.sheet.code) << c.name;
  }
}

struct ReadPng {
  png_uint_32 width = 0, height = 0, density = 0;
  int depth = 0, colourType = 0;
  std::vector<std::vector<uint8_t>> rows;
};

bool ReadPngFile(const std::string& path, ReadPng& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so this branch cleans up for each
  // libpng call below it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.depth = png_get_bit_depth(png, info);
  out.colourType = png_get_color_type(png, info);
  out.density = png_get_x_pixels_per_meter(png, info);
  // The row size is known once png_read_info has run, and each buffer must have it before
  // png_read_row writes into it.
  out.rows.assign(out.height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
  for (auto& row : out.rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

TEST(PagePng, WritesTheComposedImageOnAWhiteSheet) {
  qdtest::TempDir dir;
  PagePlanes planes(32, 8);
  // The first 4 x 4 block holds the colours 0, 128, 255 and black, and its map of zeros picks the
  // first for all 16 pixels. The other seven blocks are white.
  std::string colour =
      decodertest::Bytes({0, 128, 255, 0, 0, 0, 0, 0}) + std::string(7 * 8, '\xFF');
  planes.PaintBlockRows(BlockFormat::TwoColour4x4, 4,
                        reinterpret_cast<const uint8_t*>(colour.data()), 1);
  std::string black(32, '\0');
  // A block has one byte for each of its 8 lines, leftmost pixel in the high bit. Block 3 starts
  // at pixel 24, so bit 0x01 is pixel 24 + 7 = 31.
  black[8 * 3 + 7] = static_cast<char>(0x01);  // line 7, pixel 31
  planes.PaintBlockRows(BlockFormat::Black8x8, 0, reinterpret_cast<const uint8_t*>(black.data()),
                        1);
  // The 32 x 8 image at 5, 3 leaves white on all sides of the 40 x 12 picture: 5 pixels left, 3
  // right, 3 above and 1 below.
  PagePicture picture{40, 12, 5, 3, false, {}};
  std::string error;
  const std::string path = dir.File("page-1.png");
  ASSERT_TRUE(WritePagePng(path, planes, picture, 600, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  ReadPng png;
  ASSERT_TRUE(ReadPngFile(path, png));
  EXPECT_EQ(png.width, 40u);
  EXPECT_EQ(png.height, 12u);
  EXPECT_EQ(png.depth, 8);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(png.density, 23622u);  // 600 dpi in pixels per metre
  auto pixel = [&](int x, int y) {
    const uint8_t* p = png.rows[static_cast<size_t>(y)].data() + 3 * x;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 40; ++x) {
      std::array<int, 3> expected = {255, 255, 255};
      if (x == 5 + 31 && y == 3 + 7) {
        expected = {0, 0, 0};
      } else if (x >= 5 && x < 9 && y >= 7 && y < 11) {
        expected = {0, 128, 255};
      }
      ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(PagePng, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
  qdtest::TempDir dir;
  PagePlanes planes(32, 8);
  std::string error;
  const std::string path = dir.File("missing/page-1.png");
  EXPECT_FALSE(WritePagePng(path, planes, PagePicture{32, 8, 0, 0, false, {}}, 300, error));
  // The directory does not exist, so the file cannot be created. The message names the .part file
  // because the picture is written under that name first.
  EXPECT_NE(error.find("missing/page-1.png.part"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace page_picture_test
}  // namespace
