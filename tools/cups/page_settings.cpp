/*
 * Turns a CUPS page header and the job's options into the driver's settings record for one page.
 * ParseJobOptions runs once per job; MapPageHeader then starts each page from the printer's
 * defaults and overlays resolution, pixel format, paper, source, media, duplex, copies and the
 * driver's own settings. Values that make the page unprintable return false with a message, while
 * choices the printer lacks mostly leave the default and add a warning. The steps share the
 * PageSettings being filled, and later ones read what earlier ones stored there.
 */
#include "page_settings.h"

#include <cups/cups.h>
#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "header_fields.h"

namespace qdcups {
namespace {

// Sizes within a millimetre of a paper are that paper (page sizes in points are rounded).
constexpr int kPaperTolerance = 10;

// Gives option names one spelling for the map's keys. The cast to unsigned char is needed because
// tolower is undefined for negative char values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An inch is 72 points or 254 tenths of a millimetre: 595 points become 2099 and 842 become 2970,
// which Near accepts as the 2100 x 2970 of A4.
int PointsToTenthsMm(double points) { return static_cast<int>(std::lround(points * 254.0 / 72.0)); }

// Writes tenths without a needless decimal: 2099 gives "209.9" and 2100 gives "210".
std::string Mm(int tenths) {
  std::string s = std::to_string(tenths / 10);
  if (tenths % 10 != 0) s += "." + std::to_string(tenths % 10);
  return s;
}

// A field of the header of enumeration type (a colour space, a colour order, a boolean) as
// the 32-bit number the stream holds: any number may arrive, most of which the enumeration
// does not have, so the field is never read as the enumeration itself.
template <typename Field>
unsigned RawValue(const Field& field) {
  static_assert(sizeof(Field) == sizeof(unsigned));
  unsigned value;
  std::memcpy(&value, &field, sizeof value);
  return value;
}

// A text field of the header: up to its terminator or to the field's end, since a stream's
// field need not hold a terminator.
template <size_t N>
std::string HeaderText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

bool Near(int a, int b) { return std::abs(a - b) <= kPaperTolerance; }

// The paper of a portrait size: the one the header names when its size is that one, else the
// first of that size.
const PaperChoice* MatchPaper(const DeviceProfile& profile, const std::string& name, int width,
                              int length) {
  // Whatever follows the first dot is a variant of the paper and is cut off, so "A4.Fullbleed" is
  // looked up as "A4". The name is tried first because several papers may share a size; if its
  // size disagrees with the page, the size decides.
  std::string keyword = name;
  if (const size_t dot = keyword.find('.'); dot != std::string::npos) keyword.resize(dot);
  if (const PaperChoice* p = profile.FindPaperKeyword(keyword);
      p != nullptr && Near(p->width, width) && Near(p->length, length)) {
    return p;
  }
  for (const PaperChoice& p : profile.papers) {
    if (Near(p.width, width) && Near(p.length, length)) return &p;
  }
  return nullptr;
}

bool MapPaper(const cups_page_header2_t& h, const DeviceProfile& profile, DriverDevmode* record,
              std::string* error) {
  const double widthPoints = PageWidthPoints(h);
  const double lengthPoints = PageLengthPoints(h);
  // Written as a negated comparison so that a NaN in the header's floating-point size is refused
  // along with zero and negative values.
  if (!(widthPoints > 0) || !(lengthPoints > 0)) {
    *error = "the page header gives no page size";
    return false;
  }
  // A page wider than long is printed in landscape on the sheet of the portrait size.
  const bool landscape = widthPoints > lengthPoints + 0.5;
  // The sheet is looked up with its short side as the width, so a page of 842 x 595 points becomes
  // landscape on a sheet of 2099 x 2970. The half point of slack above keeps a nearly square page
  // portrait.
  const int width = PointsToTenthsMm(std::min(widthPoints, lengthPoints));
  const int length = PointsToTenthsMm(std::max(widthPoints, lengthPoints));
  DEVMODEW& pub = record->dmPublic;
  pub.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (const PaperChoice* paper =
          MatchPaper(profile, HeaderText(h.cupsPageSizeName), width, length)) {
    // The record gets the paper's exact size, not the rounded one from the header.
    pub.dmPaperSize = static_cast<SHORT>(paper->code);
    pub.dmPaperWidth = static_cast<SHORT>(paper->width);
    pub.dmPaperLength = static_cast<SHORT>(paper->length);
  } else {
    const CustomSizeRange& r = profile.customSize;
    // Both sides must lie within the range, ends included. No tolerance applies here, unlike the
    // match against the papers.
    if (!r.offered() || width < r.minWidth || width > r.maxWidth || length < r.minLength ||
        length > r.maxLength) {
      *error = "the page size " + Mm(width) + " x " + Mm(length) +
               " mm is neither a paper size of the printer nor a custom size it takes";
      if (r.offered()) {
        *error += " (" + Mm(r.minWidth) + " to " + Mm(r.maxWidth) + " mm wide, " + Mm(r.minLength) +
                  " to " + Mm(r.maxLength) + " mm long)";
      }
      return false;
    }
    pub.dmPaperSize = kCustomPaper;
    pub.dmPaperWidth = static_cast<SHORT>(width);
    pub.dmPaperLength = static_cast<SHORT>(length);
    // A custom size goes into both the public and the private part of the record; for a known
    // paper these private fields keep their defaults.
    record->dmPrivate.CustomPaperWidthMm = width;
    record->dmPrivate.CustomPaperLengthMm = length;
  }
  record->dmPrivate.PaperSize = pub.dmPaperSize;
  return true;
}

// Accepts 8-bit chunked raster in RGB or a single grey or black channel, and records the kind and
// the colour mode. CheckLineFitsSheet needs the kind and MapDriverSettings the colour mode, so
// this has to run before both.
bool MapPixels(const cups_page_header2_t& h, PageSettings* page, std::string* error) {
  const unsigned order = RawValue(h.cupsColorOrder);
  if (h.cupsBitsPerColor != 8 || order != CUPS_ORDER_CHUNKED) {
    *error = "the printer takes 8-bit chunked raster, not " + std::to_string(h.cupsBitsPerColor) +
             "-bit raster of colour order " + std::to_string(order);
    return false;
  }
  const unsigned space = RawValue(h.cupsColorSpace);
  switch (space) {
    case CUPS_CSPACE_RGB:
    case CUPS_CSPACE_SRGB:
    case CUPS_CSPACE_ADOBERGB: page->raster = RasterKind::kRgb; break;
    case CUPS_CSPACE_W:
    case CUPS_CSPACE_SW: page->raster = RasterKind::kGrey; break;
    // Black raster counts ink where the W spaces count light, so it is kept as a kind of its own.
    case CUPS_CSPACE_K: page->raster = RasterKind::kBlack; break;
    default:
      *error = "the printer takes RGB or grey raster, not colour space " + std::to_string(space);
      return false;
  }
  const unsigned bits = page->raster == RasterKind::kRgb ? 24 : 8;
  // The product is taken in 64 bits because 32 would wrap: 178956971 RGB pixels at 24 bits come to
  // 4294967304, which would shrink to 8 bits and let a one-byte line pass. A line may be longer
  // than its pixels need, for padding.
  if (h.cupsBitsPerPixel != bits || h.cupsWidth == 0 || h.cupsHeight == 0 ||
      h.cupsBytesPerLine < static_cast<unsigned long long>(h.cupsWidth) * bits / 8) {
    *error = "the page header's pixel layout does not hold together (" +
             std::to_string(h.cupsWidth) + " x " + std::to_string(h.cupsHeight) + " pixels, " +
             std::to_string(h.cupsBitsPerPixel) + " bits a pixel, " +
             std::to_string(h.cupsBytesPerLine) + " bytes a line)";
    return false;
  }
  page->record.dmPublic.dmColor =
      page->raster == RasterKind::kRgb ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  return true;
}

// Pixels beyond the sheet's edge are never printed: a line longer than the sheet is wide is
// a damaged header (and would cost its whole length in memory, line after line).
bool CheckLineFitsSheet(const cups_page_header2_t& h, const PageSettings& page,
                        std::string* error) {
  // Uses the page's width as sent, not the portrait width, since a landscape page's lines run
  // along the long side. At 300 dpi, 595 points are 2479.2 pixels, rounded up to 2480 plus one
  // spare. An RGB line may then have 2481 pixels and 7446 bytes, the last 3 being room for
  // padding.
  const double sheetPixels = std::ceil(PageWidthPoints(h) * page.dpi / 72.0) + 1;
  const unsigned pixelBytes = page.raster == RasterKind::kRgb ? 3 : 1;
  if (h.cupsWidth <= sheetPixels && h.cupsBytesPerLine <= sheetPixels * pixelBytes + 3) return true;
  *error = "the page header's lines (" + std::to_string(h.cupsWidth) + " pixels, " +
           std::to_string(h.cupsBytesPerLine) + " bytes) are longer than the " +
           std::to_string(static_cast<long long>(sheetPixels) - 1) + "-pixel width of its page";
  return false;
}

// An empty result means the text is neither on nor off, which lets the caller choose between a
// warning and a default.
std::optional<bool> ParseSwitch(const std::string& value) {
  const std::string v = Lower(value);
  if (v == "true" || v == "on" || v == "yes" || v == "1") return true;
  if (v == "false" || v == "off" || v == "no" || v == "0") return false;
  return std::nullopt;
}

// A driver setting: the header's slot when the PPD's code set it, else the job's option of
// that name, else nothing (the default stays).
class DriverSetting {
 public:
  DriverSetting(const cups_page_header2_t& h, const JobOptions& job, PageSettings* page)
      : header_(h), job_(job), page_(page) {}

