// The canvas the sample pictures of the colour preview are drawn on: 24-bit RGB pixels, top
// row first, with the few shapes the pictures need (rectangles, discs, wedges, thick lines,
// text in a 5 × 7 pixel font) and deterministic value noise for natural textures.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct Rgb8 {
  uint8_t r, g, b;
  bool operator==(const Rgb8&) const = default;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb8 background);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb8 At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Rgb8 colour);  // outside the canvas: nothing
  // Mixes colour over the pixel with weight 0..1.
  void Blend(int x, int y, Rgb8 colour, double weight);

  void FillRect(int left, int top, int right, int bottom, Rgb8 colour);  // right, bottom excluded
  void FrameRect(int left, int top, int right, int bottom, Rgb8 colour);
  void FillDisc(double cx, double cy, double radius, Rgb8 colour);
  // The part of the disc between the two angles (degrees, counter-clockwise from +x, screen y
  // pointing down).
  void FillWedge(double cx, double cy, double radius, double from, double to, Rgb8 colour);
  void Line(int x0, int y0, int x1, int y1, int thickness, Rgb8 colour);
  // Text in the 5 × 7 font, each font pixel scale × scale; x, y the top left of the first
  // glyph. Characters the font lacks are left blank.
  void Text(int x, int y, std::string_view text, int scale, Rgb8 colour);

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  int width_;
  int height_;
  std::vector<Rgb8> pixels_;
};

// Advance of one character of the font at scale 1.
inline constexpr int FONT_ADVANCE = 6;
inline constexpr int FONT_HEIGHT = 7;

// Value noise in 0..1 over the plane, smooth between whole coordinates, the same on every run;
// Fractal sums octaves of halving weight and doubling frequency.
double ValueNoise(double x, double y, uint32_t seed);
double FractalNoise(double x, double y, uint32_t seed, int octaves);

Rgb8 Mix(Rgb8 a, Rgb8 b, double t);  // a at 0, b at 1
