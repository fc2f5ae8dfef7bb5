/*
 * Turns a colour into a level from 0 to 256 and a level into black or white pixels. The threshold
 * matrix is built at compile time, while each ToneAdjustment fills its gamma and grey tables once
 * in its constructor, so that looking up a grey costs one array read. A pixel is white where its
 * threshold lies below the level; the row walker and the single-pixel test read the same matrix
 * and so agree on every pixel.
 */
#include "halftone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

using Matrix = std::array<std::array<BYTE, kScreenSize>, kScreenSize>;

// The Bayer matrix of order 16: each doubling places the four copies of the smaller one
// at 4m, 4m + 2, 4m + 3 and 4m + 1.
constexpr Matrix MakeScreen() {
  Matrix m{};
  m[0][0] = 0;
  for (int size = 1; size < kScreenSize; size *= 2) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // The old value is read before its own cell is overwritten. The first doubling turns 0
        // into the rows 0 2 / 3 1; the last one ends at 255, which still fits a BYTE.
        const int v = 4 * m[y][x];
        m[y][x] = static_cast<BYTE>(v);
        m[y][x + size] = static_cast<BYTE>(v + 2);
        m[y + size][x] = static_cast<BYTE>(v + 3);
        m[y + size][x + size] = static_cast<BYTE>(v + 1);
      }
    }
  }
  return m;
}

constexpr Matrix kScreen = MakeScreen();

// A value outside the range is replaced, not clamped: a contrast of 150 counts as 0, not 100.
int InRange(int value, int low, int high, int neutral) {
  return value >= low && value <= high ? value : neutral;
}

}  // namespace

ToneAdjustment::ToneAdjustment(const COLORADJUSTMENT* pca) {
  const bool usable = pca != nullptr && pca->caSize == sizeof(COLORADJUSTMENT);
  const int gammas[3] = {usable ? InRange(pca->caRedGamma, 2500, 65000, 10000) : 10000,
                         usable ? InRange(pca->caGreenGamma, 2500, 65000, 10000) : 10000,
                         usable ? InRange(pca->caBlueGamma, 2500, 65000, 10000) : 10000};
  for (int c = 0; c < 3; ++c) {
    const double exponent = gammas[c] / 10000.0;
    for (int v = 0; v < 256; ++v) {
      intensity_[c][v] = static_cast<float>(std::pow(v / 255.0, exponent));
    }
  }
  if (usable) {
    black_ = InRange(pca->caReferenceBlack, 0, 4000, 0) / 10000.0;
    white_ = InRange(pca->caReferenceWhite, 6000, 10000, 10000) / 10000.0;
    contrast_ = InRange(pca->caContrast, -100, 100, 0) / 100.0;
    brightness_ = InRange(pca->caBrightness, -100, 100, 0) / 100.0;
    negative_ = (pca->caFlags & CA_NEGATIVE) != 0;
  }
  // This has to come last, since Compute reads the gamma tables and the fields set above.
  for (int v = 0; v < 256; ++v) {
    const BYTE grey = static_cast<BYTE>(v);
    greyLevel_[v] = static_cast<short>(Compute({grey, grey, grey}));
  }
}

int ToneAdjustment::Compute(const Rgb& colour) const {
  double i = (30.0 * intensity_[0][colour.r] + 59.0 * intensity_[1][colour.g] +
              11.0 * intensity_[2][colour.b]) /
             100.0;
  // Black is at most 0.4 and white at least 0.6, so the divisor cannot reach zero.
  i = std::clamp((i - black_) / (white_ - black_), 0.0, 1.0);
  i = std::clamp(0.5 + (i - 0.5) * (1 + contrast_) + brightness_, 0.0, 1.0);
  if (negative_) i = 1 - i;
  return static_cast<int>(std::lround(i * kWhiteLevel));
}

namespace {

// The remainder of a negative number is negative in C++, hence the second step: -1 with origin 0
// gives -1, then 15. The 64-bit difference cannot overflow.
int ScreenIndex(LONG v, LONG origin) {
  return static_cast<int>(((int64_t{v} - origin) % kScreenSize + kScreenSize) % kScreenSize);
}

}  // namespace

ScreenRow::ScreenRow(LONG y, const POINTL& origin)
    : row_(kScreen[ScreenIndex(y, origin.y)].data()) {}

void ScreenRow::Start(LONG x0, const POINTL& origin) { column_ = ScreenIndex(x0, origin.x); }

bool ScreenIsWhite(LONG x, LONG y, const POINTL& origin, int level) {
  const int64_t sx = ((int64_t{x} - origin.x) % kScreenSize + kScreenSize) % kScreenSize;
  const int64_t sy = ((int64_t{y} - origin.y) % kScreenSize + kScreenSize) % kScreenSize;
  return kScreen[static_cast<size_t>(sy)][static_cast<size_t>(sx)] < level;
}

}  // namespace engine
