// Printing the built-in test page (or any page drawn with the drawing API) on a printer of the
// build's driver directory whose spool-side module is RB3817um, in a temporary platform home:
// the spool record stream as the graphics driver writes it, or the printer stream that the
// whole driver set makes of it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/drawing_api.h"
#include "shared/devmode.h"
#include "temp_home.h"

namespace testpage {

// A print mode and the settings that choose it.
struct ModeCase {
  SHORT mode;
  SHORT color;       // dmColor: 2 colour, 1 monochrome
  SHORT resolution;  // Resolution: -1, -2 300 dpi (finer screen, plain), -4 600 dpi
  LONG specialText;  // SpecialText: 0 keeps the black-text plane in the colour modes
};

inline void PrintTo(const ModeCase& m, std::ostream* os) {
  *os << "print mode " << m.mode << " (dmColor " << m.color << ", Resolution " << m.resolution
      << ", SpecialText " << m.specialText << ")";
}

// Every print mode the driver chooses: 0-5, 8, 12 and 26.
const std::vector<ModeCase>& AllModes();
std::string ModeName(const testing::TestParamInfo<ModeCase>& info);

bool HasBlackTextPlane(SHORT mode);
bool IsGreyMode(SHORT mode);
bool IsMonoMode(SHORT mode);

// Draws page `index` of a document.
using PageDrawing = std::function<bool(platform::PrintDocument&, int index, std::string* error)>;

struct Printed {
  bool ok = false;
  std::string error;
  std::vector<BYTE> bytes;  // the job's data
  SIZEL page{};             // the page in pixels, as the drawing API saw it
  LONG dpi = 0;
};

class DriverSetPrinter {
 public:
  DriverSetPrinter();
  ~DriverSetPrinter();
  DriverSetPrinter(const DriverSetPrinter&) = delete;
  DriverSetPrinter& operator=(const DriverSetPrinter&) = delete;

  // The printer's default job settings with the print mode's fields set.
  DriverDevmode Settings(const ModeCase& mode) const;
  // Prints `pages` pages; rawSpool keeps the graphics driver's spool record stream.
  Printed Print(const DriverDevmode& settings, bool rawSpool, int pages, const PageDrawing& draw);
  // The built-in test page.
  Printed PrintTestPage(const DriverDevmode& settings, bool rawSpool);

 private:
  qdtest::TempHome home_;
  HANDLE handle_ = nullptr;
};

}  // namespace testpage
