/*
 * Describes the one driver to PAPPL. DriverList names it, AutoAddDriver matches it to a found
 * device by device ID, and DriverCallback fills a printer's driver data from the PrinterApp's
 * profile: callbacks, colour modes, resolutions, sides, margins and media. Many strings are passed
 * as pointers into the PrinterApp, so its profile, media names and device ID must stay unchanged
 * while PAPPL uses them.
 */
#include "driver_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "file_device_check.h"
#include "ipp_keywords.h"
#include "printer_access/device_id.h"
#include "printer_status.h"
#include "raster_job.h"
#include "raw_job.h"
#include "test_page_job.h"

namespace qdpappl {
namespace {

// Neither the EPD file nor the driver knows the print engine's speed, but PAPPL takes no
// driver without one: the least figure, for pages-per-minute, which is only informative.
constexpr int kPagesPerMinute = 1;

// Text that is too long is cut to size - 1 characters, and the result is always terminated.
void Copy(char* to, size_t size, const std::string& from) {
  std::snprintf(to, size, "%s", from.c_str());
}

// PAPPL holds every ready medium to the driver's one set of margins.
pappl_media_col_t MediaCol(const pappl_pr_driver_data_t& d, const Paper& paper,
                           const std::string& source, const std::string& type) {
  // Takes the margins from d, so d's left_right and bottom_top must be final before this is
  // called.
  pappl_media_col_t col{};
  col.size_width = paper.width;
  col.size_length = paper.length;
  col.left_margin = col.right_margin = d.left_right;
  col.top_margin = col.bottom_margin = d.bottom_top;
  Copy(col.size_name, sizeof col.size_name, paper.keyword);
  Copy(col.source, sizeof col.source, source);
  Copy(col.type, sizeof col.type, type);
  return col;
}

// Not const, because DriverList writes the device ID into it.
pappl_pr_driver_t g_drivers[] = {
    {kDriverName, "QD5293 Colour Page Printer", "", nullptr},
};

// What IPP Everywhere asks of every printer beyond PAPPL's own attributes: the driver set
// renders colour one way (no choice of intent), answers no preferred attributes, and takes
// page overrides with their selectors but no attribute to override.
ipp_t* DriverAttributes() {
  // The caller receives this object through DriverCallback's driverAttributes and has to free it.
  ipp_t* attributes = ippNew();
  ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-default",
               nullptr, "auto");
  ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-supported",
               nullptr, "auto");
  ippAddBoolean(attributes, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
  static const char* const kOverrides[] = {"document-number", "pages"};
  ippAddStrings(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "overrides-supported",
                static_cast<int>(std::size(kOverrides)), nullptr, kOverrides);
  return attributes;
}

}  // namespace

pappl_pr_driver_t* DriverList(int* count, const PrinterApp* app) {
  // Stores a pointer, not a copy, into the shared table; without an app the entry keeps the device
  // ID it has.
  if (app != nullptr) g_drivers[0].device_id = app->deviceId.c_str();
  *count = static_cast<int>(std::size(g_drivers));
  return g_drivers;
}

const char* AutoAddDriver(const char*, const char*, const char* deviceId, void* data) {
  const auto* app = static_cast<const PrinterApp*>(data);
  // Null tells PAPPL that no driver fits, so the device is not added by itself.
  return app != nullptr && deviceId != nullptr &&
                 qd5293::DeviceIdMatches(deviceId, app->profile.deviceName)
             ? kDriverName
             : nullptr;
}

std::vector<std::string> MediaNames(const PrinterProfile& profile) {
  std::vector<std::string> names;
  for (const Paper& p : profile.papers) names.push_back(p.keyword);
  if (profile.customSize.offered()) {
    const CustomSizeRange& c = profile.customSize;
    names.push_back("custom_min_" + PwgDimensions(c.minWidth, c.minLength));
    names.push_back("custom_max_" + PwgDimensions(c.maxWidth, c.maxLength));
  }
  // DriverCallback fills d->media from app->mediaNames with no bound of its own, so a list meant
  // for it has to fit PAPPL's array. The cut is made at the end, where the custom sizes stand
  // after the papers.
  if (names.size() > PAPPL_MAX_MEDIA) names.resize(PAPPL_MAX_MEDIA);
  return names;
}

