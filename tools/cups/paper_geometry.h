// Where the driver prints on a sheet: the device surface of a page of a given paper, as the
// graphics driver reports it when a device is enabled for it (physical offset and resolution of
// its capability record).
#pragma once

#include <string>

#include "platform/types.h"
#include "shared/devmode.h"

namespace qdcups {

// The printable area in points (1/72 inch) from the sheet's top-left corner, portrait.
struct PrintableArea {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// Enables the printer's graphics driver for the paper (a paper code, or kCustomPaper with its
// size in tenths of a millimetre) on top of the settings record, and reads the printable area
// it reports. False with a message when the driver refuses the paper.
bool DriverPrintableArea(HANDLE printer, const DriverDevmode& settings, int paperCode, int width,
                         int length, PrintableArea* area, std::string* error);

}  // namespace qdcups
