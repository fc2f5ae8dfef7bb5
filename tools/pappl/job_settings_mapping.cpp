/*
 * Turns one job's IPP options into a copy of the printer's default job settings, and refuses the
 * job at the first option the profile has no match for. MapJobOptions works on a local record and
 * writes the caller's only at the end, so a refused job leaves that one untouched. Papers are
 * found through FindMediaPaper, sources and media types by keyword and resolutions by dpi, and the
 * codes found go into the record's public and private parts.
 */
#include "job_settings_mapping.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace qdpappl {
namespace {

// How far a media size may be from a paper's and still be that paper.
constexpr int kSizeTolerance = 100;  // hundredths of a millimetre

// Both bounds count: 21000 matches anything from 20900 to 21100, but not 21101.
bool Near(int a, int b) { return std::abs(a - b) <= kSizeTolerance; }

bool Refuse(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

// Whole millimetres, the rest cut off by the integer division: 21590 by 27940 gives 215x279mm.
std::string SizeText(int width, int length) {
  return std::to_string(width / 100) + "x" + std::to_string(length / 100) + "mm";
}

// The result points into the caller's vector and holds only while that vector is unchanged. Of
// equal keywords the first wins.
const Choice* FindKeyword(const std::vector<Choice>& choices, const std::string& keyword) {
  for (const Choice& c : choices) {
    if (c.keyword == keyword) return &c;
  }
  return nullptr;
}

// offered() rules out the all-zero range of a printer without custom sizes, which would otherwise
// accept a size of 0 by 0.
bool InCustomRange(const CustomSizeRange& range, int width, int length) {
  return range.offered() && width >= range.minWidth && width <= range.maxWidth &&
         length >= range.minLength && length <= range.maxLength;
}

}  // namespace

// The name is tried on all papers before any size, so a known name wins even when the dimensions
// given with it disagree.
const Paper* FindMediaPaper(const PrinterProfile& profile, const std::string& name, int width,
                            int length, bool* custom) {
  *custom = false;
  for (const Paper& p : profile.papers) {
    if (!name.empty() && p.keyword == name) return &p;
  }
  // Papers are stored portrait, so the size is turned first: 29700 by 21000 is compared as 21000
  // by 29700.
  const int shortSide = std::min(width, length);
  const int longSide = std::max(width, length);
  for (const Paper& p : profile.papers) {
    if (Near(p.width, shortSide) && Near(p.length, longSide)) return &p;
  }
  // Comes last, so that a size close to a listed paper gets that paper's code rather than the
  // custom one.
  if (InCustomRange(profile.customSize, shortSide, longSide)) {
    *custom = true;
    return nullptr;
  }
  return nullptr;
}

bool MapJobOptions(const PrinterProfile& profile, const pappl_pr_options_t& options, Copies copies,
                   DriverDevmode* record, std::string* error) {
  DriverDevmode r = profile.defaults;
  DEVMODEW& pub = r.dmPublic;
  PrivateDevmode& prv = r.dmPrivate;
  // The width and length flags are added only for a custom size, whose code alone does not tell
  // the dimensions.
  pub.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR | DM_DUPLEX;

  const pappl_media_col_t& media = options.media;
  bool custom = false;
  const Paper* paper =
      FindMediaPaper(profile, media.size_name, media.size_width, media.size_length, &custom);
  if (paper != nullptr) {
    pub.dmPaperSize = static_cast<SHORT>(paper->code);
    // DEVMODE counts in tenths of a millimetre: 21000 is stored as 2100.
    pub.dmPaperWidth = static_cast<SHORT>(paper->width / 10);
    pub.dmPaperLength = static_cast<SHORT>(paper->length / 10);
  } else if (custom) {
    pub.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    pub.dmPaperSize = kCustomPaper;
    // Turned to portrait in the same way as the size FindMediaPaper checked against the custom
    // range.
    pub.dmPaperWidth = static_cast<SHORT>(std::min(media.size_width, media.size_length) / 10);
    pub.dmPaperLength = static_cast<SHORT>(std::max(media.size_width, media.size_length) / 10);
  } else {
    return Refuse(error, std::string("media '") + media.size_name + "' (" +
                             SizeText(media.size_width, media.size_length) +
                             ") is not a paper size of the printer");
  }
  prv.PaperSize = pub.dmPaperSize;
  // One page a sheet; the sheet stays the printer's default print paper (normally "Same as
  // Paper Size": the driver puts the sizes the printer has no sheet code for, such as A5,
  // unscaled on the next sheet it has).
  prv.Layout = 1;
  pub.dmOrientation = DMORIENT_PORTRAIT;

  // An empty source keeps the one of the default settings; an empty type below does the same.
  if (media.source[0] != 0) {
    const Choice* source = FindKeyword(profile.sources, media.source);
    // PAPPL offers 'auto' on every printer: without an automatic source of its own the
    // printer takes its default one.
    if (source == nullptr && std::string_view(media.source) == "auto") {
      // dmDefaultSource still holds the printer's default here, as it is overwritten only further
      // down. If the source list lacks that code, the job is refused after all.
      source = profile.FindSource(pub.dmDefaultSource);
    }
    if (source == nullptr) {
      return Refuse(error, std::string("media-source '") + media.source +
                               "' is not a paper source of the printer");
    }
    pub.dmFields |= DM_DEFAULTSOURCE;
    pub.dmDefaultSource = static_cast<SHORT>(source->code);
  }
  if (media.type[0] != 0) {
    const Choice* type = FindKeyword(profile.mediaTypes, media.type);
    if (type == nullptr) {
      return Refuse(
          error, std::string("media-type '") + media.type + "' is not a media type of the printer");
    }
    prv.PaperMedia = static_cast<BYTE>(type->code);
  }

  switch (options.print_color_mode) {
    case PAPPL_COLOR_MODE_COLOR:
      if (!profile.colour) {
        return Refuse(error, "print-color-mode 'color': the printer prints no colour");
      }
      pub.dmColor = DMCOLOR_COLOR;
      break;
    case PAPPL_COLOR_MODE_AUTO: break;  // the printer's default
    default: pub.dmColor = DMCOLOR_MONOCHROME; break;
  }

  // Only square resolutions pass: 600x300 may find 600 in the profile, but the second value then
  // fails the comparison.
  const int dpi = options.printer_resolution[0];
  const Resolution* resolution = profile.FindResolution(dpi);
  if (resolution == nullptr || options.printer_resolution[1] != dpi) {
    return Refuse(error, "printer-resolution " + std::to_string(dpi) + "x" +
                             std::to_string(options.printer_resolution[1]) +
                             "dpi is not a resolution of the printer");
  }
  prv.Resolution = resolution->code;

  switch (options.sides) {
    case PAPPL_SIDES_TWO_SIDED_LONG_EDGE: pub.dmDuplex = DMDUP_VERTICAL; break;
    case PAPPL_SIDES_TWO_SIDED_SHORT_EDGE: pub.dmDuplex = DMDUP_HORIZONTAL; break;
    default: pub.dmDuplex = DMDUP_SIMPLEX; break;
  }
  // Tested on the result of the switch, so one-sided jobs pass on a printer without a duplex unit.
  if (pub.dmDuplex != DMDUP_SIMPLEX && !profile.duplex) {
    return Refuse(error, "sides: the printer has no duplex unit");
  }
  if (copies == Copies::kByPrinter) {
    if (options.copies < 1 || options.copies > profile.maxCopies) {
      return Refuse(error, "copies " + std::to_string(options.copies) +
                               ": the printer makes 1 to " + std::to_string(profile.maxCopies));
    }
    pub.dmCopies = static_cast<SHORT>(options.copies);
  } else {
    // PAPPL repeats the pages itself in this case; a count here would multiply with its own, so
    // that 3 copies became 9.
    pub.dmCopies = 1;
  }
  *record = r;
  return true;
}

}  // namespace qdpappl
