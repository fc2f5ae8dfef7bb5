// The colour look-up file beside the printer's data file: the input is the file, read record
// by record through LoadColourLut; a record it accepts is interpolated in with colours and
// job adjustments from neutral to beyond their ranges, as the colour table is built from it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_printer.h"
#include "fuzz_support.h"
#include "shared/colour_math.h"
#include "shared/devmode.h"

namespace {

std::string gLutFile;

struct Adjustment {
  SHORT lightness, saturation, contrast, red, green, blue;
  double upper, lower;
};

constexpr Adjustment kAdjustments[] = {
    {0, 0, 0, 0, 0, 0, 100.0, 0.0},
    {-10, 10, -10, -10, 10, 0, 95.0, 5.0},
    {10, -10, 10, 10, -10, 10, 100.0, 0.0},
    {-32768, 32767, -32768, 32767, -32768, 32767, 50.0, 60.0},
};

constexpr BYTE kLevels[] = {0, 1, 127, 128, 254, 255};

void Interpolate(const ColourLut& lut) {
  for (const Adjustment& a : kAdjustments) {
    DriverDevmode settings{};
    CustomColorData& c = settings.dmPrivate.CustomColor1;
    c.Lightness = a.lightness;
    c.Satruration = a.saturation;
    c.Contrast = a.contrast;
    const double lightness = _init_lightness(&settings);
    const double contrast = _init_contrast(&settings);
    const double chroma = _init_chroma(&settings);
    for (BYTE r : kLevels) {
      for (BYTE g : kLevels) {
        for (BYTE b : kLevels) {
          BYTE result[3];
          CalColCorVal(result, r, g, b, ColourCurveStep(a.red), ColourCurveStep(a.green),
                       ColourCurveStep(a.blue), lightness, contrast, chroma, a.upper, a.lower,
                       lut.L, lut.a, lut.b, lut.grid);
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  gLutFile = qdfuzz::TempPrinter().File("QD5293lut.dat");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qdfuzz::FuzzPrinter& printer = qdfuzz::TempPrinter();
  qdfuzz::WriteFile(gLutFile, data, size);
  for (BYTE mode : LUT_FILE_ORDER) {
    ColourLut lut;
    const BOOL loaded = LoadColourLut(printer.handle, mode, printer.model, &lut);
    const LONG offset = LutRecordOffset(mode);
    QD_FUZZ_CHECK(!loaded || static_cast<size_t>(offset) + LUT_RECORD_SIZE <= size);
    if (loaded) {
      QD_FUZZ_CHECK(LutAxisAscending(lut.L) && LutAxisAscending(lut.a) && LutAxisAscending(lut.b));
      Interpolate(lut);
    }
  }
  return 0;
}
