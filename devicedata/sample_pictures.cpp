/*
 * Each public function creates its own canvas, paints it from back to front and returns it. The
 * order of the drawing calls therefore matters: backgrounds and fills come first, and outlines,
 * axes and details go over them. Textures and flower positions come from noise with fixed seeds,
 * so changing a seed or a noise scale changes the picture. Coordinates are literal pixel positions
 * chosen for the canvas sizes in the header and do not scale with them.
 */
#include "sample_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr Rgb8 kWhite{255, 255, 255};
constexpr Rgb8 kBlack{0, 0, 0};

// HSL to RGB: hue in degrees, saturation and lightness 0..1.
Rgb8 FromHsl(double hue, double saturation, double lightness) {
  // c is the spread between the strongest and weakest channel, x the middle channel and m the lift
  // that sets the lightness. Hue 30 at full saturation and lightness 0.5 gives c = 1, h = 0.5, x =
  // 0.5, m = 0, hence (255, 128, 0). The hue must not be negative, since anything below 60 degrees
  // takes the first branch.
  const double c = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
  const double h = std::fmod(hue, 360.0) / 60.0;
  const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
  double r = 0, g = 0, b = 0;
  if (h < 1) {
    r = c, g = x;
  } else if (h < 2) {
    r = x, g = c;
  } else if (h < 3) {
    g = c, b = x;
  } else if (h < 4) {
    g = x, b = c;
  } else if (h < 5) {
    r = x, b = c;
  } else {
    r = c, b = x;
  }
  const double m = lightness - c / 2.0;
  auto channel = [&](double v) {
    return static_cast<uint8_t>(std::clamp(std::lround(255.0 * (v + m)), 0L, 255L));
  };
  return {channel(r), channel(g), channel(b)};
}

// Height of a ridge at column x: base plus a fractal profile.
double Ridge(int x, double base, double amplitude, double scale, uint32_t seed) {
  // Rows count downward, so subtracting raises the ridge: the result lies between base - amplitude
  // and base. The noise is read along one fixed line, y = 0.5, and scale is the width in columns
  // of its coarsest cell.
  return base - amplitude * FractalNoise(x / scale, 0.5, seed, 4);
}

}  // namespace

Canvas PhotographSample() {
  constexpr int kHorizon = 72;
  Canvas c(SAMPLE_WIDTH, SAMPLE_HEIGHT, kWhite);
  const Rgb8 skyTop{58, 112, 190}, skyLow{188, 212, 236};
  const Rgb8 sun{255, 244, 214};
  for (int y = 0; y < kHorizon; ++y) {
    for (int x = 0; x < SAMPLE_WIDTH; ++x) {
      Rgb8 p = Mix(skyTop, skyLow, static_cast<double>(y) / kHorizon);
      // The sun's glow, then soft clouds.
      const double d = std::hypot(x - 116.0, y - 20.0);
      // Full sun within 7 pixels of its centre, then a glow that starts at 0.55 and reaches zero
      // at 33 pixels; at distance 20 the weight is 0.5 * 0.55 = 0.275.
      p = Mix(p, sun, std::clamp(1.0 - (d - 7.0) / 26.0, 0.0, 1.0) * (d < 7.0 ? 1.0 : 0.55));
      const double cloud = FractalNoise(x / 28.0, y / 11.0, 11, 5);
      // Noise up to 0.55 leaves clear sky. A value of 0.7 gives 0.15 * 3.2 = 0.48 white, cut to
      // 0.192 from row 50 down, where clouds fade toward the horizon.
      p = Mix(p, kWhite, std::clamp((cloud - 0.55) * 3.2, 0.0, 0.85) * (y < 50 ? 1.0 : 0.4));
      c.Set(x, y, p);
    }
  }
  for (int x = 0; x < SAMPLE_WIDTH; ++x) {
    const double far = Ridge(x, 62.0, 34.0, 38.0, 3);
    const double near = Ridge(x, 76.0, 20.0, 24.0, 7);
    for (int y = 0; y < SAMPLE_HEIGHT; ++y) {
      // The far ridge starts at row 62 or higher and is filled six rows past the horizon. The near
      // ridge starts by row 76, so no white background shows between sky and meadow.
      if (y >= far && y < kHorizon + 6) {
        const double shade = FractalNoise(x / 6.0, y / 6.0, 5, 3);
        const Rgb8 rock = Mix(Rgb8{96, 108, 140}, Rgb8{150, 160, 184}, shade);
        // Snow on the high parts of the far ridge.
        c.Set(x, y, y < 40 + 8 * shade ? Mix(rock, kWhite, 0.75) : rock);
      }
      if (y >= near) {
        // The meadow darkens over the 48 rows below the ridge, to at most 60 percent of the dark
        // green.
        const double t = std::clamp((y - near) / 48.0, 0.0, 1.0);
        const double grass = FractalNoise(x / 5.0, y / 3.0, 9, 4);
        Rgb8 g = Mix(Rgb8{74, 122, 52}, Rgb8{118, 168, 66}, grass);
        c.Set(x, y, Mix(g, Rgb8{52, 96, 34}, t * 0.6));
      }
    }
  }
  // A path through the meadow.
  for (int y = 84; y < SAMPLE_HEIGHT; ++y) {
    const double centre = 40.0 + (y - 84) * 0.9 + 3.0 * std::sin(y / 6.0);
    // The path widens downward, from 1.5 pixels either side at row 84 to 7.8 at row 119, as if
    // coming nearer.
    const double half = 1.5 + (y - 84) * 0.18;
    for (int x = static_cast<int>(centre - half); x <= static_cast<int>(centre + half); ++x) {
      c.Set(x, y, Mix(Rgb8{176, 150, 110}, Rgb8{140, 116, 84}, FractalNoise(x / 3.0, y, 13, 2)));
    }
  }
  // A house: wall, roof, door and windows.
  c.FillRect(88, 78, 116, 96, Rgb8{232, 222, 198});
  for (int row = 0; row < 12; ++row) {
    c.FillRect(86 + row, 66 + row, 118 - row, 67 + row, Rgb8{176, 42, 34});
  }
  c.FillRect(99, 86, 105, 96, Rgb8{110, 70, 40});
  c.FillRect(91, 82, 97, 88, Rgb8{120, 170, 210});
  c.FillRect(107, 82, 113, 88, Rgb8{120, 170, 210});
  // Flowers, placed by the noise so that the same ones grow every time.
  const Rgb8 petals[] = {{214, 38, 52}, {248, 212, 40}, {236, 236, 240}, {150, 70, 170}};
  // The loop limits leave room for the second petal pixel to the right and the darker one below.
  for (int y = 90; y < SAMPLE_HEIGHT - 1; y += 3) {
    for (int x = 1; x < SAMPLE_WIDTH - 1; x += 4) {
      const double n = ValueNoise(x * 0.73, y * 0.61, 17);
      if (n < 0.82) continue;
      // The digits of the noise value choose the colour: 0.8535 gives 853, and 853 % 4 = 1 picks
      // yellow.
      const Rgb8 petal = petals[static_cast<int>(n * 1000) % 4];
      c.Set(x, y, petal);
      c.Set(x + 1, y, petal);
      c.Set(x, y + 1, Mix(petal, kBlack, 0.2));
    }
  }
  return c;
}

