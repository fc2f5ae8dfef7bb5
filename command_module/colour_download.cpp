#include "colour_download.h"

#include "shared/colour_math.h"

LONG MakeDownloadColCorTbl(HANDLE printer, const DriverDevmode* settings, const EpdInfo* epd,
                           BYTE* table) {
  if (settings == nullptr || table == nullptr) return 0;
  BYTE mode = ColourLutMode(settings);
  if (mode < 1 || mode > 4) return 0;
  ColourLut lut;
  if (!LoadColourLut(printer, mode, epd, &lut)) return 0;
  // The lightness limits of the contrast curve: beyond them a colour goes to white or black.
  // A contrast weight below zero (the strongest contrast step) would turn them round, the
  // upper below the lower, and send every colour to white; the plain range holds then.
  double contrast = _init_contrast(settings);
  double upper = 50.0 * (1.0 + 1.0 / contrast);
  double lower = 50.0 * (1.0 - 1.0 / contrast);
  if (upper < lower) {
    upper = 100.0;
    lower = 0.0;
  }
  BuildColourTable(table, settings, upper, lower, lut);
  return 1;
}
