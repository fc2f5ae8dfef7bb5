/*
 * Builds the printer's profile by questioning the driver set. The printer interface's capabilities
 * give papers, sources, duplex and copies, the EPD model gives sheet sizes and media types, and
 * the graphics driver, enabled once for each resolution code and each paper, gives dpi, colour and
 * margins. ReadPrinterProfile keeps the order this needs: the default settings come first, because
 * the records for the graphics driver are copies of them, and papers are listed before their
 * margins are read.
 */
#include "printer_profile.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

#include "ipp_keywords.h"
#include "platform/document_driver.h"
#include "platform/printer_interface.h"
#include "platform/text.h"
#include "printer_access/printer_interface_module.h"
#include "shared/job_settings.h"
#include "shared/job_settings_values.h"
#include "tool_support/json_text.h"
#include "tool_support/tool_error.h"

namespace qdpappl {
namespace {

constexpr DWORD kNotAnswered = 0xFFFFFFFFu;
// The job settings' resolution codes (the graphics driver's print modes).
constexpr SHORT kResolutionCodes[] = {RESOLUTION_300DPI, RESOLUTION_600DPI};

// Keeps the printer interface module together with the entry point taken from it, so that the
// module stays loaded for as long as query_ may be called.
class Capabilities {
 public:
  Capabilities(HANDLE printer, const std::string& description)
      : printer_(printer), module_(printer, description), description_(description) {
    query_ = module_.Entry<PFN_DrvDeviceCapabilities>("DrvDeviceCapabilities");
  }

  // Without an output buffer the call answers just a number. A failed query becomes 0, so callers
  // see an unanswered capability as an empty list or a missing feature.
  DWORD Count(WORD index) {
    DWORD n = query_(printer_, nullptr, index, nullptr, nullptr);
    return n == kNotAnswered ? 0 : n;
  }

  // The pair an extent index writes (it answers the number of papers, not the pair).
  std::pair<int, int> Extent(WORD index) {
    LONG pair[2] = {0, 0};
    // Skips the second call for an index without an answer; ReadPapers takes the resulting zeros
    // as no custom size.
    if (Count(index) == 0) return {0, 0};
    query_(printer_, nullptr, index, pair, nullptr);
    return {pair[0], pair[1]};
  }

  // The items of a list index, each `units` elements of T.
  template <typename T>
  std::vector<T> Items(WORD index, size_t units) {
    // The list is asked for twice, first for its length and then for its content. Five names of 64
    // units each need a buffer of 320 elements.
    const DWORD n = Count(index);
    std::vector<T> items(size_t{n} * units, T{});
    // The second answer must repeat the first count, as the buffer was sized by it and the codes
    // and names are matched by position.
    if (n != 0 && query_(printer_, nullptr, index, items.data(), nullptr) != n) {
      throw qd5293::CommandError(description_ + ": the printer interface answers capability " +
                                 std::to_string(index) + " inconsistently");
    }
    return items;
  }

