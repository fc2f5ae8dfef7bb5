// Sines and cosines by whole degrees from the first-quadrant table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "shared/watermark_angles.h"

namespace {

double ScaledSine(double degrees) { return 10000.0 * std::sin(degrees * M_PI / 180.0); }

TEST(WatermarkAngles, TableHoldsTheSinesCutTowardZero) {
  for (int n = 0; n <= 90; ++n) {
    const double exact = ScaledSine(n);
    // The small margin absorbs floating-point error where the product should be whole, as at 30
    // degrees, where it may land just off 5000.
    EXPECT_LE(sin_table[n], exact + 1e-6) << n;
    EXPECT_GT(sin_table[n], exact - 1.0) << n;
  }
  // The exact value is about 174.52, so rounding to nearest would give 175.
  EXPECT_EQ(sin_table[1], 174);
  EXPECT_EQ(sin_table[30], 5000);
  EXPECT_EQ(sin_table[90], 10000);
}

TEST(WatermarkAngles, KnownValues) {
  struct Case {
    LONG degrees;
    LONG sine;
    LONG cosine;
  };
  // Covers the quadrant edges, several turns and negative angles: 765 is two turns plus 45, and
  // -361 is the same direction as 359.
  const Case cases[] = {
      {0, 0, 10000},     {30, 5000, 8660},    {90, 10000, 0},     {150, 5000, -8660},
      {180, 0, -10000},  {210, -5000, -8660}, {270, -10000, 0},   {359, -174, 9998},
      {360, 0, 10000},   {765, 7071, 7071},   {-30, -5000, 8660}, {-90, -10000, 0},
      {-180, 0, -10000}, {-270, 10000, 0},    {-361, -174, 9998}, {-3600, 0, 10000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SinAngle(c.degrees), c.sine) << c.degrees;
    EXPECT_EQ(CosAngle(c.degrees), c.cosine) << c.degrees;
  }
}

TEST(WatermarkAngles, EveryAngleIsWithinOneOfTheTrueValue) {
  // Three turns each way. The tolerance is a whole unit because the table entries are cut, not
  // rounded.
  for (LONG a = -1080; a <= 1080; ++a) {
    EXPECT_NEAR(SinAngle(a), ScaledSine(a), 1.0) << a;
    EXPECT_NEAR(CosAngle(a), ScaledSine(a + 90), 1.0) << a;
  }
}

TEST(WatermarkAngles, ExtremeAnglesStayInTheTable) {
  EXPECT_EQ(SinAngle(INT32_MAX), SinAngle(INT32_MAX % 360));
  EXPECT_EQ(CosAngle(INT32_MAX), CosAngle(INT32_MAX % 360));
  // The remainder of a negative number is negative in C++: INT32_MIN % 360 is -128, and adding 360
  // gives the equivalent angle 232.
  EXPECT_EQ(SinAngle(INT32_MIN), SinAngle(INT32_MIN % 360 + 360));
  EXPECT_EQ(CosAngle(INT32_MIN), CosAngle(INT32_MIN % 360 + 360));
}

}  // namespace
