/*
 * Builds look-up records in memory, turns them into the bytes of a look-up file, and sets up a
 * printer whose EPD file can name that file. Both record makers start from the same uneven axes
 * and differ only in how they fill the grid. A test can serialize a record, pass the bytes to
 * LutPrinter and then use its handle and parsed EPD data. LutPrinter throws when a setup step
 * fails, so a constructed one holds both.
 */
#include "colour_test_support.h"

#include <stdexcept>

#include "files.h"
#include "platform/printer_store.h"
#include "platform/winspool.h"

namespace qdtest {

// The breakpoints are even numbers, so L * 5 / 2 in the linear grid is a whole number and loses
// nothing: 22 gives 55.
const LONG kProbeLAxis[COLOR_GRID_POINTS] = {0,  10, 16, 22, 28, 34, 40, 46, 52,
                                             58, 64, 70, 76, 82, 88, 94, 100};
const LONG kProbeAbAxis[COLOR_GRID_POINTS] = {-120, -90, -60, -40, -30, -20, -10, -5, 0,
                                              5,    10,  20,  30,  40,  60,  90,  120};

namespace {

std::unique_ptr<ColourLut> WithProbeAxes() {
  auto lut = std::make_unique<ColourLut>();
  for (int n = 0; n < COLOR_GRID_POINTS; ++n) {
    lut->L[n] = kProbeLAxis[n];
    lut->a[n] = kProbeAbAxis[n];
    lut->b[n] = kProbeAbAxis[n];
  }
  return lut;
}

}  // namespace

std::unique_ptr<ColourLut> LinearProbeLut() {
  auto lut = WithProbeAxes();
  BYTE* node = lut->grid;
  for (int l = 0; l < COLOR_GRID_POINTS; ++l) {
    for (int a = 0; a < COLOR_GRID_POINTS; ++a) {
      for (int b = 0; b < COLOR_GRID_POINTS; ++b) {
        *node++ = static_cast<BYTE>(lut->L[l] * 5 / 2);
        *node++ = static_cast<BYTE>(lut->a[a] + 120);
        *node++ = static_cast<BYTE>(lut->b[b] + 120);
      }
    }
  }
  return lut;
}

std::unique_ptr<ColourLut> UniformLut(BYTE red, BYTE green, BYTE blue) {
  auto lut = WithProbeAxes();
  for (DWORD i = 0; i < COLOR_TABLE_SIZE; i += 3) {
    lut->grid[i] = red;
    lut->grid[i + 1] = green;
    lut->grid[i + 2] = blue;
  }
  return lut;
}

std::string SerializeLut(const ColourLut& lut) {
  std::string bytes;
  for (const LONG* axis : {lut.L, lut.a, lut.b}) {
    bytes.append(reinterpret_cast<const char*>(axis), LUT_AXIS_SIZE);
  }
  bytes.append(reinterpret_cast<const char*>(lut.grid), COLOR_TABLE_SIZE);
  return bytes;
}

LutPrinter::LutPrinter(const std::string* lutFile, bool nameTheLut) {
  std::string epd = "Module:\nDeviceName \"Colour Test\"\n";
  if (nameTheLut) epd += "ColorLutModule lut.dat\n";
  epd += "End:\n";
  WriteFileBytes(driver_.File("test.epd"), Crlf(epd));
  if (lutFile != nullptr) WriteFileBytes(LutPath(), *lutFile);
  std::string error;
  if (!platform::SavePrinter({"Colour Test", "QD5293", driver_.path(), "test.epd", "", ""},
                             &error)) {
    throw std::runtime_error("cannot save the test printer: " + error);
  }
  std::u16string name = u"Colour Test";
  if (!OpenPrinterW(name.data(), &handle_, nullptr)) {
    throw std::runtime_error("cannot open the test printer");
  }
  epd_ = CreateEpdInfo(handle_, nullptr, EPD_READ_ALL);
  if (epd_ == nullptr) throw std::runtime_error("cannot read the test EPD file");
}

LutPrinter::~LutPrinter() {
  // The EPD data refers to the printer handle, so it goes first. The temporary directories are
  // members and outlive both.
  DestroyEpdInfo(epd_);
  ClosePrinter(handle_);
}

DriverDevmode NeutralColourSettings(BYTE baseColour) {
  DriverDevmode settings{};
  CustomColorData& c = settings.dmPrivate.CustomColor1;
  c.BaseColor = baseColour;
  // Red +2 moves the red curve to row 12, where 44/(8+12) is 2.2. Contrast -1 gives 0.9 + 0.1 = 1
  // and saturation -1 gives 1.1 - 0.1 = 1; lightness stays 0 for an exponent of 1.
  c.Red = 2;
  c.Contrast = -1;
  c.Satruration = -1;
  return settings;
}

}  // namespace qdtest
