/*
 * Resamples in two separable passes driven by weight tables that ComputeTaps works out once for
 * each axis before any pixel is read. ResampleImage then goes down the output rows: FilterRow
 * narrows or widens a source row into a ring of 16-bit rows, the vertical weights sum those into
 * 32-bit accumulators, and StoreRow rounds them into the bitmap's format. Both passes share the
 * same fixed-point scale, so the shifts in FilterRow and FinishSample must change together with
 * the bit constants. ConvertToGrey stands apart and works pixel by pixel at the picture's own
 * size.
 */
#include "image_resampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace docinput {

namespace {

// With 14 bits here and 6 kept between the passes, a white sample peaks at 255 × 64 × 16384 =
// 267386880, which fits the int32_t accumulators.
constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;
// Horizontal results keep 6 bits below the sample value (255 × 64 fits 16 bits).
constexpr int kIntermediateBits = 6;

// For each output position along one axis: the first source sample and the weights of the
// samples from there on, which add up to kWeightOne.
struct Taps {
  std::vector<int32_t> first;
  std::vector<int32_t> start;  // index of the position's first weight in `weights`
  std::vector<int32_t> count;
  std::vector<int32_t> weights;
  int32_t maxCount = 0;
};

// The scale comes from the whole placed size and `offset` only shifts the position, so a cropped
// part gets the same weights as it would inside the full picture.
Taps ComputeTaps(int32_t sourceSize, int32_t placedSize, int32_t offset, int32_t outputs) {
  Taps taps;
  taps.first.resize(static_cast<size_t>(outputs));
  taps.start.resize(static_cast<size_t>(outputs));
  taps.count.resize(static_cast<size_t>(outputs));
  const double scale = static_cast<double>(placedSize) / sourceSize;
  std::vector<double> shares;
  for (int32_t o = 0; o < outputs; ++o) {
    const int32_t position = o + offset;
    shares.clear();
    int32_t first = 0;
    if (scale >= 1.0) {
      // Pixel centres are lined up, not left edges. For 4 samples enlarged to 8, position 3 gives
      // (3.5 / 2) - 0.5 = 1.25: three quarters of sample 1 and one quarter of sample 2.
      const double centre = (position + 0.5) / scale - 0.5;
      const double base = std::floor(centre);
      const double t = centre - base;
      const int32_t i0 = std::clamp(static_cast<int32_t>(base), 0, sourceSize - 1);
      const int32_t i1 = std::clamp(static_cast<int32_t>(base) + 1, 0, sourceSize - 1);
      first = i0;
      // At the picture's edges both neighbours clamp to the same sample, which then takes the full
      // weight.
      if (i1 == i0 || t <= 0.0) {
        shares.push_back(1.0);
      } else {
        shares.push_back(1.0 - t);
        shares.push_back(t);
      }
    } else {
      // The output pixel covers the source span [low, high), and each sample counts by its overlap
      // with it. For 5 samples reduced to 2, position 0 covers 0 to 2.5, with shares 1, 1 and 0.5.
      const double low = position / scale;
      const double high = std::min((position + 1) / scale, static_cast<double>(sourceSize));
      first = std::clamp(static_cast<int32_t>(std::floor(low)), 0, sourceSize - 1);
      // The lower bound of first + 1 keeps at least one sample for every position.
      const int32_t end = std::clamp(static_cast<int32_t>(std::ceil(high)), first + 1, sourceSize);
      for (int32_t i = first; i < end; ++i) {
        shares.push_back(
            std::max(0.0, std::min(high, i + 1.0) - std::max(low, static_cast<double>(i))));
      }
    }
    double total = 0;
    for (double s : shares) total += s;
    // A span without overlap would divide by zero below, so the first sample stands in alone.
    if (!(total > 0)) {
      shares.assign(1, 1.0);
      total = 1.0;
    }
    taps.first[static_cast<size_t>(o)] = first;
    taps.start[static_cast<size_t>(o)] = static_cast<int32_t>(taps.weights.size());
    taps.count[static_cast<size_t>(o)] = static_cast<int32_t>(shares.size());
    int32_t sum = 0;
    size_t largest = taps.weights.size();
    for (double s : shares) {
      const int32_t w = static_cast<int32_t>(std::lround(s / total * kWeightOne));
      // The size test holds for the first weight alone, which starts the search for the largest.
      if (taps.weights.size() == largest || w > taps.weights[largest])
        largest = taps.weights.size();
      taps.weights.push_back(w);
      sum += w;
    }
    // Rounding can miss the exact sum, and the largest weight absorbs the difference where it
    // shows least. Shares 1, 1, 0.5 round to 6554, 6554, 3277, one too many, so the first becomes
    // 6553. An exact sum keeps flat areas at their value.
    taps.weights[largest] += kWeightOne - sum;
    taps.maxCount = std::max(taps.maxCount, static_cast<int32_t>(shares.size()));
  }
  return taps;
}

// One source row filtered horizontally into `out` (outputs × channels values, 6 bits
// below the sample value); `step` bytes from one pixel of the row to the next.
void FilterRow(const uint8_t* row, ptrdiff_t step, int channels, const Taps& taps, uint16_t* out) {
  const size_t outputs = taps.first.size();
  if (channels == 1) {
    for (size_t o = 0; o < outputs; ++o) {
      // `step` may be negative or a whole source row long when the view is turned, so samples are
      // reached by stepping, never by indexing.
      const uint8_t* from = row + taps.first[o] * step;
      const int32_t* w = &taps.weights[static_cast<size_t>(taps.start[o])];
      uint32_t sum = 0;
      for (int32_t k = 0; k < taps.count[o]; ++k, from += step) {
        sum += static_cast<uint32_t>(w[k]) * from[0];
      }
      // Drops 8 of the 14 weight bits, rounding to nearest: white gives 255 × 16384 / 256 = 16320.
      out[o] = static_cast<uint16_t>((sum + (1u << (kWeightBits - kIntermediateBits - 1))) >>
                                     (kWeightBits - kIntermediateBits));
    }
    return;
  }
  for (size_t o = 0; o < outputs; ++o) {
    const uint8_t* from = row + taps.first[o] * step;
    const int32_t* w = &taps.weights[static_cast<size_t>(taps.start[o])];
    uint32_t r = 0, g = 0, b = 0;
    for (int32_t k = 0; k < taps.count[o]; ++k, from += step) {
      const uint32_t weight = static_cast<uint32_t>(w[k]);
      r += weight * from[0];
      g += weight * from[1];
      b += weight * from[2];
    }
    constexpr int shift = kWeightBits - kIntermediateBits;
    constexpr uint32_t half = 1u << (shift - 1);
    out[3 * o] = static_cast<uint16_t>((r + half) >> shift);
    out[3 * o + 1] = static_cast<uint16_t>((g + half) >> shift);
    out[3 * o + 2] = static_cast<uint16_t>((b + half) >> shift);
  }
}

// Removes the 20 fraction bits of both passes in one rounding step.
inline uint8_t FinishSample(int32_t accumulated) {
  constexpr int shift = kWeightBits + kIntermediateBits;
  const int32_t v = (accumulated + (1 << (shift - 1))) >> shift;
  return static_cast<uint8_t>(std::min(v, 255));
}

// One output row from the accumulated values, in the bitmap's format.
void StoreRow(const int32_t* values, int channels, int32_t width, PixelFormat format,
              uint8_t* out) {
  if (channels == 1) {
    if (format == PixelFormat::kGray8) {
      for (int32_t x = 0; x < width; ++x) out[x] = FinishSample(values[x]);
    } else {
      for (int32_t x = 0; x < width; ++x, out += 3)
        out[0] = out[1] = out[2] = FinishSample(values[x]);
    }
    return;
  }
  if (format == PixelFormat::kGray8) {
    for (int32_t x = 0; x < width; ++x, values += 3) {
      // Channels are rounded to bytes first and then weighed as in ConvertToGrey; the 50 rounds
      // the division to nearest.
      out[x] = static_cast<uint8_t>((FinishSample(values[0]) * 30 + FinishSample(values[1]) * 59 +
                                     FinishSample(values[2]) * 11 + 50) /
                                    100);
    }
    return;
  }
  // Red and blue trade places between the two colour formats, while green stays in the middle.
  const int red = format == PixelFormat::kRgb24 ? 0 : 2;
  for (int32_t x = 0; x < width; ++x, values += 3, out += 3) {
    out[red] = FinishSample(values[0]);
    out[1] = FinishSample(values[1]);
    out[2 - red] = FinishSample(values[2]);
  }
}

}  // namespace

