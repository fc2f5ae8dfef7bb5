// Fixtures for the colour-correction tests: look-up records, files made of them, and a
// printer whose driver directory holds an EPD file naming the look-up file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shared/colour_math.h"
#include "shared/epd.h"
#include "temp_home.h"

namespace qdtest {

// Uneven breakpoints, as in a real record, so that cell search is tested properly.
extern const LONG kProbeLAxis[COLOR_GRID_POINTS];
extern const LONG kProbeAbAxis[COLOR_GRID_POINTS];

// A record whose grid is a linear function of the node: red 2.5 L*, green a* + 120, blue
// b* + 120. Trilinear interpolation reproduces such a function exactly, also beyond the
// axes, so a corrected colour shows the L*, a* and b* that the correction looked up.
std::unique_ptr<ColourLut> LinearProbeLut();
// A record with the probe axes whose grid holds one colour.
std::unique_ptr<ColourLut> UniformLut(BYTE red, BYTE green, BYTE blue);

// A record as stored in the look-up file.
std::string SerializeLut(const ColourLut& lut);

// A printer in a temporary home whose driver directory holds an EPD file naming
// "lut.dat" as ColorLutModule, and (when lutFile is given) that file.
class LutPrinter {
 public:
  explicit LutPrinter(const std::string* lutFile, bool nameTheLut = true);
  ~LutPrinter();
  LutPrinter(const LutPrinter&) = delete;
  LutPrinter& operator=(const LutPrinter&) = delete;

  HANDLE handle() const { return handle_; }
  const EpdInfo* epd() const { return epd_; }
  std::string LutPath() const { return driver_.File("lut.dat"); }

 private:
  TempHome home_;
  TempDir driver_;
  HANDLE handle_ = nullptr;
  EpdInfo* epd_ = nullptr;
};

// Job settings under which the correction changes nothing but the look-up: all input curves
// of gamma 2.2 (red step +2), contrast weight 1, chroma factor 1, lightness exponent 1.
DriverDevmode NeutralColourSettings(BYTE baseColour = 1);

}  // namespace qdtest
