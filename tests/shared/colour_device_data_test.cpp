// The generated colour look-up file and gamma-table file in the driver directory: their
// structure, the properties the printer model promises, and that generating is repeatable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "colour_test_support.h"
#include "files.h"
#include "shared/colour_math.h"

namespace {

// Checks the shipped colour files by their properties instead of against stored values. RecordOf
// cuts one base colour's record out of the look-up file, Node and ZeroIndex find colours in its
// grid, and DeviceAb converts a grid colour back to CIELAB so that its hue can be compared with
// the node's own. The gamma file is read directly as 42 curves of 256 bytes. The last test runs
// the generators again and compares their output with the files in use.
std::string DriverFile(const std::string& name) {
  return qdtest::ReadFileBytes(qdtest::DriverDirectory() + "/" + name);
}

// A record is stored as the L*, a* and b* axes followed by the grid, starting at the offset for
// its base colour. Nothing here checks the length, so the tests assert the file size before
// calling it.
std::unique_ptr<ColourLut> RecordOf(const std::string& file, BYTE mode) {
  auto lut = std::make_unique<ColourLut>();
  const char* at = file.data() + LutRecordOffset(mode);
  std::memcpy(lut->L, at, LUT_AXIS_SIZE);
  std::memcpy(lut->a, at + LUT_AXIS_SIZE, LUT_AXIS_SIZE);
  std::memcpy(lut->b, at + 2 * LUT_AXIS_SIZE, LUT_AXIS_SIZE);
  std::memcpy(lut->grid, at + 3 * LUT_AXIS_SIZE, COLOR_TABLE_SIZE);
  return lut;
}

// The grid has 17 points on each axis with b varying fastest and three bytes per node. Indices 16,
// 8, 8 give (16 * 17 + 8) * 17 + 8 = 4768, so the colour starts at byte 14304.
const BYTE* Node(const ColourLut& lut, int l, int a, int b) {
  return &lut.grid[3 * ((l * 17 + a) * 17 + b)];
}

// Finds the grid index of the neutral point on an a* or b* axis, or -1 when the axis has no exact
// zero.
int ZeroIndex(const LONG* axis) {
  for (int n = 0; n < COLOR_GRID_POINTS; ++n) {
    if (axis[n] == 0) return n;
  }
  return -1;
}

// CIELAB a*, b* of device RGB under the printer's tone response (v / 255)^2.2.
void DeviceAb(const BYTE* rgb, double* a, double* b) {
  double lin[3], xyz[3];
  for (int c = 0; c < 3; ++c) lin[c] = std::pow(rgb[c] / 255.0, 2.2);
  for (int r = 0; r < 3; ++r) {
    xyz[r] = (RGB_TO_XYZ[r][0] * lin[0] + RGB_TO_XYZ[r][1] * lin[1] + RGB_TO_XYZ[r][2] * lin[2]) *
             XYZ_SCALE[r];
  }
  // The CIELAB curve: a cube root above the threshold and a straight line below it, where the root
  // would be too steep near black.
  auto f = [](double t) { return t > LAB_EPSILON ? std::cbrt(t) : LAB_SLOPE * t + LAB_OFFSET; };
  *a = 500 * (f(xyz[0]) - f(xyz[1]));
  *b = 200 * (f(xyz[1]) - f(xyz[2]));
}

TEST(ColourLutFile, HoldsFourRecordsWithStrictlyAscendingAxes) {
  std::string file = DriverFile("QD5293lut.dat");
  ASSERT_EQ(file.size(), LUT_FILE_SIZE);
  for (BYTE mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(static_cast<int>(mode));
    auto lut = RecordOf(file, mode);
    EXPECT_TRUE(LutAxisAscending(lut->L));
    EXPECT_TRUE(LutAxisAscending(lut->a));
    EXPECT_TRUE(LutAxisAscending(lut->b));
    EXPECT_EQ(lut->L[0], 0);
    EXPECT_EQ(lut->L[16], 100);
    EXPECT_EQ(lut->a[0], -120);
    EXPECT_EQ(lut->b[16], 120);
    EXPECT_GE(ZeroIndex(lut->a), 0);
    EXPECT_GE(ZeroIndex(lut->b), 0);
  }
  for (BYTE m = 1; m <= 4; ++m) {
    for (BYTE n = m + 1; n <= 4; ++n) {
      EXPECT_NE(std::memcmp(RecordOf(file, m)->grid, RecordOf(file, n)->grid, COLOR_TABLE_SIZE), 0)
          << "base colours " << int(m) << " and " << int(n) << " differ";
    }
  }
}

TEST(ColourLutFile, GreysStayNeutralAndRiseWithLightness) {
  std::string file = DriverFile("QD5293lut.dat");
  ASSERT_EQ(file.size(), LUT_FILE_SIZE);
  for (BYTE mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(static_cast<int>(mode));
    auto lut = RecordOf(file, mode);
    int a0 = ZeroIndex(lut->a), b0 = ZeroIndex(lut->b);
    // Starts below every byte value so that black, which is 0, passes the strictly greater test.
    int previous = -1;
    for (int l = 0; l < COLOR_GRID_POINTS; ++l) {
      const BYTE* grey = Node(*lut, l, a0, b0);
      EXPECT_EQ(grey[0], grey[1]) << "L* " << lut->L[l];
      EXPECT_EQ(grey[1], grey[2]) << "L* " << lut->L[l];
      EXPECT_GT(grey[0], previous) << "L* " << lut->L[l];
      previous = grey[0];
    }
    EXPECT_EQ(Node(*lut, 0, a0, b0)[0], 0);
    EXPECT_EQ(Node(*lut, 16, a0, b0)[0], 255);
  }
}

TEST(ColourLutFile, ColoursKeepTheirHue) {
  std::string file = DriverFile("QD5293lut.dat");
  ASSERT_EQ(file.size(), LUT_FILE_SIZE);
  for (BYTE mode = 1; mode <= 4; ++mode) {
    auto lut = RecordOf(file, mode);
    double worst = 0;
    // Leaves out both ends of the lightness axis, where black and white have no hue to compare.
    for (int l = 1; l < 16; ++l) {
      for (int a = 0; a < 17; ++a) {
        for (int b = 0; b < 17; ++b) {
          double ga, gb;
          DeviceAb(Node(*lut, l, a, b), &ga, &gb);
          // Near grey the angle is unstable, since one step of rounding can turn it far, so both
          // the result and the node need a chroma of at least 15.
          if (std::hypot(ga, gb) < 15 || std::hypot(lut->a[a], lut->b[b]) < 15) continue;
          // Wraps the difference into half a turn either way: hues of 179 and -179 degrees are 2
          // degrees apart, not 358.
          double d =
              std::remainder(std::atan2(gb, ga) - std::atan2(lut->b[b], lut->a[a]), 2 * M_PI);
          worst = std::fmax(worst, std::fabs(d));
        }
      }
    }
    EXPECT_LT(worst * 180 / M_PI, 5.0) << "base colour " << int(mode);
  }
}

TEST(ColourLutFile, NormalRecordGivesBackTheInputUnderNeutralSettings) {
  std::string file = DriverFile("QD5293lut.dat");
  ASSERT_EQ(file.size(), LUT_FILE_SIZE);
  auto lut = RecordOf(file, 1);
  DriverDevmode settings = qdtest::NeutralColourSettings(1);
  std::vector<BYTE> table(COLOR_TABLE_SIZE);
  BuildColourTable(table.data(), &settings, 100, 0, *lut);
  int worst = 0;
  int close = 0;
  for (int i = 0; i < 17; ++i) {
    for (int j = 0; j < 17; ++j) {
      for (int k = 0; k < 17; ++k) {
        // The input grid runs 0, 16, up to 240 and then 255, because 16 * 16 = 256 does not fit in
        // a byte.
        const int in[3] = {i < 16 ? 16 * i : 255, j < 16 ? 16 * j : 255, k < 16 ? 16 * k : 255};
        const BYTE* out = &table[3 * ((i * 17 + j) * 17 + k)];
        int error = 0;
        // A colour's error is that of its worst channel, not a sum over the three.
        for (int c = 0; c < 3; ++c) error = std::max(error, std::abs(out[c] - in[c]));
        worst = std::max(worst, error);
        if (error <= 15) ++close;
      }
    }
  }
  // Interpolating in CIELAB bends the most saturated colours at the edges of the cube.
  EXPECT_LE(worst, 56);
  // Of the 4913 nodes at least 4176 must be within 15 of their input; the limit above holds for
  // the rest.
  EXPECT_GE(close, 17 * 17 * 17 * 85 / 100);
  for (int i = 1; i < 17; ++i) {
    int in = i < 16 ? 16 * i : 255;
    const BYTE* grey = &table[3 * ((i * 17 + i) * 17 + i)];
    // The darkest grey tested, 16, may be off by 5, and all lighter ones by 1. Black itself is not
    // tested here.
    EXPECT_LE(std::abs(grey[0] - in), i == 1 ? 5 : 1) << "grey " << in;
    EXPECT_EQ(grey[0], grey[1]) << "grey " << in;
    EXPECT_EQ(grey[1], grey[2]) << "grey " << in;
  }
}

TEST(GammaTableFile, HoldsOrderedToneCurves) {
  std::string file = DriverFile("QD5293gamma.dat");
  ASSERT_EQ(file.size(), 42u * 256u);
  // The cast is needed where char is signed, since 255 would otherwise read as -1. A larger value
  // means less toner.
  auto at = [&](int table, int grey) { return static_cast<BYTE>(file[table * 256 + grey]); };
  for (int t = 0; t < 42; ++t) {
    SCOPED_TRACE(t);
    for (int g = 1; g < 256; ++g) ASSERT_GE(at(t, g), at(t, g - 1)) << g;
    EXPECT_EQ(at(t, 255), 255) << "white stays free of toner";
  }
  // Tables 0 to 20 are the normal density steps, and 21 to 41 are the same steps with toner save,
  // so table s is compared with table 21 + s.
  for (int s = 0; s < 21; ++s) {
    EXPECT_EQ(at(s, 0), 0) << "black prints solid";
    EXPECT_GT(at(21 + s, 0), 0) << "toner save never prints solid";
    for (int g = 0; g < 255; ++g) {
      ASSERT_GE(at(21 + s, g), at(s, g)) << "toner save is lighter";
      if (s > 0) {
        ASSERT_LE(at(s, g), at(s - 1, g)) << "a higher density step is darker";
      }
    }
  }
  // The comparisons above allow equality and would pass if all steps were alike; these two demand
  // a real difference at mid-grey.
  EXPECT_LT(at(20, 128), at(10, 128));
  EXPECT_LT(at(10, 128), at(0, 128));
}

TEST(DeviceDataGenerators, WriteTheSameFilesAgain) {
  qdtest::TempDir dir;
  const std::string generated = std::string(QD_GENERATED_DIR) + "/builtin_colour_tables.cpp";
  const std::pair<const char*, std::string> generators[] = {
      {"colour_lut_generator", qdtest::DriverDirectory() + "/QD5293lut.dat"},
      {"gamma_table_generator", qdtest::DriverDirectory() + "/QD5293gamma.dat"},
      {"builtin_colour_table_generator", generated},
  };
  // Each generator takes the output path as its only argument, and the result must match byte for
  // byte, so any variation between runs fails.
  for (const auto& [name, shipped] : generators) {
    std::string out = dir.File(name);
    std::string command = std::string(QD_GENERATOR_DIR) + "/" + name + " " + out;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(qdtest::ReadFileBytes(out), qdtest::ReadFileBytes(shipped)) << name;
  }
}

}  // namespace