  std::optional<bool> Switch(HeaderInteger slot, const char* option) const {
    // Slots hold the value + 1, so 1 is off and 2 is on; 0 means not given and falls through to
    // the job's option.
    if (const unsigned v = header_.cupsInteger[static_cast<int>(slot)]; v != 0) return v - 1 != 0;
    if (const std::string* value = job_.Find(option)) {
      if (auto on = ParseSwitch(*value)) return on;
      page_->warnings.push_back(std::string(option) + "=" + *value +
                                " is not on or off; the printer's default is used");
    }
    return std::nullopt;
  }

  // A pick-one setting: its value by the header, or the value of the choice the job's option
  // names (a choice's code + codeOffset; noneKeyword names the value 0).
  std::optional<int> Pick(HeaderInteger slot, const char* option,
                          const std::vector<Choice>& choices, int codeOffset = 0,
                          const char* noneKeyword = nullptr) const {
    // The header's number is returned without a look at the choices, so the caller has to check
    // that it is offered. A slot of 3 gives the value 2.
    if (const unsigned v = header_.cupsInteger[static_cast<int>(slot)]; v != 0) {
      return static_cast<int>(v) - 1;
    }
    if (const std::string* value = job_.Find(option)) {
      if (noneKeyword != nullptr && strcasecmp(value->c_str(), noneKeyword) == 0) return 0;
      for (const Choice& c : choices) {
        // The offset puts an option's result on the same scale as the slot's. For stamps, entry 2
        // is returned as 3, which leaves 0 free for "None".
        if (strcasecmp(value->c_str(), c.keyword.c_str()) == 0) return c.code + codeOffset;
      }
      page_->warnings.push_back(std::string(option) + "=" + *value +
                                " is not a choice of the printer; the default is used");
    }
    return std::nullopt;
  }