bool DriverCallback(pappl_system_t* system, const char* driverName, const char* deviceUri,
                    const char*, pappl_pr_driver_data_t* d, ipp_t** driverAttributes, void* data) {
  auto* app = static_cast<PrinterApp*>(data);
  if (app == nullptr || driverName == nullptr || std::strcmp(driverName, kDriverName) != 0) {
    papplLog(system, PAPPL_LOGLEVEL_ERROR, "No driver named '%s'.", driverName ? driverName : "");
    return false;
  }
  if (deviceUri != nullptr) {
    // An empty refusal means that the device may be used. The check comes before anything is
    // written to d, so a refused device leaves the driver data untouched.
    const std::string refusal = FileDeviceRefusal(deviceUri, app->fileDeviceDirectory);
    if (!refusal.empty()) {
      papplLog(system, PAPPL_LOGLEVEL_ERROR, "Refusing the device '%s': %s.", deviceUri,
               refusal.c_str());
      return false;
    }
  }
  const PrinterProfile& profile = app->profile;
  const DEVMODEW& defaults = profile.defaults.dmPublic;
  d->extension = app;
  d->rstartjob_cb = StartRasterJob;
  d->rstartpage_cb = StartRasterPage;
  d->rwriteline_cb = WriteRasterLine;
  d->rendpage_cb = EndRasterPage;
  d->rendjob_cb = EndRasterJob;
  d->printfile_cb = PrintRawJob;
  d->status_cb = UpdatePrinterStatus;
  d->testpage_cb = MakeTestPageFile;
  d->identify_cb = IdentifyPrinter;
  d->has_supplies = true;
  d->identify_supported = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
  d->identify_default = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
  if (driverAttributes != nullptr) *driverAttributes = DriverAttributes();
  d->format = kPrinterFormat;
  Copy(d->make_and_model, sizeof d->make_and_model, profile.deviceName);
  d->kind = PAPPL_KIND_DOCUMENT;
  d->ppm = kPagesPerMinute;
  if (profile.colour) d->ppm_color = kPagesPerMinute;
  // IPP Everywhere wants a turn as the default; a job that names no orientation still has
  // its pages turned where their orientation differs from the sheet's (document_job.cpp).
  d->orient_default = IPP_ORIENT_PORTRAIT;
  d->quality_default = IPP_QUALITY_NORMAL;
  d->scaling_default = PAPPL_SCALING_AUTO;
  d->content_default = PAPPL_CONTENT_AUTO;

  // Automatic and monochrome are offered on every printer; colour and its sRGB raster type are
  // added only when the profile has colour.
  d->color_supported = PAPPL_COLOR_MODE_AUTO | PAPPL_COLOR_MODE_MONOCHROME;
  d->raster_types = PAPPL_PWG_RASTER_TYPE_SGRAY_8;
  if (profile.colour) {
    d->color_supported |= PAPPL_COLOR_MODE_COLOR;
    d->raster_types |= PAPPL_PWG_RASTER_TYPE_SRGB_8;
  }
  // Colour becomes the default only when the printer has it and the driver set's own defaults ask
  // for it.
  d->color_default = profile.colour && defaults.dmColor == DMCOLOR_COLOR
                         ? PAPPL_COLOR_MODE_COLOR
                         : PAPPL_COLOR_MODE_MONOCHROME;

  d->num_resolution = 0;
  for (const Resolution& r : profile.resolutions) {
    if (d->num_resolution == PAPPL_MAX_RESOLUTION) break;
    d->x_resolution[d->num_resolution] = d->y_resolution[d->num_resolution] = r.dpi;
    // The first resolution is taken as a provisional default, and the one whose code the driver's
    // defaults name replaces it. With 600 and 1200 dpi and a default code for 1200, the default is
    // first 600, then 1200; if no code matches, 600 stays.
    if (r.code == profile.defaults.dmPrivate.Resolution || d->num_resolution == 0) {
      d->x_default = d->y_default = r.dpi;
    }
    ++d->num_resolution;
  }

  d->sides_supported = PAPPL_SIDES_ONE_SIDED;
  d->sides_default = PAPPL_SIDES_ONE_SIDED;
  d->duplex = PAPPL_DUPLEX_NONE;
  if (profile.duplex) {
    d->duplex = PAPPL_DUPLEX_NORMAL;
    d->sides_supported |= PAPPL_SIDES_TWO_SIDED_LONG_EDGE | PAPPL_SIDES_TWO_SIDED_SHORT_EDGE;
    // In a DEVMODE, vertical duplex means turning on the long edge and horizontal on the short
    // edge. Any other value leaves the one-sided default set above.
    if (defaults.dmDuplex == DMDUP_VERTICAL) d->sides_default = PAPPL_SIDES_TWO_SIDED_LONG_EDGE;
    if (defaults.dmDuplex == DMDUP_HORIZONTAL) {
      d->sides_default = PAPPL_SIDES_TWO_SIDED_SHORT_EDGE;
    }
  }

  // PAPPL has one set of margins for all sizes: the largest, which hold on every size.
  d->left_right = 0;
  d->bottom_top = 0;
  for (const Paper& p : profile.papers) {
    // One figure serves both opposite edges: papers with left and right margins of 400/400 and
    // 500/300 give left_right 500. MediaCol reads these values below, so this loop has to come
    // first.
    d->left_right = std::max({d->left_right, p.left, p.right});
    d->bottom_top = std::max({d->bottom_top, p.top, p.bottom});
  }
  d->borderless = false;
  d->num_media = static_cast<int>(app->mediaNames.size());
  for (int i = 0; i < d->num_media; ++i) d->media[i] = app->mediaNames[i].c_str();

  // PAPPL offers 'auto' itself.
  d->num_source = 0;
  for (const Choice& s : profile.sources) {
    if (d->num_source == PAPPL_MAX_SOURCE) break;
    // Skipped entries take no place in d->source, so its indexes can differ from those in
    // profile.sources.
    if (s.keyword == "auto") continue;
    d->source[d->num_source++] = s.keyword.c_str();
  }
  d->num_type = 0;
  for (const Choice& t : profile.mediaTypes) {
    if (d->num_type == PAPPL_MAX_TYPE) break;
    d->type[d->num_type++] = t.keyword.c_str();
  }

  const Paper* paper = profile.FindPaper(defaults.dmPaperSize);
  // A default size that the profile lacks falls back to its first paper; the profile must
  // therefore hold at least one.
  if (paper == nullptr) paper = &profile.papers.front();
  const Choice* source = profile.FindSource(defaults.dmDefaultSource);
  const Choice* type = profile.FindMediaType(profile.defaults.dmPrivate.PaperMedia);
  const std::string typeName = type ? type->keyword : std::string();
  d->media_default = MediaCol(*d, *paper, source ? source->keyword : std::string(), typeName);
  // media_ready runs parallel to d->source: entry i is what source i holds. Each source is assumed
  // to hold the default paper and type.
  for (int i = 0; i < d->num_source; ++i) {
    d->media_ready[i] = MediaCol(*d, *paper, d->source[i], typeName);
  }
  return true;
}

}  // namespace qdpappl
