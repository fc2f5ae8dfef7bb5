// The PPD file of the printer, written from its device profile and the printable areas the
// graphics driver gives each paper: page sizes with their imageable areas (and the custom size
// with its limits), input slots, media types, colour models, resolutions, duplex, the driver's
// own options, and the filter that turns CUPS raster into the printer's data.
#pragma once

#include <string>
#include <vector>

#include "device_profile.h"
#include "paper_geometry.h"

namespace qdcups {

struct PaperArea {
  PaperChoice paper;
  PrintableArea area;
};

// The largest margins the driver leaves on a custom size, in points.
struct Margins {
  double left = 0, bottom = 0, right = 0, top = 0;
};

struct PpdContents {
  DeviceProfile profile;
  std::vector<PaperArea> papers;  // those of the profile that the driver prints
  Margins customMargins;          // used when the profile offers a custom size
  std::string version;            // the driver set's version, "0.1"
};

// The PPD text (PPD 4.3, ISOLatin1; lines end with LF).
std::string WritePpd(const PpdContents& contents);

// Points, for a length in tenths of a millimetre.
double TenthsMmToPoints(double tenths);

}  // namespace qdcups