 private:
  HANDLE printer_;
  qd5293::PrinterInterfaceModule module_;
  std::string description_;
  PFN_DrvDeviceCapabilities query_ = nullptr;
};

std::string Label(const WCHAR* slot, size_t units) { return qd5293::FieldText(slot, units); }

// Enables the graphics driver for a record and hands its capability record to `read`.
bool WithDriver(HANDLE printer, const DriverDevmode& record,
                const std::function<void(const platform::DocumentDriver&)>& read,
                std::string* error) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  // The driver is closed when this function returns, so read has to copy out the values it wants
  // and keep no reference to them.
  std::unique_ptr<platform::DocumentDriver> driver =
      platform::DocumentDriver::Open(printer, {bytes, sizeof record}, error);
  if (driver == nullptr) return false;
  read(*driver);
  return true;
}

// The paper code goes into the page size and the print paper alike, with one page a sheet, so that
// the geometry reported is that of this paper and not of another sheet chosen by the defaults.
DriverDevmode PaperRecord(const DriverDevmode& defaults, int code) {
  DriverDevmode r = defaults;
  r.dmPublic.dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_COLOR;
  r.dmPublic.dmPaperSize = static_cast<SHORT>(code);
  r.dmPublic.dmOrientation = DMORIENT_PORTRAIT;
  // Monochrome at 300 dpi needs no rendering engine; the page geometry is the same in
  // every mode.
  r.dmPublic.dmColor = DMCOLOR_MONOCHROME;
  r.dmPrivate.PaperSize = static_cast<SHORT>(code);
  r.dmPrivate.PrintPaper = static_cast<SHORT>(code);
  r.dmPrivate.Layout = 1;
  r.dmPrivate.Resolution = kResolutionCodes[0];
  return r;
}

// Adding 0.5 before the cut rounds to the nearest: 51 pixels at 300 dpi are 431.8 and give 432.
int HundredthsMm(LONG pixels, double dpi) { return static_cast<int>(pixels * 2540.0 / dpi + 0.5); }

// The left and top margins are the driver's offsets; the right and bottom ones are what remains of
// the sheet. With a width of 21000, an offset of 50 pixels and 2380 printable pixels at 300 dpi,
// left is 423, the printable width 20151 and right 426.
bool ReadMargins(HANDLE printer, const DriverDevmode& defaults, Paper* paper, std::string* error) {
  // Stays false when read leaves early on missing values, which then ends in the same message as a
  // printable area larger than the sheet.
  bool sane = false;
  auto read = [&](const platform::DocumentDriver& driver) {
    const GDIINFO& info = driver.gdiInfo();
    const double dpi = info.ulLogPixelsX;
    if (dpi <= 0 || info.ulHorzRes == 0 || info.ulVertRes == 0) return;
    paper->left = HundredthsMm(info.ptlPhysOffset.x, dpi);
    paper->top = HundredthsMm(info.ptlPhysOffset.y, dpi);
    paper->right = paper->width - paper->left - HundredthsMm(info.ulHorzRes, dpi);
    paper->bottom = paper->length - paper->top - HundredthsMm(info.ulVertRes, dpi);
    sane = paper->right >= 0 && paper->bottom >= 0;
  };
  if (!WithDriver(printer, PaperRecord(defaults, paper->code), read, error)) return false;
  if (!sane) *error = "the graphics driver reports no printable area on " + paper->label;
  return sane;
}

// Asks for colour in both modes, so that the pixel depth the driver answers with shows whether it
// can print colour.
bool ReadPrintModes(HANDLE printer, PrinterProfile* profile, std::string* error) {
  for (SHORT code : kResolutionCodes) {
    DriverDevmode r = profile->defaults;
    r.dmPublic.dmFields |= DM_COLOR;
    r.dmPublic.dmColor = DMCOLOR_COLOR;
    r.dmPrivate.Resolution = code;
    Resolution resolution{0, code};
    bool colour = false;
    auto read = [&](const platform::DocumentDriver& driver) {
      const GDIINFO& info = driver.gdiInfo();
      resolution.dpi = static_cast<int>(info.ulLogPixelsX);
      // A depth of 24 bits counts as colour, one of 8 bits does not. A single colour mode is
      // enough to set the profile's flag.
      colour = info.cBitsPixel > 8;
    };
    if (!WithDriver(printer, r, read, error)) return false;
    if (resolution.dpi <= 0) {
      *error = "the graphics driver reports no resolution for code " + std::to_string(code);
      return false;
    }
    profile->colour = profile->colour || colour;
    // If two codes give the same dpi, the first one stays, so that a dpi leads to exactly one
    // code.
    if (profile->FindResolution(resolution.dpi) == nullptr) {
      profile->resolutions.push_back(resolution);
    }
  }
  std::sort(profile->resolutions.begin(), profile->resolutions.end(),
            [](const Resolution& a, const Resolution& b) { return a.dpi < b.dpi; });
  return true;
}

// Codes and names are parallel lists: the name of paper i starts at unit i * CCHPAPERNAME. A paper
// without a name slot is labelled with its code.
void ReadPapers(Capabilities& caps, const EpdInfo* model, PrinterProfile* profile) {
  const std::vector<WORD> codes = caps.Items<WORD>(DC_PAPERS, 1);
  const std::vector<WCHAR> names = caps.Items<WCHAR>(DC_PAPERNAMES, CCHPAPERNAME);
  for (size_t i = 0; i < codes.size(); ++i) {
    Paper paper;
    paper.code = codes[i];
    paper.label = i * CCHPAPERNAME < names.size() ? Label(&names[i * CCHPAPERNAME], CCHPAPERNAME)
                                                  : std::to_string(paper.code);
    // The custom code has no fixed sheet; it is turned into a range of sizes after the loop.
    if (paper.code == kCustomPaper) continue;
    // The sizes of DC_PAPERSIZE leave out a paper without a physical entry; the entry itself
    // keeps each size with its code.
    const PhysicalPaper* sheet = GetPaperInfo(model, paper.code);
    if (sheet == nullptr || sheet->Width <= 0 || sheet->Length <= 0) continue;
    // The entry counts in tenths of a millimetre, the profile in hundredths: 2970 becomes 29700.
    paper.width = sheet->Width * 10;
    paper.length = sheet->Length * 10;
    paper.keyword = MediaSizeName(paper.label, paper.width, paper.length);
    profile->papers.push_back(paper);
  }
  // Without the custom code in the list, or with limits that are zero or reversed, customSize
  // keeps its zeros and offered() stays false.
  if (std::find(codes.begin(), codes.end(), kCustomPaper) != codes.end()) {
    const auto [minWidth, minLength] = caps.Extent(DC_MINEXTENT);
    const auto [maxWidth, maxLength] = caps.Extent(DC_MAXEXTENT);
    // The limits are tenths of a millimetre.
    if (minWidth > 0 && minLength > 0 && minWidth <= maxWidth && minLength <= maxLength) {
      // The order is that of CustomSizeRange: both widths, then both lengths.
      profile->customSize = {minWidth * 10, maxWidth * 10, minLength * 10, maxLength * 10};
    }
  }
}

// The keywords may still repeat here; ReadPrinterProfile sorts that out once the list is complete.
std::vector<Choice> ReadSources(Capabilities& caps) {
  const std::vector<WORD> codes = caps.Items<WORD>(DC_BINS, 1);
  const std::vector<WCHAR> names = caps.Items<WCHAR>(DC_BINNAMES, CCHBINNAME);
  std::vector<Choice> sources;
  for (size_t i = 0; i < codes.size(); ++i) {
    Choice c;
    c.code = codes[i];
    c.label = i * CCHBINNAME < names.size() ? Label(&names[i * CCHBINNAME], CCHBINNAME)
                                            : std::to_string(c.code);
    c.keyword = MediaSourceKeyword(c.code, c.label);
    sources.push_back(c);
  }
  return sources;
}

std::vector<Choice> ReadMediaTypes(const EpdInfo* model) {
  std::vector<Choice> types;
  for (const ListItem* item = model->PaperMediaList; item != nullptr; item = item->next) {
    Choice c;
    c.code = item->Value;
    c.label = qd5293::FieldText(item->Label, std::size(item->Label));
    c.keyword = MediaTypeKeyword(c.label);
    types.push_back(c);
  }
  return types;
}

// Keywords must tell the choices apart: a later duplicate gets its code appended.
void MakeKeywordsUnique(std::vector<Choice>& choices) {
  // Each entry is compared with the earlier ones only, so the first of equals keeps its plain
  // keyword: "tray" with code 1 and "tray" with code 2 become "tray" and "tray-2".
  for (size_t i = 0; i < choices.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (choices[j].keyword == choices[i].keyword) {
        choices[i].keyword += "-" + std::to_string(choices[i].code);
        break;
      }
    }
  }
}

