// Building the colour table once per job: 4,913 corrected colours through a look-up record.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "printer_colour_model.h"
#include "shared/colour_math.h"

namespace {

// Fields not set here stay zero through the value initialisation.
DriverDevmode AdjustedSettings() {
  DriverDevmode s{};
  CustomColorData& c = s.dmPrivate.CustomColor1;
  c.BaseColor = 1;
  c.Lightness = -3;
  c.Contrast = 2;
  c.Satruration = 4;
  c.Red = 1;
  return s;
}

// The look-up record is built once outside the timed loop, so the result shows only the cost of
// the table. The table is overwritten in place on each iteration.
void BM_BuildColourTable(benchmark::State& state) {
  auto lut = std::make_unique<ColourLut>();
  BuildLutRecord(1, lut.get());
  DriverDevmode settings = AdjustedSettings();
  std::vector<BYTE> table(COLOR_TABLE_SIZE);
  for (auto _ : state) {
    BuildColourTable(table.data(), &settings, 100.0, 0.0, *lut);
    benchmark::DoNotOptimize(table.data());
  }
  // One item is one lattice colour, 17 x 17 x 17 = 4913 per iteration.
  state.SetItemsProcessed(state.iterations() * 17 * 17 * 17);
}
BENCHMARK(BM_BuildColourTable)->Unit(benchmark::kMicrosecond);

}  // namespace
