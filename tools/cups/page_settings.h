// The job settings of one page of a CUPS raster job: the printer's default job settings with
// what the page header and the job's options ask for (paper size or custom size, source,
// media, orientation, copies, duplex, colour mode, resolution, and the driver's own settings
// that the PPD puts into the header: colour matching, toner save, image compression, stamp,
// fine screen). The graphics driver validates the result as an application's record.
#pragma once

#include <cups/raster.h>

#include <map>
#include <string>
#include <vector>

#include "device_profile.h"

namespace qdcups {

// The job's part of the filter's arguments: the copy count and the options.
struct JobOptions {
  int copies = 1;
  // Collated copies asked for ("collate", "sheet-collate=collated" or a collating
  // "multiple-document-handling"), read as CUPS' pdftopdf reads them.
  bool collate = false;
  std::map<std::string, std::string> options;  // names in lower case

  // The options' value by name (any case), or null.
  const std::string* Find(const std::string& name) const;
};

// Reads the copies and options arguments of the filter ("3", "media=A4 ColorModel=Gray").
// False with a message for a copy count that is not a number of at least 1.
bool ParseJobOptions(const std::string& copies, const std::string& options, JobOptions* job,
                     std::string* error);

// The copies the printer makes of each page; the rest CUPS makes. The printer repeats every
// page it is given (it cannot collate), so it makes a job's copies only when they need not be
// collated: collated copies, or copies of a printer that makes none, come from CUPS' filters,
// which send the document that many times (as pdftopdf does by the PPD, whose
// *cupsManualCopies the PPD writer takes from here). More copies than the printer makes are
// cut to its most, with a warning.
int PrinterCopies(const JobOptions& job, const DeviceProfile& profile, std::string* warning);

// How the page's pixels arrive: 8-bit chunked RGB (colour) or 8-bit luminance or black (grey).
enum class RasterKind { kRgb, kGrey, kBlack };

struct PageSettings {
  DriverDevmode record{};
  RasterKind raster = RasterKind::kRgb;
  int dpi = 0;
  // What the filter reports: settings the header asked for and the printer cannot give.
  std::vector<std::string> warnings;
};

// Maps a page header and the job's options onto the profile's default settings. False with a
// message for a page the printer cannot print (a resolution, pixel format or size it does not
// take).
bool MapPageHeader(const cups_page_header2_t& header, const JobOptions& job,
                   const DeviceProfile& profile, PageSettings* page, std::string* error);

// The page size of a header in points: the floating-point size when the header has one.
double PageWidthPoints(const cups_page_header2_t& header);
double PageLengthPoints(const cups_page_header2_t& header);

}  // namespace qdcups