RasterImage ConvertToGrey(const RasterImage& source) {
  if (source.channels == 1) return source;
  RasterImage grey;
  ShapeImage(&grey, source.width, source.height, 1);
  grey.dpiX = source.dpiX;
  grey.dpiY = source.dpiY;
  grey.orientation = source.orientation;
  const uint8_t* from = source.pixels.data();
  // Both pictures are walked as one run of pixels, so this relies on rows without padding.
  for (uint8_t& out : grey.pixels) {
    out = static_cast<uint8_t>((from[0] * 30 + from[1] * 59 + from[2] * 11 + 50) / 100);
    from += 3;
  }
  return grey;
}

void ResampleImage(const PictureView& source, int32_t placedWidth, int32_t placedHeight,
                   int32_t offsetX, int32_t offsetY, Bitmap* bitmap) {
  const int channels = source.channels;
  const Taps columns = ComputeTaps(source.width, placedWidth, offsetX, bitmap->width);
  const Taps rows = ComputeTaps(source.height, placedHeight, offsetY, bitmap->height);
  const size_t values = static_cast<size_t>(bitmap->width) * static_cast<size_t>(channels);

  // Horizontally filtered source rows, kept in a ring: the rows one output row needs are
  // consecutive, at most rows.maxCount of them, and move down monotonically.
  const int32_t ringSize = rows.maxCount;
  // Consecutive rows no more numerous than the ring fall into different slots, so filling one
  // never overwrites another that the same output row needs.
  std::vector<uint16_t> ring(values * static_cast<size_t>(ringSize));
  std::vector<int32_t> ringRow(static_cast<size_t>(ringSize), -1);
  std::vector<int32_t> accumulated(values);

  for (int32_t y = 0; y < bitmap->height; ++y) {
    const size_t o = static_cast<size_t>(y);
    const int32_t* w = &rows.weights[static_cast<size_t>(rows.start[o])];
    std::fill(accumulated.begin(), accumulated.end(), 0);
    for (int32_t k = 0; k < rows.count[o]; ++k) {
      const int32_t sourceRow = rows.first[o] + k;
      const size_t slot = static_cast<size_t>(sourceRow % ringSize);
      uint16_t* filtered = &ring[slot * values];
      // Neighbouring output rows often share source rows, above all when enlarging; the row number
      // kept for the slot saves filtering them again.
      if (ringRow[slot] != sourceRow) {
        FilterRow(source.origin + sourceRow * source.stepY, source.stepX, channels, columns,
                  filtered);
        ringRow[slot] = sourceRow;
      }
      const int32_t weight = w[k];
      int32_t* acc = accumulated.data();
      for (size_t i = 0; i < values; ++i) acc[i] += weight * filtered[i];
    }
    StoreRow(accumulated.data(), channels, bitmap->width, bitmap->format, bitmap->row(y));
  }
}

}  // namespace docinput
