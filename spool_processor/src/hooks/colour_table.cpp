/*
 * Fills a job's colour table according to its ColorMode, by copying a built-in table or computing
 * one from a loaded lookup table. The result is 0 when no table was made, otherwise a code that
 * goes with the table chosen.
 */
#include "hooks/colour_table.h"

#include <cstring>

#include "shared/colour_math.h"
#include "shared/job_settings_values.h"

// CopyBuiltin reads COLOR_TABLE_SIZE bytes, so a shorter built-in table would be read past its
// end.
static_assert(BUILTIN_COLOR_TABLE_SIZE >= COLOR_TABLE_SIZE);

namespace {

LONG CopyBuiltin(BYTE* table, const BYTE* builtin, LONG result) {
  std::memcpy(table, builtin, COLOR_TABLE_SIZE);
  return result;
}

LONG ComputeFromLut(HANDLE printer, const DriverDevmode* settings, const EpdInfo* epd,
                    BYTE* table) {
  BYTE mode = ColourLutMode(settings);
  if (mode < 1 || mode > 4) return 0;
  ColourLut lut;
  // Loading comes before building, so a failure leaves the caller's table untouched.
  if (!LoadColourLut(printer, mode, epd, &lut)) return 0;
  BuildColourTable(table, settings, 100.0, 0.0, lut);
  // Mode 2 returns the same code as the built-in table of ColorMode 2.
  return mode == 2 ? COLOR_TABLE_KEEP_PRIMARIES : COLOR_TABLE_APPLY;
}

}  // namespace

LONG MakeDownloadColCorTbl(HANDLE printer, const DriverDevmode* settings, const EpdInfo* epd,
                           BYTE* table) {
  if (settings == nullptr || table == nullptr) return 0;
  switch (settings->dmPrivate.ColorMode) {
    case COLOR_MODE_AUTOMATIC:
    case COLOR_MODE_MONOCHROME: return 0;
    case 2: return CopyBuiltin(table, std_rdt, COLOR_TABLE_KEEP_PRIMARIES);
    case 3: return CopyBuiltin(table, pho_rdt, COLOR_TABLE_APPLY);
    case 4: return CopyBuiltin(table, ext_rdt, COLOR_TABLE_APPLY);
    default: return ComputeFromLut(printer, settings, epd, table);
  }
}