 private:
  const cups_page_header2_t& header_;
  const JobOptions& job_;
  PageSettings* page_;
};

template <typename C>
bool Offered(const std::vector<C>& choices, int code) {
  return std::any_of(choices.begin(), choices.end(), [code](const C& c) { return c.code == code; });
}

// Runs after resolution and colour mode are in the record, because the preset and the finer screen
// depend on them. A setting that neither the header nor the job gives keeps the printer's default.
void MapDriverSettings(const cups_page_header2_t& h, const JobOptions& job,
                       const DeviceProfile& profile, PageSettings* page) {
  DriverSetting setting(h, job, page);
  PrivateDevmode& d = page->record.dmPrivate;
  if (auto preset =
          setting.Pick(HeaderInteger::kColourPreset, kColourPresetOption, profile.colourPresets)) {
    if (Offered(profile.colourPresets, *preset)) {
      // A grey page keeps the monochrome colour mode the driver settles on.
      if (page->record.dmPublic.dmColor == DMCOLOR_COLOR) d.ColorMode = static_cast<BYTE>(*preset);
    } else {
      page->warnings.push_back("colour matching " + std::to_string(*preset) +
                               " is not one of the printer's");
    }
  }
  if (auto on = setting.Switch(HeaderInteger::kTonerSave, kTonerSaveOption)) d.TonerSave = *on;
  if (auto on = setting.Switch(HeaderInteger::kCompression, kCompressionOption)) d.Compress = *on;
  // The finer screen replaces the plain 300 dpi code; at 600 dpi the request is dropped without a
  // warning.
  if (auto fine = setting.Switch(HeaderInteger::kFineScreen, kFineScreenOption);
      fine && *fine && d.Resolution == kResolutionCode300) {
    d.Resolution = kResolutionCode300Fine;
  }
  // Stamp values: 0 none, n + 1 the registration entry n.
  if (auto stamp = setting.Pick(HeaderInteger::kStamp, kStampOption, profile.stamps, 1, kNoStamp)) {
    const int entry = *stamp - 1;
    // Any stamp value given, "None" included, first clears a stamp that the defaults may hold. The
    // entry is also the index into stampTable, hence the bounds test besides the offer.
    d.Stamp = 0;
    if (entry >= 0 && Offered(profile.stamps, entry) &&
        static_cast<size_t>(entry) < profile.stampTable.size()) {
      d.Stamp = 1;
      d.StampData = profile.stampTable[entry];
      d.StampText = d.StampData.Number;
      d.StampBaseNumber = d.StampData.Number;
    } else if (entry >= 0) {
      page->warnings.push_back("stamp " + std::to_string(entry) +
                               " is not one of the printer's; no stamp is printed");
    }
  }
}

}  // namespace

// Finds names in any case, given that the keys were stored in lower case as ParseJobOptions does.
// The pointer refers into the map and is null when the option is absent.
const std::string* JobOptions::Find(const std::string& name) const {
  auto it = options.find(Lower(name));
  return it == options.end() ? nullptr : &it->second;
}

bool ParseJobOptions(const std::string& copies, const std::string& options, JobOptions* job,
                     std::string* error) {
  int n = 0;
  auto [end, ec] = std::from_chars(copies.data(), copies.data() + copies.size(), n);
  // The whole text must be a number: "2x", " 2", an empty text, 0 and a value too large for int
  // are refused.
  if (ec != std::errc() || end != copies.data() + copies.size() || n < 1) {
    *error = "the copies argument '" + copies + "' is not a number of at least 1";
    return false;
  }
  job->copies = n;
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(options.c_str(), 0, &parsed);
  // Names and values are copied into the map's strings, so the parsed array can be freed straight
  // after.
  for (int i = 0; i < count; ++i) job->options[Lower(parsed[i].name)] = parsed[i].value;
  cupsFreeOptions(count, parsed);
  // The scheduler passes "collate" and "nocollate" (collate=true or false); the IPP
  // attributes say the same in their own words, and the document handling has the last word.
  job->collate = false;
  if (const std::string* v = job->Find("collate")) job->collate = ParseSwitch(*v).value_or(false);
  // Each later test overrides the earlier ones when its option is present. With collate=true and
  // multiple-document-handling=separate-documents-uncollated-copies the result is uncollated.
  if (const std::string* v = job->Find("sheet-collate")) job->collate = Lower(*v) != "uncollated";
  if (const std::string* v = job->Find("multiple-document-handling")) {
    job->collate = Lower(*v) != "separate-documents-uncollated-copies";
  }
  return true;
}

// Gives the copy count to put into the page's settings. Collated copies, or a printer that makes
// none itself, give 1 without a warning. A request for 120 where the maximum is 99 gives 99 and a
// warning.
int PrinterCopies(const JobOptions& job, const DeviceProfile& profile, std::string* warning) {
  warning->clear();
  if (job.copies == 1 || job.collate || !profile.MakesCopies()) return 1;
  if (job.copies > profile.maxCopies) {
    *warning = std::to_string(job.copies) + " copies asked for; the printer makes at most " +
               std::to_string(profile.maxCopies);
    return profile.maxCopies;
  }
  return job.copies;
}

// Prefers the floating-point size of the CUPS fields and falls back to the whole points of
// PageSize. Width and length fall back separately.
double PageWidthPoints(const cups_page_header2_t& h) {
  return h.cupsPageSize[0] > 0 ? h.cupsPageSize[0] : h.PageSize[0];
}

double PageLengthPoints(const cups_page_header2_t& h) {
  return h.cupsPageSize[1] > 0 ? h.cupsPageSize[1] : h.PageSize[1];
}

bool MapPageHeader(const cups_page_header2_t& h, const JobOptions& job,
                   const DeviceProfile& profile, PageSettings* page, std::string* error) {
  // Starting from the defaults keeps settings of the previous page out of this one. After a false
  // return the record is partly filled and not meant for printing.
  page->record = profile.defaults;
  page->warnings.clear();
  DEVMODEW& pub = page->record.dmPublic;
  PrivateDevmode& d = page->record.dmPrivate;
  pub.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                  DM_DEFAULTSOURCE | DM_COLOR | DM_DUPLEX;

  if (h.HWResolution[0] != h.HWResolution[1] ||
      (h.HWResolution[0] != 300 && h.HWResolution[0] != 600)) {
    *error = "the printer prints at 300 or 600 dpi, not " + std::to_string(h.HWResolution[0]) +
             " x " + std::to_string(h.HWResolution[1]) + " dpi";
    return false;
  }
  page->dpi = static_cast<int>(h.HWResolution[0]);
  d.Resolution = page->dpi == 600 ? kResolutionCode600 : kResolutionCode300;
  // The order matters: the line check reads the resolution set above and the raster kind set by
  // MapPixels. The first failure stops the chain, so its message is the one reported.
  if (!MapPixels(h, page, error) || !MapPaper(h, profile, &page->record, error) ||
      !CheckLineFitsSheet(h, *page, error)) {
    return false;
  }

  if (h.MediaPosition != 0) {
    if (Offered(profile.sources, static_cast<int>(h.MediaPosition))) {
      pub.dmDefaultSource = static_cast<SHORT>(h.MediaPosition);
    } else {
      page->warnings.push_back("paper source " + std::to_string(h.MediaPosition) +
                               " is not one of the printer's; the default is used");
    }
  }
  // The media number is preferred. One that is 0 or not offered falls back to the media name, and
  // with no name either the default stays without a warning.
  if (h.cupsMediaType != 0 && Offered(profile.media, static_cast<int>(h.cupsMediaType))) {
    d.PaperMedia = static_cast<BYTE>(h.cupsMediaType);
  } else if (const std::string mediaType = HeaderText(h.MediaType); !mediaType.empty()) {
    bool found = false;
    for (const Choice& m : profile.media) {
      if (strcasecmp(m.keyword.c_str(), mediaType.c_str()) == 0) {
        d.PaperMedia = static_cast<BYTE>(m.code);
        found = true;
      }
    }
    if (!found) {
      page->warnings.push_back("media type '" + mediaType +
                               "' is not one of the printer's; the default is used");
    }
  }

  // One-sided is set first, so a duplex default of the printer does not carry over to a page that
  // did not ask for it.
  pub.dmDuplex = DMDUP_SIMPLEX;
  if (RawValue(h.Duplex) != 0) {
    if (profile.duplex) {
      // Tumble turns the sheet on its short edge, which the driver's settings call horizontal;
      // otherwise it turns on the long edge.
      pub.dmDuplex = RawValue(h.Tumble) != 0 ? DMDUP_HORIZONTAL : DMDUP_VERTICAL;
    } else {
      page->warnings.push_back("the printer has no duplex unit; printing one-sided");
    }
  }

  std::string copiesWarning;
  pub.dmCopies = static_cast<SHORT>(PrinterCopies(job, profile, &copiesWarning));
  if (!copiesWarning.empty()) page->warnings.push_back(copiesWarning);

  MapDriverSettings(h, job, profile, page);
  return true;
}

}  // namespace qdcups
