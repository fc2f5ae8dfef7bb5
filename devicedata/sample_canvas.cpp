/*
 * Paints shapes into a row-by-row pixel array and computes repeatable noise for textures.
 * FrameRect, Line and Text reduce their shapes to FillRect, which clips to the canvas, and
 * FillDisc is a full-turn FillWedge. A later shape simply overwrites an earlier one; only Blend
 * takes the old pixel into account. The noise has no stored state: Hash feeds Lattice, ValueNoise
 * interpolates between lattice values, and FractalNoise sums several layers of it.
 */
#include "sample_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pixel_font.h"

namespace {

uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Unsigned arithmetic wraps by definition, so negative coordinates and overflowing products give
// the same hash on every platform.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// The divisor is the largest 32-bit value, so both 0.0 and 1.0 can occur.
double Lattice(int32_t x, int32_t y, uint32_t seed) { return Hash(x, y, seed) / 4294967295.0; }

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells join without a crease.
double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace

Canvas::Canvas(int width, int height, Rgb8 background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, background) {}

void Canvas::Set(int x, int y, Rgb8 colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[Index(x, y)] = colour;
}

void Canvas::Blend(int x, int y, Rgb8 colour, double weight) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Rgb8& p = pixels_[Index(x, y)];
  p = Mix(p, colour, std::clamp(weight, 0.0, 1.0));
}

// Clipping the loop bounds keeps Index in range; an empty or reversed rectangle draws nothing.
void Canvas::FillRect(int left, int top, int right, int bottom, Rgb8 colour) {
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x) pixels_[Index(x, y)] = colour;
  }
}

void Canvas::FrameRect(int left, int top, int right, int bottom, Rgb8 colour) {
  FillRect(left, top, right, top + 1, colour);
  FillRect(left, bottom - 1, right, bottom, colour);
  FillRect(left, top, left + 1, bottom, colour);
  FillRect(right - 1, top, right, bottom, colour);
}

void Canvas::FillDisc(double cx, double cy, double radius, Rgb8 colour) {
  FillWedge(cx, cy, radius, 0.0, 360.0, colour);
}

// Tests pixel centres, with y flipped so that angles grow counter-clockwise. The start angle is
// included and the end excluded, so adjacent wedges share no pixel. Angles are compared within
// 0..360: a wedge from 350 to 10 would paint nothing and needs two calls.
void Canvas::FillWedge(double cx, double cy, double radius, double from, double to, Rgb8 colour) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = cy - (y + 0.5);
      if (dx * dx + dy * dy > radius * radius) continue;
      double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
      if (angle < 0) angle += 360.0;
      if (angle >= from && angle < to) pixels_[Index(x, y)] = colour;
    }
  }
}

void Canvas::Line(int x0, int y0, int x1, int y1, int thickness, Rgb8 colour) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // An even thickness puts the extra pixel right and below: 2 covers y and y + 1, while 3 covers y
  // - 1 to y + 1.
  const int before = (thickness - 1) / 2;
  for (int s = 0; s <= steps; ++s) {
    const double t = steps == 0 ? 0.0 : static_cast<double>(s) / steps;
    const int x = static_cast<int>(std::lround(x0 + t * (x1 - x0)));
    const int y = static_cast<int>(std::lround(y0 + t * (y1 - y0)));
    FillRect(x - before, y - before, x - before + thickness, y - before + thickness, colour);
  }
}

void Canvas::Text(int x, int y, std::string_view text, int scale, Rgb8 colour) {
  for (char c : text) {
    if (const char* glyph = GlyphOf(c)) {
      for (int row = 0; row < FONT_HEIGHT; ++row) {
        for (int column = 0; column < 5; ++column) {
          if (glyph[row * 5 + column] != '#') continue;
          FillRect(x + column * scale, y + row * scale, x + (column + 1) * scale,
                   y + (row + 1) * scale, colour);
        }
      }
    }
    // Advances for a missing glyph too, which leaves its blank.
    x += FONT_ADVANCE * scale;
  }
}

double ValueNoise(double x, double y, uint32_t seed) {
  // Floor, unlike a plain cast, keeps the fraction in 0..1 for negative coordinates.
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy);
  const double top =
      Lattice(ix, iy, seed) + tx * (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed));
  const double bottom =
      Lattice(ix, iy + 1, seed) + tx * (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed));
  return top + ty * (bottom - top);
}

double FractalNoise(double x, double y, uint32_t seed, int octaves) {
  double sum = 0.0, weight = 0.5, total = 0.0, frequency = 1.0;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * ValueNoise(x * frequency, y * frequency, seed + static_cast<uint32_t>(o));
    total += weight;
    weight *= 0.5;
    frequency *= 2.0;
  }
  // Dividing by the summed weights (0.9375 for four octaves) keeps the result in 0..1. At least
  // one octave is needed, or this is 0 / 0.
  return sum / total;
}

Rgb8 Mix(Rgb8 a, Rgb8 b, double t) {
  return {Channel(a.r + t * (b.r - a.r)), Channel(a.g + t * (b.g - a.g)),
          Channel(a.b + t * (b.b - a.b))};
}