bool Fail(std::string* error, const std::string& description, const std::string& what) {
  *error = description + ": " + what;
  return false;
}

}  // namespace

// The pointer leads into the profile's own list, here as in the lookups below, so it must not
// outlive the profile or a change to that list.
const Paper* PrinterProfile::FindPaper(int code) const {
  for (const Paper& p : papers) {
    if (p.code == code) return &p;
  }
  return nullptr;
}

const Choice* PrinterProfile::FindSource(int code) const {
  for (const Choice& c : sources) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

const Choice* PrinterProfile::FindMediaType(int code) const {
  for (const Choice& c : mediaTypes) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

// Also serves ReadPrintModes as its test for duplicates while the list is still being filled.
const Resolution* PrinterProfile::FindResolution(int dpi) const {
  for (const Resolution& r : resolutions) {
    if (r.dpi == dpi) return &r;
  }
  return nullptr;
}

// The profile is cleared first and filled step by step, so after a false result it may hold part
// of the data and is not to be used.
bool ReadPrinterProfile(HANDLE printer, const EpdInfo* model, const std::string& description,
                        PrinterProfile* profile, std::string* error) {
  *profile = PrinterProfile{};
  profile->deviceName = qd5293::FieldText(model->DeviceName, EPD_DEVICE_NAME_UNITS);
  SetDefaultDEVMODE(&profile->defaults, model, TRUE);
  try {
    Capabilities caps(printer, description);
    ReadPapers(caps, model, profile);
    profile->sources = ReadSources(caps);
    profile->duplex = caps.Count(DC_DUPLEX) == 1;
    // A printer that answers nothing or 0 still makes one copy, which keeps the range of 1 to
    // maxCopies from being empty.
    profile->maxCopies = std::max<int>(1, static_cast<int>(caps.Count(DC_COPIES)));
  } catch (const qd5293::CommandError& e) {
    *error = e.what();
    return false;
  }
  profile->mediaTypes = ReadMediaTypes(model);
  // Jobs find sources and media types by keyword and take the first match, so a repeated keyword
  // would hide the later choice.
  MakeKeywordsUnique(profile->sources);
  MakeKeywordsUnique(profile->mediaTypes);
  if (profile->papers.empty()) return Fail(error, description, "the driver offers no paper size");

  std::string why;
  if (!ReadPrintModes(printer, profile, &why)) return Fail(error, description, why);
  for (Paper& paper : profile->papers) {
    // One paper without usable margins fails the whole profile; the message names the printer,
    // then the paper, then the reason.
    if (!ReadMargins(printer, profile->defaults, &paper, &why)) {
      return Fail(error, description, paper.label + ": " + why);
    }
  }
  return true;
}

}  // namespace qdpappl