Canvas BusinessGraphSample() {
  Canvas c(SAMPLE_WIDTH, SAMPLE_HEIGHT, kWhite);
  const Rgb8 grid{206, 206, 206};
  const Rgb8 series[3] = {{218, 48, 46}, {44, 92, 200}, {60, 168, 78}};
  const int values[4][3] = {{30, 45, 22}, {42, 38, 35}, {55, 50, 41}, {48, 64, 58}};
  constexpr int kLeft = 12, kBottom = 104, kTop = 20, kRight = 86;
  c.Text(4, 4, "Sales 2024", 1, Rgb8{30, 30, 90});
  for (int v = 0; v <= 70; v += 10) {
    // The 84 rows of the plot stand for 70 units, 1.2 rows each, so 10 lies at 104 - 12 = 92.
    // Multiplying before the integer division matters: 84 / 70 alone would be 1.
    const int y = kBottom - v * (kBottom - kTop) / 70;
    c.Line(kLeft, y, kRight, y, 1, grid);
  }
  for (int q = 0; q < 4; ++q) {
    for (int s = 0; s < 3; ++s) {
      // Three bars of 5 pixels in a step of 18 leave 3 pixels between quarters.
      const int x = kLeft + 3 + q * 18 + s * 5;
      const int top = kBottom - values[q][s] * (kBottom - kTop) / 70;
      c.FillRect(x, top, x + 5, kBottom, series[s]);
      c.FrameRect(x, top, x + 5, kBottom, Mix(series[s], kBlack, 0.35));
    }
    c.Text(kLeft + 5 + q * 18, kBottom + 4, std::string_view(&"1234"[q], 1), 1, kBlack);
  }
  // The axes come after the grid and bars, so the black base line covers the grey line for 0.
  c.Line(kLeft, kTop - 4, kLeft, kBottom, 1, kBlack);
  c.Line(kLeft, kBottom, kRight, kBottom, 1, kBlack);
  // The pie: four shares with a legend beneath.
  const Rgb8 shares[4] = {{242, 142, 28}, {128, 60, 160}, {40, 176, 196}, {240, 214, 36}};
  // Each share runs from one entry to the next, the first being 140 of 360 degrees; the last entry
  // must be 360 to close the pie.
  const double angles[5] = {0, 140, 230, 300, 360};
  for (int s = 0; s < 4; ++s) c.FillWedge(118, 50, 26, angles[s], angles[s + 1], shares[s]);
  for (int s = 0; s < 4; ++s) {
    const int x = 94 + (s % 2) * 28, y = 84 + (s / 2) * 12;
    c.FillRect(x, y, x + 7, y + 7, shares[s]);
    c.FrameRect(x, y, x + 7, y + 7, kBlack);
    c.Text(x + 9, y, std::string_view(&"ABCD"[s], 1), 1, kBlack);
  }
  return c;
}

