// One redraw of the colour-adjustment page's preview: the 17 × 17 × 17 lattice of the
// adjustments, then every pixel of the shipped 24-bit photo (or every colour-table entry of
// the 256-colour one) interpolated in it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "colour_preview/preview_lattice.h"
#include "colour_preview/sample_bitmap_check.h"
#include "colour_preview/sample_correction.h"
#include "colour_preview/sample_files.h"
#include "state/ui_info.h"

namespace {

// Used by both the lattice benchmark and the picture sets, so that they measure the same
// adjustments.
ColorSetting Adjusted() {
  ColorSetting s{};
  s.Preview = 1;
  s.BaseColor = 3;
  s.Lightness = 4;
  s.Satruration = -3;
  s.Contrast = 2;
  s.Red = 1;
  s.Green = -2;
  s.Blue = 3;
  return s;
}

// A sample set holding one shipped picture in slot 1, with its work buffer.
class PictureSet {
 public:
  explicit PictureSet(const char* file) {
    std::ifstream in(std::string(QD_BENCH_DRIVER_DIR) + "/" + file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file reads as empty and ends here too, leaving Image null, which is what loaded()
    // tests.
    if (bytes.size() < SAMPLE_COLOR_TABLE_OFFSET) return;
    SampleBitmap& b = set_.Bitmaps[0];
    b.bfSize = static_cast<DWORD>(bytes.size());
    b.Image = AllocateFileImage(b.bfSize);
    std::copy(bytes.begin(), bytes.end(), b.Image);
    BITMAPFILEHEADER header;
    std::copy_n(b.Image, sizeof header, reinterpret_cast<BYTE*>(&header));
    b.bfOffBits = header.bfOffBits;
    // Pixels that begin beyond the table offset leave room for a colour table in between;
    // otherwise 0 stands for no table.
    b.ColorTableOffset =
        header.bfOffBits > SAMPLE_COLOR_TABLE_OFFSET ? SAMPLE_COLOR_TABLE_OFFSET : 0;
    set_.WorkBuffer = AllocateFileImage(b.bfSize);
    std::copy(b.Image, b.Image + b.bfSize, set_.WorkBuffer);
    set_.Color = Adjusted();
  }
  ~PictureSet() { CloseSampleFile(nullptr, &set_); }
  bool loaded() const { return set_.Bitmaps[0].Image != nullptr; }
  SampleSet* set() { return &set_; }
  // Points into the image held by the set: call it only when loaded() is true and do not keep the
  // pointer longer than the set.
  const BITMAPINFOHEADER* info() const {
    return reinterpret_cast<const BITMAPINFOHEADER*>(set_.Bitmaps[0].Image +
                                                     BITMAP_FILE_HEADER_SIZE);
  }

 private:
  SampleSet set_{};
};

void BM_PreviewLattice(benchmark::State& state) {
  const ColorSetting s = Adjusted();
  // Worked out once before the loop, so only MakeLut is timed.
  const PreviewAdjustments adjustments = PreviewAdjustmentsOf(s);
  std::vector<BYTE> lattice(PREVIEW_LATTICE_SIZE);
  for (auto _ : state) {
    MakeLut(&adjustments, lattice.data());
    benchmark::DoNotOptimize(lattice.data());
  }
}
BENCHMARK(BM_PreviewLattice)->Unit(benchmark::kMicrosecond);

void BM_PreviewRedraw24Bit(benchmark::State& state) {
  PictureSet pictures("QD5293photo24.bmp");
  // Returning before the loop is needed, as the code below would go on to use the null image.
  if (!pictures.loaded()) {
    state.SkipWithError("the shipped 24-bit photo is missing");
    return;
  }
  const BITMAPINFOHEADER* info = pictures.info();
  for (auto _ : state) {
    // The 1 is the slot counted from one, the picture in Bitmaps[0].
    ColorCorrect24Bpp(pictures.set(), 1, info);
    benchmark::DoNotOptimize(pictures.set()->WorkBuffer);
  }
  // A negative height marks a bitmap stored top row first, so -480 counts as 480 rows. The counter
  // is a plain number of pixels per redraw, not a rate.
  const LONG height = info->biHeight < 0 ? -info->biHeight : info->biHeight;
  state.counters["pixels"] = static_cast<double>(info->biWidth) * height;
}
BENCHMARK(BM_PreviewRedraw24Bit)->Unit(benchmark::kMicrosecond);

// There is no pixel counter here, since the work goes with the number of table entries and not
// with the picture's size.
void BM_PreviewRedrawPalette(benchmark::State& state) {
  PictureSet pictures("QD5293photo8.bmp");
  if (!pictures.loaded()) {
    state.SkipWithError("the shipped 256-colour photo is missing");
    return;
  }
  for (auto _ : state) {
    ColorCorrectPalette(pictures.set(), 1);
    benchmark::DoNotOptimize(pictures.set()->WorkBuffer);
  }
}
BENCHMARK(BM_PreviewRedrawPalette)->Unit(benchmark::kMicrosecond);

}  // namespace
