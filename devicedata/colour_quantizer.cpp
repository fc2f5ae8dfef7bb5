/*
 * Reduces a picture to an indexed one in two passes. The first counts the distinct colours and
 * splits them into boxes whose means become the palette. The second walks the pixels in reading
 * order, picks the nearest palette entry for each and passes the remaining error on to pixels not
 * yet visited. The palette must be complete before the second pass starts, as each error depends
 * on the entry chosen.
 */
#include "colour_quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr size_t kColours = 256;

using Colour = std::array<int, 3>;

struct Box {
  // colours and counts run in parallel: counts[i] is the number of pixels with colours[i].
  std::vector<Colour> colours;  // distinct colours of the picture, with their pixel counts
  std::vector<int> counts;
  int widest = 0;  // channel of the largest range
  int range = 0;
};

void Measure(Box& box) {
  // Starting at -1 lets a box of a single colour, whose ranges are all 0, still select channel 0.
  // On a tie the earlier channel is kept.
  box.range = -1;
  for (int c = 0; c < 3; ++c) {
    int lo = 255, hi = 0;
    for (const Colour& colour : box.colours) {
      lo = std::min(lo, colour[c]);
      hi = std::max(hi, colour[c]);
    }
    if (hi - lo > box.range) {
      box.range = hi - lo;
      box.widest = c;
    }
  }
}

// Splits at the pixel median along the widest channel; both halves keep at least one colour.
std::pair<Box, Box> Split(const Box& box) {
  // Sorts positions instead of the colours themselves, so each colour stays paired with its count.
  // Ties on the widest channel fall back to the whole colour, which makes the result independent
  // of the sort algorithm.
  std::vector<size_t> order(box.colours.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return box.colours[a][box.widest] != box.colours[b][box.widest]
               ? box.colours[a][box.widest] < box.colours[b][box.widest]
               : box.colours[a] < box.colours[b];
  });
  long total = 0;
  for (int n : box.counts) total += n;
  long seen = 0;
  size_t cut = 1;
  // Stopping one short of the end leaves the last colour for the upper half. With counts 1, 1, 8
  // the running sum only reaches 2 of 10, so cut ends at 2 and the halves get two colours and one.
  // With 8, 1, 1 the first colour already passes the median and cut is 1.
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    seen += box.counts[order[i]];
    cut = i + 1;
    if (2 * seen >= total) break;
  }
  Box low, high;
  for (size_t i = 0; i < order.size(); ++i) {
    Box& half = i < cut ? low : high;
    half.colours.push_back(box.colours[order[i]]);
    half.counts.push_back(box.counts[order[i]]);
  }
  Measure(low);
  Measure(high);
  return {std::move(low), std::move(high)};
}

// Weights each colour by its pixel count, so a common colour pulls the palette entry towards
// itself. A box of one colour returns exactly that colour.
Rgb8 Mean(const Box& box) {
  double sum[3] = {0, 0, 0};
  double total = 0;
  for (size_t i = 0; i < box.colours.size(); ++i) {
    for (int c = 0; c < 3; ++c) sum[c] += static_cast<double>(box.colours[i][c]) * box.counts[i];
    total += box.counts[i];
  }
  auto channel = [&](int c) { return static_cast<uint8_t>(std::lround(sum[c] / total)); };
  return {channel(0), channel(1), channel(2)};
}

std::vector<Rgb8> MedianCut(const Canvas& picture) {
  std::vector<std::pair<Colour, int>> histogram;
  {
    std::vector<Colour> all;
    all.reserve(static_cast<size_t>(picture.width()) * picture.height());
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const Rgb8 p = picture.At(x, y);
        all.push_back({p.r, p.g, p.b});
      }
    }
    // Sorting brings equal colours together, so comparing with the last histogram entry is enough
    // to count them.
    std::sort(all.begin(), all.end());
    for (const Colour& c : all) {
      if (histogram.empty() || histogram.back().first != c) histogram.push_back({c, 0});
      ++histogram.back().second;
    }
  }
  std::vector<Box> boxes(1);
  for (const auto& [colour, count] : histogram) {
    boxes[0].colours.push_back(colour);
    boxes[0].counts.push_back(count);
  }
  Measure(boxes[0]);
  while (boxes.size() < kColours) {
    // The value boxes.size() stands for "no box found yet". Boxes of one colour are passed over
    // because Split needs at least two.
    size_t best = boxes.size();
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].colours.size() < 2) continue;
      if (best == boxes.size() || boxes[i].range > boxes[best].range) best = i;
    }
    if (best == boxes.size()) break;  // every box holds one colour
    auto [low, high] = Split(boxes[best]);
    // The lower half takes the place of the split box and the upper half is appended, so each
    // round adds exactly one box.
    boxes[best] = std::move(low);
    boxes.push_back(std::move(high));
  }
  std::vector<Rgb8> palette;
  for (const Box& box : boxes) palette.push_back(Mean(box));
  return palette;
}

// Compares squared distances, which order the same way as the distances. On a tie the lower index
// wins. The index fits a byte because MedianCut stops at 256 boxes.
uint8_t Nearest(const std::vector<Rgb8>& palette, const double* colour) {
  size_t best = 0;
  double bestDistance = std::numeric_limits<double>::max();
  for (size_t i = 0; i < palette.size(); ++i) {
    const double dr = colour[0] - palette[i].r, dg = colour[1] - palette[i].g,
                 db = colour[2] - palette[i].b;
    const double d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

IndexedPicture QuantizeTo256(const Canvas& picture) {
  IndexedPicture out;
  out.width = picture.width();
  out.height = picture.height();
  out.palette = MedianCut(picture);
  out.indices.resize(static_cast<size_t>(out.width) * out.height);
  // Holds three doubles per pixel: the original colour plus the error received so far. Fractions
  // are kept so that small errors can add up.
  std::vector<double> work(3 * out.indices.size());
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const Rgb8 p = picture.At(x, y);
      double* w = &work[3 * (static_cast<size_t>(y) * out.width + x)];
      w[0] = p.r;
      w[1] = p.g;
      w[2] = p.b;
    }
  }
  auto spread = [&](int x, int y, const double* error, double weight) {
    // Error that would leave the picture at the left, right or bottom is dropped. No test for a
    // negative y is needed, since the calls pass y or y + 1.
    if (x < 0 || x >= out.width || y >= out.height) return;
    double* w = &work[3 * (static_cast<size_t>(y) * out.width + x)];
    for (int c = 0; c < 3; ++c) w[c] += error[c] * weight;
  };
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      double* w = &work[3 * (static_cast<size_t>(y) * out.width + x)];
      // Holds the colour to the valid range before the choice, so that error cannot pile up
      // without limit where the palette has no close colour.
      for (int c = 0; c < 3; ++c) w[c] = std::clamp(w[c], 0.0, 255.0);
      const uint8_t index = Nearest(out.palette, w);
      out.indices[static_cast<size_t>(y) * out.width + x] = index;
      const Rgb8 chosen = out.palette[index];
      const double error[3] = {w[0] - chosen.r, w[1] - chosen.g, w[2] - chosen.b};
      // The weights add up to 1. An error of 16 gives 7 to the right, then 3, 5 and 1 to the row
      // below.
      spread(x + 1, y, error, 7.0 / 16);
      spread(x - 1, y + 1, error, 3.0 / 16);
      spread(x, y + 1, error, 5.0 / 16);
      spread(x + 1, y + 1, error, 1.0 / 16);
    }
  }
  return out;
}
