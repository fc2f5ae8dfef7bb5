// The colour preview's model: the screen tables' telling nodes, the lattice's telling values
// under neutral settings, the lightness, contrast and chroma steps, and the integer
// interpolation of pixels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "colour_preview/preview_lattice.h"
#include "devicedata/preview_base_tables.h"

namespace {

using Rgb = std::array<int, 3>;

int GridIndex(const double* grid, double value) {
  for (int i = 0; i < PREVIEW_GRID_POINTS; ++i) {
    if (grid[i] == value) return i;
  }
  ADD_FAILURE() << value << " is not a grid value";
  return 0;
}

Rgb NodeOf(const BYTE* table, double L, double a, double b) {
  const BYTE* n =
      table + 3 * (289 * GridIndex(L_tbl, L) + 17 * GridIndex(a_tbl, a) + GridIndex(b_tbl, b));
  return {n[0], n[1], n[2]};
}

Rgb LatticeNode(const std::vector<BYTE>& lattice, int i, int j, int k) {
  const BYTE* n = &lattice[3 * (289 * i + 17 * j + k)];
  return {n[0], n[1], n[2]};
}

std::vector<BYTE> Lattice(const PreviewAdjustments& p) {
  std::vector<BYTE> lattice(PREVIEW_LATTICE_SIZE);
  MakeLut(&p, lattice.data());
  return lattice;
}

TEST(PreviewTables, TheNormalTableHoldsItsTellingNodesExactly) {
  struct Node {
    double L, a, b;
    Rgb rgb;
  };
  const Node nodes[] = {
      {0, 0, 0, {1, 0, 0}},         {52, 0, 0, {132, 122, 134}}, {100, 0, 0, {255, 255, 255}},
      {52, 60, 0, {235, 40, 165}},  {52, 0, 60, {165, 121, 0}},  {52, -60, 0, {39, 216, 112}},
      {52, 0, -60, {83, 142, 255}},
  };
  for (const Node& n : nodes) {
    EXPECT_EQ(NodeOf(LutNormal, n.L, n.a, n.b), n.rgb) << n.L << " " << n.a << " " << n.b;
  }
}

TEST(PreviewTables, TheFourTablesShareTheNeutralAxisAndDifferInSaturatedColours) {
  const BYTE* others[] = {LutStd, LutPhoto, LutGraph};
  for (const BYTE* table : others) {
    for (double L : L_tbl) EXPECT_EQ(NodeOf(table, L, 0, 0), NodeOf(LutNormal, L, 0, 0)) << L;
    EXPECT_NE(NodeOf(table, 52, 60, 0), NodeOf(LutNormal, 52, 60, 0));
  }
  // Graphics is the most vivid: its saturated red lies further from the grey of its row.
  auto spread = [](const Rgb& c) {
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
  };
  EXPECT_GT(spread(NodeOf(LutGraph, 52, 40, 0)), spread(NodeOf(LutStd, 52, 40, 0)));
}

TEST(PreviewLattice, NeutralSettingsOnTheNormalTableGiveItsBlackAtNodeZero) {
  const std::vector<BYTE> lattice = Lattice({1, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(LatticeNode(lattice, 0, 0, 0), (Rgb{1, 0, 0}));
  // Any other base colour than 2..4 takes the Normal table too.
  EXPECT_EQ(Lattice({9, 0, 0, 0, 0, 0, 0}), lattice);
  EXPECT_NE(Lattice({4, 0, 0, 0, 0, 0, 0}), lattice);
}

TEST(PreviewLattice, AllZeroAdjustmentsStillChangeTheMidTones) {
  // Contrast 0 is the factor 0.9 and saturation 0 the factor 1.1; the settings that leave
  // colours alone are contrast -1 and saturation -1, with red +2 for gamma 2.2 on red too.
  EXPECT_EQ(CONTRAST_CNV_TBL[AdjustmentIndex(0)], 0.9);
  EXPECT_EQ(FULLNESS_CNV_TBL[AdjustmentIndex(0)], 1.1);
  const std::vector<BYTE> zero = Lattice({1, 0, 0, 0, 0, 0, 0});
  const std::vector<BYTE> identity = Lattice({1, 2, 0, 0, 0, -1, -1});
  EXPECT_NE(LatticeNode(zero, 8, 8, 8), LatticeNode(identity, 8, 8, 8));
  // With red +2 a grey input stays on the neutral axis: it is the table's grey of its
  // lightness. With red 0 (gamma 44/18 on red) the same grey is tinted.
  for (int i : {4, 8, 12}) {
    const double v = std::pow(16.0 * i / 255.0, 2.2);
    const double L = 116.0 * std::cbrt(v) - 16.0;
    BYTE grey[3];
    Lab_RGB(L, 0, 0, grey, LutNormal);
    const Rgb neutral = LatticeNode(identity, i, i, i);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(neutral[c], grey[c], 1) << i;
    const Rgb tinted = LatticeNode(Lattice({1, 0, 0, 0, 0, -1, -1}), i, i, i);
    EXPECT_LT(tinted[0], neutral[0]) << "a darker red input curve: " << i;
  }
}

TEST(PreviewLattice, LightnessAndContrastMoveLightnessByTheirFactors) {
  struct Case {
    SHORT lightness;
    SHORT contrast;
    double in;
    double out;
  };
  const Case cases[] = {
      {-10, -1, 50, 25},                  // exponent 2.0 darkens
      {10, -1, 25, 50},                   // exponent 0.5
      {0, -1, 37, 37},                    // exponent 1 and contrast factor 1 leave L alone
      {0, 9, 50, 50},                     // contrast factor 0
      {0, 9, 25, 15.625}, {0, 10, 2, 0},  // factor -0.1 would go below 0
  };
  for (const Case& c : cases) {
    PreviewCoefficients k;
    const BYTE* table = nullptr;
    const PreviewAdjustments p{1, 0, 0, 0, c.lightness, c.contrast, 0};
    MakeLutData(&p, &k, &table);
    EXPECT_DOUBLE_EQ(AdjustLightness(c.in, &k), c.out) << c.lightness << " " << c.contrast;
  }
  EXPECT_DOUBLE_EQ(Con_f(50, 0.0), 50.0);
  EXPECT_DOUBLE_EQ(Con_f(100, 1.9), 100.0) << "held to 0..100";
}

TEST(PreviewLattice, AdjustmentsOutsideTheirRangeAreHeldToTheTableEnds) {
  for (SHORT v : {-40, -11, -10}) EXPECT_EQ(AdjustmentIndex(v), 0) << v;
  for (SHORT v : {10, 11, 300}) EXPECT_EQ(AdjustmentIndex(v), 20) << v;
  EXPECT_EQ(BRIGHT_CNV_TBL[AdjustmentIndex(10)], 0.5);
  EXPECT_EQ(FULLNESS_CNV_TBL[AdjustmentIndex(-10)], 0.1);
}

TEST(PreviewLattice, ChromaBeyondTheTablesKeepsItsHue) {
  struct Case {
    double a, b, a2, b2;
  };
  const Case cases[] = {
      {180, 60, 120, 40},
      {-150, 300, -60, 120},  // a first, then b
      {60, -240, 30, -120},
      {100, 50, 100, 50},  // inside: unchanged
  };
  for (const Case& c : cases) {
    double a = c.a, b = c.b;
    LimitChroma(&a, &b);
    EXPECT_DOUBLE_EQ(a, c.a2) << c.a << " " << c.b;
    EXPECT_DOUBLE_EQ(b, c.b2) << c.a << " " << c.b;
  }
}

TEST(PreviewLattice, TheCurvesFollowTheirGammaRule) {
  const PreviewCurves& curves = GetPreviewCurves();
  EXPECT_DOUBLE_EQ(curves.powtab2[10][128], std::pow(128 / 255.0, 2.2));
  EXPECT_DOUBLE_EQ(curves.powtab2CR[10][128], std::pow(128 / 255.0, 44.0 / 18));
  EXPECT_GT(curves.powtab2[0][256], 1.0) << "the last node stands for 256";
}

TEST(PreviewLattice, PixelsAreInterpolatedWithIntegerWeights) {
  // A lattice of ramps, red 15 i, green 15 j, blue 240 - 15 k: every pixel lands on the ramp
  // at its own value, truncated.
  std::vector<BYTE> lattice(PREVIEW_LATTICE_SIZE);
  for (int i = 0; i < 17; ++i) {
    for (int j = 0; j < 17; ++j) {
      for (int k = 0; k < 17; ++k) {
        BYTE* n = &lattice[3 * (289 * i + 17 * j + k)];
        n[0] = static_cast<BYTE>(15 * i);
        n[1] = static_cast<BYTE>(15 * j);
        n[2] = static_cast<BYTE>(240 - 15 * k);
      }
    }
  }
  for (int v : {0, 1, 15, 16, 17, 128, 200, 254, 255}) {
    BYTE out[3];
    MakeNewRGB(static_cast<BYTE>(v), static_cast<BYTE>(255 - v), static_cast<BYTE>(v), out,
               lattice.data());
    EXPECT_EQ(out[0], 15 * v / 16) << v;
    EXPECT_EQ(out[1], 15 * (255 - v) / 16) << v;
    EXPECT_EQ(out[2], (240 * 16 - 15 * v) / 16) << v;
  }
  // On a node the node itself comes out.
  const std::vector<BYTE> real = Lattice({3, 1, -2, 4, 3, 2, -5});
  BYTE out[3];
  MakeNewRGB(160, 48, 224, out, real.data());
  EXPECT_EQ((Rgb{out[0], out[1], out[2]}), LatticeNode(real, 10, 3, 14));
}

}  // namespace
