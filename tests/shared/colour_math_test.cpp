// The colour-correction math against its formulas, with a look-up record whose grid encodes
// the looked-up L*, a* and b* directly (LinearProbeLut).
#include "shared/colour_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "colour_test_support.h"

namespace {

struct Lab {
  double L, a, b;
};

// CIELAB of linear red, green and blue under the D50 white, written out from the formulas.
Lab ReferenceLab(double r, double g, double b) {
  // The coefficients add up to 0.9643, 1.0 and 0.8251, and the outer factors are the reciprocals
  // of the first and last sum. Equal red, green and blue therefore give X = Y = Z and a* = b* = 0,
  // on which the neutral-grey checks rest.
  double X = (0.4361 * r + 0.3851 * g + 0.1431 * b) * 1.0370216737529814;
  double Y = 0.2225 * r + 0.7169 * g + 0.0606 * b;
  double Z = (0.0139 * r + 0.0971 * g + 0.7141 * b) * 1.21197430614471;
  // The two branches meet near t = 0.008856, where both give about 0.2069. At t = 0 the linear one
  // gives 16/116, so black gets L* 0.
  auto f = [](double t) {
    return t > 0.008856 ? std::pow(t, 1.0 / 3.0) : 7.787 * t + 16.0 / 116.0;
  };
  return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

// The defaults leave lightness, contrast and chroma unchanged and set limits that no L* reaches,
// so a test sees only what it alters. Case lists fill the first six members by position, so their
// order must stay.
struct Adjustment {
  BYTE stepRed = 10, stepGreen = 10, stepBlue = 10;
  double lightness = 1.0, contrast = 1.0, chroma = 1.0;
  double upper = 1e9, lower = -1e9;
};

// Red has its own table, so equal bytes give equal linear values only when the red row is two
// above the others: 44/(8+12) = 44/(10+10) = 2.2. The steps index the tables directly here, so
// keep them within 0 to 20.
Lab InputLab(BYTE red, BYTE green, BYTE blue, const Adjustment& adj) {
  const ColourPowTables& t = GetColourPowTables();
  return ReferenceLab(t.powtab2CR[adj.stepRed][red], t.powtab2[adj.stepGreen][green],
                      t.powtab2[adj.stepBlue][blue]);
}

struct Rgb {
  int r, g, b;
};

Rgb Correct(BYTE red, BYTE green, BYTE blue, const Adjustment& adj, const ColourLut& lut) {
  BYTE out[3];
  BYTE* result =
      CalColCorVal(out, red, green, blue, adj.stepRed, adj.stepGreen, adj.stepBlue, adj.lightness,
                   adj.contrast, adj.chroma, adj.upper, adj.lower, lut.L, lut.a, lut.b, lut.grid);
  EXPECT_EQ(result, out);
  return {out[0], out[1], out[2]};
}

// What the probe record gives for a looked-up colour, before truncation.
void ExpectProbe(const Rgb& got, double L, double a, double b) {
  // The expectation is held to 0..255 because the result comes back as bytes. The tolerance of 1
  // covers truncation: L* 53.98 gives 134.95, hence the byte 134.
  auto byte = [](double v) { return v < 0 ? 0.0 : v > 255 ? 255.0 : v; };
  EXPECT_NEAR(got.r, byte(2.5 * L), 1.0) << "L* " << L;
  EXPECT_NEAR(got.g, byte(a + 120), 1.0) << "a* " << a;
  EXPECT_NEAR(got.b, byte(b + 120), 1.0) << "b* " << b;
}

DriverDevmode WithSteps(SHORT lightness, SHORT contrast, SHORT saturation) {
  DriverDevmode s{};
  s.dmPrivate.CustomColor1.Lightness = lightness;
  s.dmPrivate.CustomColor1.Contrast = contrast;
  s.dmPrivate.CustomColor1.Satruration = saturation;
  return s;
}

// The expected lightness is 1 - step/10 below 0 and 1 - step/20 above it; chroma is 1.1 + step/10
// below and 1.1 + 0.07 * step above. Contrast is 0.9 - step/10 throughout, so step 10 gives -0.1.
TEST(ColourAdjustment, FactorsFollowTheSteps) {
  struct Case {
    SHORT step;
    double lightness, contrast, chroma;
  } cases[] = {
      {-10, 2.0, 1.9, 0.1}, {-5, 1.5, 1.4, 0.6}, {-1, 1.1, 1.0, 1.0},
      {0, 1.0, 0.9, 1.1},   {4, 0.8, 0.5, 1.38}, {10, 0.5, -0.1, 1.8},
  };
  for (const Case& c : cases) {
    DriverDevmode s = WithSteps(c.step, c.step, c.step);
    EXPECT_NEAR(_init_lightness(&s), c.lightness, 1e-12) << c.step;
    EXPECT_NEAR(_init_contrast(&s), c.contrast, 1e-12) << c.step;
    EXPECT_NEAR(_init_chroma(&s), c.chroma, 1e-12) << c.step;
  }
  DriverDevmode other = WithSteps(0, 0, 0);
  other.dmPrivate.CustomColor2.Lightness = 10;
  other.dmPrivate.CustomColor3.Lightness = 10;
  EXPECT_EQ(_init_lightness(&other), 1.0) << "only CustomColor1 counts";
}

TEST(ColourAdjustment, CurveStepsAreHeldToTheTables) {
  EXPECT_EQ(ColourCurveStep(-10), 0);
  EXPECT_EQ(ColourCurveStep(0), 10);
  EXPECT_EQ(ColourCurveStep(10), 20);
  // A far-off step must be limited before it is stored in a byte, where -300 + 10 = -290 would
  // wrap to 222.
  EXPECT_EQ(ColourCurveStep(-300), 0);
  EXPECT_EQ(ColourCurveStep(300), 20);
}

TEST(ColourAdjustment, BaseColourComesFromTheCustomRecordInUse) {
  DriverDevmode s{};
  s.dmPrivate.CustomColor1.BaseColor = 3;
  s.dmPrivate.CustomColor3.BaseColor = 4;
  EXPECT_EQ(ColourLutMode(&s), 3);
  s.dmPrivate.CustomColorMode = 255;
  EXPECT_EQ(ColourLutMode(&s), 4);
}

TEST(ColourPowTables, FollowTheirRuleRoundedToSixDecimals) {
  const ColourPowTables& t = GetColourPowTables();
  for (int s = 0; s < COLOR_STEP_COUNT; ++s) {
    for (int v = 0; v <= 256; ++v) {
      // The exponent falls as the step rises, from 4.4 at step 0 to 44/30 at step 20 for green and
      // blue. Both sides are rounded to six decimals, so they are compared exactly.
      double green = std::round(std::pow(v / 255.0, 44.0 / (10 + s)) * 1e6) / 1e6;
      double red = std::round(std::pow(v / 255.0, 44.0 / (8 + s)) * 1e6) / 1e6;
      ASSERT_EQ(t.powtab2[s][v], green) << s << " " << v;
      ASSERT_EQ(t.powtab2CR[s][v], red) << s << " " << v;
    }
  }
  EXPECT_EQ(t.powtab2[10][128], 0.219520) << "gamma 2.2 at step 0";
  EXPECT_EQ(t.powtab2CR[10][128], 0.185483) << "gamma 44/18 for red at step 0";
  EXPECT_EQ(t.powtab2[10][255], 1.0);
  EXPECT_GT(t.powtab2[10][256], 1.0);
  EXPECT_LT(t.powtab2[0][128], t.powtab2[20][128]) << "a lower step darkens";
}

TEST(CalColCorVal, MidGreyKeepsItsLightnessAndStaysNeutral) {
  auto lut = qdtest::LinearProbeLut();
  Adjustment adj;
  adj.stepRed = 12;  // red curve of gamma 2.2 like green and blue: equal linear values
  Lab lab = InputLab(128, 128, 128, adj);
  EXPECT_NEAR(lab.a, 0.0, 1e-9);
  EXPECT_NEAR(lab.b, 0.0, 1e-9);
  EXPECT_NEAR(lab.L, 53.98, 0.01);
  ExpectProbe(Correct(128, 128, 128, adj, *lut), lab.L, 0, 0);
}

TEST(CalColCorVal, AdjustmentsActAsTheirFormulasSay) {
  auto lut = qdtest::LinearProbeLut();
  struct Case {
    const char* what;
    BYTE r, g, b;
    Adjustment adj;
  } cases[] = {
      {"all steps 0", 128, 128, 128, {10, 10, 10, 1.0, 0.9, 1.1}},
      {"lightness -10", 100, 150, 200, {10, 10, 10, 2.0, 1.0, 1.0}},
      {"lightness +10", 100, 150, 200, {10, 10, 10, 0.5, 1.0, 1.0}},
      {"contrast +5", 60, 90, 30, {10, 10, 10, 1.0, 0.4, 1.0}},
      {"contrast -10", 200, 180, 40, {10, 10, 10, 1.0, 1.9, 1.0}},
      {"saturation -10", 20, 200, 90, {10, 10, 10, 1.0, 1.0, 0.1}},
      {"red and blue curves", 90, 90, 90, {0, 10, 20, 1.0, 1.0, 1.0}},
      {"dark colour below the linear part", 3, 1, 2, {10, 10, 10, 1.0, 1.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lab lab = InputLab(c.r, c.g, c.b, c.adj);
    // The lightness exponent comes first and the contrast blend works on its result. An exponent
    // of 2 takes L* 50 to 25, one of 0.5 takes it to about 70.7.
    double L1 = 100 * std::pow(lab.L / 100, c.adj.lightness);
    double t = L1 / 100;
    // Contrast weighs the straight line against the S-curve 3t^2 - 2t^3. Weight 0.4 at t = 0.25
    // gives 0.1 + 0.6 * 0.15625 = 0.19375, so dark tones get darker; a weight above 1 bends the
    // other way.
    double L2 = 100 * (c.adj.contrast * t + (1 - c.adj.contrast) * (3 * t * t - 2 * t * t * t));
    ExpectProbe(Correct(c.r, c.g, c.b, c.adj, *lut), L2, c.adj.chroma * lab.a,
                c.adj.chroma * lab.b);
  }
}

TEST(CalColCorVal, LightnessBeyondTheLimitsGoesToWhiteOrBlack) {
  auto lut = qdtest::LinearProbeLut();
  Adjustment adj;
  adj.stepRed = 12;
  // Grey 200 has an L* of about 81, above this limit, so white is looked up and red reads 2.5 *
  // 100 = 250.
  adj.upper = 50;
  EXPECT_EQ(Correct(200, 200, 200, adj, *lut).r, 250) << "L* 100";
  adj.upper = 1e9;
  adj.lower = 60;
  EXPECT_EQ(Correct(128, 128, 128, adj, *lut).r, 0) << "L* 0";
  EXPECT_NEAR(Correct(200, 200, 200, adj, *lut).r, 2.5 * InputLab(200, 200, 200, adj).L, 1);
}

TEST(CalColCorVal, ChromaBeyond120MovesOntoTheLimitKeepingTheHue) {
  auto lut = qdtest::LinearProbeLut();
  Adjustment adj;
  adj.chroma = 1.8;

  Lab red = InputLab(255, 0, 0, adj);
  // This makes sure that the case reaches the limit at all. Here a* is about 80.8 * 1.8 = 145, and
  // b* of about 126 shrinks by the same 120/145 to about 104.
  ASSERT_GT(adj.chroma * red.a, 120);
  Rgb r = Correct(255, 0, 0, adj, *lut);
  EXPECT_NEAR(r.g, 240, 1) << "a* held at +120";
  EXPECT_NEAR(r.b - 120, 120 * red.b / red.a, 1) << "b* scaled by the same ratio";

  Lab blue = InputLab(0, 0, 255, adj);
  ASSERT_LT(adj.chroma * blue.b, -120);
  Rgb b = Correct(0, 0, 255, adj, *lut);
  EXPECT_NEAR(b.b, 0, 1) << "b* held at -120";
  EXPECT_NEAR(b.g - 120, -120 * blue.a / blue.b, 1) << "a* scaled by the same ratio";

  Lab green = InputLab(0, 255, 0, adj);
  ASSERT_LT(adj.chroma * green.a, -120);
  double a1 = -120, b1 = -120 * (adj.chroma * green.b) / (adj.chroma * green.a);
  // Limiting a* first can leave b* too large, so a second pass follows: about -143 and 146 become
  // -120 and 122.6, then -117.5 and 120. a1 must be computed before b1 is overwritten.
  if (b1 > 120) a1 = 120 * a1 / b1, b1 = 120;
  Rgb g = Correct(0, 255, 0, adj, *lut);
  EXPECT_NEAR(g.g, a1 + 120, 1);
  EXPECT_NEAR(g.b, b1 + 120, 1);
  EXPECT_NEAR(std::atan2(g.b - 120.0, g.g - 120.0), std::atan2(green.b, green.a), 0.02)
      << "the hue angle is kept";
}

TEST(CalColCorVal, StepsBeyondTheCurvesUseTheLastRow) {
  auto lut = qdtest::LinearProbeLut();
  BYTE held[3], last[3];
  CalColCorVal(held, 90, 140, 190, 255, 200, 21, 1, 1, 1, 100, 0, lut->L, lut->a, lut->b,
               lut->grid);
  CalColCorVal(last, 90, 140, 190, 20, 20, 20, 1, 1, 1, 100, 0, lut->L, lut->a, lut->b, lut->grid);
  EXPECT_EQ(std::vector<BYTE>(held, held + 3), std::vector<BYTE>(last, last + 3));
}

TEST(CalColCorVal, CellsWiderThanALongInterpolate) {
  // Axes are checked only for ascending order, so one cell may span almost all of a LONG's
  // range: its width must not overflow. Black (L* 0) lies halfway across cell 0 here.
  auto lut = qdtest::UniformLut(0, 0, 0);
  lut->L[0] = INT32_MIN;
  // Cell 0 ends at INT32_MAX - 15 and the later breakpoints rise by one up to INT32_MAX, so the
  // axis stays ascending. L* 0 then takes the mean of 0 and 200, which is 100.
  for (int n = 1; n < COLOR_GRID_POINTS; ++n) lut->L[n] = INT32_MAX - (COLOR_GRID_POINTS - 1 - n);
  // L is the outermost index, so skipping 17 * 17 nodes of three bytes leaves the first L plane at
  // 0.
  for (size_t i = 3 * COLOR_GRID_POINTS * COLOR_GRID_POINTS; i < COLOR_TABLE_SIZE; ++i) {
    lut->grid[i] = 200;  // every node above L index 0
  }
  ASSERT_TRUE(LutAxisAscending(lut->L));
  Rgb black = Correct(0, 0, 0, Adjustment{}, *lut);
  EXPECT_NEAR(black.r, 100, 1);
  EXPECT_NEAR(black.g, 100, 1);
  EXPECT_NEAR(black.b, 100, 1);
}

TEST(ColourTable, GridIndex15Is240And16Is255) {
  auto lut = qdtest::LinearProbeLut();
  DriverDevmode settings = qdtest::NeutralColourSettings();
  std::vector<BYTE> table(COLOR_TABLE_SIZE);
  BuildColourTable(table.data(), &settings, 100, 0, *lut);
  auto entry = [&](int i, int j, int k) {
    // One step of red moves the entry by 867 bytes, green by 51 and blue by 3, so (1, 2, 3) lies
    // at 3 * 326 = 978.
    const BYTE* e = &table[3 * ((i * 17 + j) * 17 + k)];
    return std::vector<BYTE>(e, e + 3);
  };
  auto direct = [&](BYTE r, BYTE g, BYTE b) {
    BYTE out[3];
    // Red step 12 matches the neutral settings, whose Red of 2 is moved up by 10. The limits 100
    // and 0 are those given to BuildColourTable.
    CalColCorVal(out, r, g, b, 12, 10, 10, 1, 1, 1, 100, 0, lut->L, lut->a, lut->b, lut->grid);
    return std::vector<BYTE>(out, out + 3);
  };
  EXPECT_EQ(entry(15, 15, 15), direct(240, 240, 240));
  EXPECT_EQ(entry(16, 16, 16), direct(255, 255, 255));
  EXPECT_NE(entry(15, 15, 15), entry(16, 16, 16));
  EXPECT_EQ(entry(16, 0, 0), direct(255, 0, 0)) << "red is the outer index";
  EXPECT_EQ(entry(0, 0, 16), direct(0, 0, 255)) << "blue is the inner index";
  EXPECT_EQ(entry(1, 2, 3), direct(16, 32, 48));
  EXPECT_EQ(entry(16, 16, 16)[0], 250) << "white looks up L* 100";
}

TEST(LutAxis, OnlyStrictlyAscendingAxesAreAccepted) {
  auto axis = [](std::initializer_list<std::pair<int, LONG>> changes) {
    std::vector<LONG> a(qdtest::kProbeAbAxis, qdtest::kProbeAbAxis + COLOR_GRID_POINTS);
    // A change replaces one breakpoint in a copy of the probe axis. Index 8 holds 0, so 0 at index
    // 9 makes two equals; 80 at index 16 falls below the 90 before it.
    for (auto [i, v] : changes) a[i] = v;
    return a;
  };
  EXPECT_TRUE(LutAxisAscending(axis({}).data()));
  EXPECT_FALSE(LutAxisAscending(axis({{9, 0}}).data())) << "two equal breakpoints";
  EXPECT_FALSE(LutAxisAscending(axis({{16, 80}}).data())) << "descending at the end";
  EXPECT_FALSE(LutAxisAscending(axis({{0, -5}}).data())) << "descending at the start";
  std::vector<LONG> zero(COLOR_GRID_POINTS, 0);
  EXPECT_FALSE(LutAxisAscending(zero.data())) << "an empty record";
}

}  // namespace