Canvas TextAndLinesSample() {
  Canvas c(SAMPLE_WIDTH, SAMPLE_HEIGHT, kWhite);
  c.Text(4, 4, "Colour", 2, Rgb8{28, 64, 170});
  c.Line(4, 21, 145, 21, 2, Rgb8{200, 30, 40});
  const char* lines[] = {"The quick brown fox", "jumps over the lazy", "dog. QD5293 printer",
                         "0123456789 (100%)"};
  for (int i = 0; i < 4; ++i) c.Text(4, 27 + 10 * i, lines[i], 1, kBlack);
  // Rules of 1, 2 and 3 pixels, and a dashed one.
  c.Line(4, 70, 145, 70, 1, kBlack);
  c.Line(4, 74, 145, 74, 2, Rgb8{30, 140, 60});
  c.Line(4, 79, 145, 79, 3, Rgb8{40, 80, 200});
  // Line includes its end point, so each dash is 5 pixels long with a gap of 3.
  for (int x = 4; x < 145; x += 8) c.Line(x, 84, x + 4, 84, 1, Rgb8{230, 120, 20});
  // A table of two columns with a grey head.
  c.FillRect(4, 89, 146, 99, Rgb8{90, 90, 96});
  c.Text(7, 91, "Item", 1, kWhite);
  c.Text(80, 91, "Value", 1, kWhite);
  for (int row = 0; row < 2; ++row) {
    const int y = 99 + row * 10;
    if (row % 2 == 1) c.FillRect(4, y, 146, y + 10, Rgb8{232, 236, 244});
    c.Text(7, y + 2, row == 0 ? "Cyan" : "Magenta", 1, kBlack);
    c.Text(80, y + 2, row == 0 ? "42" : "58", 1, kBlack);
  }
  // Drawn after the head and row fills, which start at the same left edge and would otherwise
  // cover the frame.
  c.FrameRect(4, 89, 146, 119, kBlack);
  c.Line(76, 89, 76, 118, 1, kBlack);
  return c;
}

Canvas ColourChartSample() {
  Canvas c(SAMPLE_WIDTH, SAMPLE_HEIGHT, Rgb8{64, 64, 64});
  const Rgb8 patches[4][6] = {
      {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}},
      {{240, 140, 30},
       {120, 60, 170},
       {110, 170, 230},
       {160, 200, 50},
       {240, 150, 190},
       {130, 80, 40}},
      {{116, 82, 68},
       {196, 150, 130},
       {94, 122, 156},
       {90, 108, 66},
       {130, 128, 176},
       {100, 190, 170}},
      {{245, 245, 245},
       {200, 200, 200},
       {160, 160, 160},
       {122, 122, 122},
       {84, 84, 84},
       {50, 50, 50}},
  };
  constexpr int kCell = 25, kGap = 2;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 6; ++column) {
      // Each patch is 23 pixels square in a 25-pixel cell. The last column runs from 127 to 150,
      // exactly the canvas width.
      const int x = column * kCell + kGap, y = 10 + row * kCell + kGap;
      c.FillRect(x, y, x + kCell - kGap, y + kCell - kGap, patches[row][column]);
    }
  }
  return c;
}

Canvas ColourBalanceChart() {
  Canvas c(BALANCE_WIDTH, BALANCE_HEIGHT, kWhite);
  const double cx = BALANCE_WIDTH / 2.0, cy = 33.0, radius = 30.0;
  for (int y = 0; y < 66; ++y) {
    for (int x = 0; x < BALANCE_WIDTH; ++x) {
      const double dx = x + 0.5 - cx, dy = cy - (y + 0.5);
      const double r = std::hypot(dx, dy);
      if (r > radius) continue;
      double hue = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
      // FromHsl needs a hue that is not negative, while atan2 gives -180..180.
      if (hue < 0) hue += 360.0;
      c.Set(x, y, FromHsl(hue, r / radius, 0.5));
    }
  }
  for (int step = 0; step < 8; ++step) {
    // Multiplying first makes the steps 0, 36, 72, 109 and so on up to exactly 255; 255 / 7 * step
    // would end at 252.
    const auto level = static_cast<uint8_t>(step * 255 / 7);
    const int x = 1 + step * 8;
    c.FillRect(x, 70, x + 8, 92, Rgb8{level, level, level});
  }
  // The frame lies one pixel outside the strip, which fills columns 1 to 64 and rows 70 to 91, so
  // no grey step is covered.
  c.FrameRect(0, 69, 66, 93, kBlack);
  return c;
}
