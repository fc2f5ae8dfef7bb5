/*
 * Builds the PPD as one growing text from the printer's profile and the printable areas of its
 * papers. WritePpd writes the fixed attributes first, then calls one helper for each group of
 * options; all append to the same PpdText, so the order of calls is the order in the file. Choices
 * carry PostScript that sets page header fields, which is how a user's selection travels with the
 * raster. Defaults come from the profile's default job settings and are written as the keyword of
 * a listed choice.
 */
#include "ppd_writer.h"

#include <cmath>
#include <cstdio>

#include "header_fields.h"
#include "printer_access/device_id.h"

namespace qdcups {
namespace {

// A number of points as PPD values hold it: at most two decimals, no trailing zeros.
std::string Points(double value) {
  char text[32];
  // Two decimals are printed every time, so the loop that strips zeros stops at the point at the
  // latest and cannot eat the zeros of a whole number: 100.00 becomes "100." and then "100". A4's
  // width of 595.2756 becomes 595.28.
  std::snprintf(text, sizeof text, "%.2f", std::round(value * 100) / 100);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative value rounds to minus zero, which would otherwise be written with its sign.
  return s == "-0" ? "0" : s;
}

// A translation string: ISOLatin1 text without the characters that end it (':' and line
// ends) or a quoted value ('"'); characters beyond Latin-1 become '?'.
std::string Translation(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned code = c;
    size_t length = 1;
    // Only two-byte sequences can hold Latin-1 characters. C3 A9 gives (3 << 6) | 0x29 = E9 and is
    // written as the hex substring <E9>. A lead byte at the very end of the text fails the length
    // test and falls through to the '?' case.
    if (c >= 0xC0 && c < 0xE0 && i + 1 < utf8.size()) {
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      length = 2;
    } else if (c >= 0xE0) {
      // 0x100 stands for anything beyond Latin-1. The length skips the whole sequence, so one
      // character gives one '?'; if the text is cut short, the index passes its end and the loop
      // stops.
      code = 0x100;
      length = c >= 0xF0 ? 4 : 3;
    } else if (c >= 0x80) {
      code = 0x100;
    }
    i += length;
    if (code == ':' || code == '"' || code == '\r' || code == '\n') continue;
    if (code >= 0x80 && code < 0x100) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", code);
      out += hex;
    } else {
      out += code < 0x80 ? static_cast<char>(code) : '?';
    }
  }
  return out;
}

class PpdText {
 public:
  void Line(const std::string& line) { text_ += line + "\n"; }
  void Attribute(const std::string& name, const std::string& quoted) {
    Line("*" + name + ": \"" + quoted + "\"");
  }
  // The label is written as it stands, unlike that of Choice, so callers pass plain ASCII without
  // a colon. Each OpenUi needs a CloseUi with the same option name after its choices.
  void OpenUi(const std::string& option, const std::string& label, const char* kind, int order,
              const std::string& defaultChoice) {
    Line("*OpenUI *" + option + "/" + label + ": " + kind);
    Line("*OrderDependency: " + std::to_string(order) + " AnySetup *" + option);
    Line("*Default" + option + ": " + defaultChoice);
  }
  void Choice(const std::string& option, const std::string& keyword, const std::string& label,
              const std::string& code) {
    Line("*" + option + " " + keyword + "/" + Translation(label) + ": \"" + code + "\"");
  }
  void CloseUi(const std::string& option) { Line("*CloseUI: *" + option); }
  std::string text() const { return text_; }

 private:
  std::string text_;
};

std::string SetPageDevice(const std::string& entries) { return "<<" + entries + ">>setpagedevice"; }

// The value is stored one higher, so that a chosen 0 differs from a slot holding 0: off is written
// as 1 and on as 2. Whatever reads the slot has to subtract one again.
std::string IntegerEntry(HeaderInteger slot, int value) {
  return "/cupsInteger" + std::to_string(static_cast<int>(slot)) + " " + std::to_string(value + 1);
}

// Falls back to the first choice when the code is not listed, so that a default names a choice
// that exists; the result is empty only when there are no choices or the keyword itself is empty.
template <typename C>
std::string KeywordOf(const std::vector<C>& choices, int code) {
  for (const C& c : choices) {
    if (c.code == code) return c.keyword;
  }
  return choices.empty() ? std::string() : choices.front().keyword;
}

// Works from the papers the driver prints, not from the profile's full list, so a default paper
// that was left out is replaced by the first one printed. The public paper code counts unless it
// is zero; then the private one does.
void PageSizes(PpdText& ppd, const PpdContents& c) {
  const PrivateDevmode& d = c.profile.defaults.dmPrivate;
  std::vector<PaperChoice> papers;
  for (const PaperArea& p : c.papers) papers.push_back(p.paper);
  const std::string defaultPaper = KeywordOf(papers, c.profile.defaults.dmPublic.dmPaperSize != 0
                                                         ? c.profile.defaults.dmPublic.dmPaperSize
                                                         : d.PaperSize);
  // PPD readers expect both options with the same choices: PageSize picks the paper, PageRegion is
  // its counterpart for manual feed. Keywords must match those of the imageable areas and paper
  // dimensions below.
  for (const char* option : {"PageSize", "PageRegion"}) {
    const bool region = std::string(option) == "PageRegion";
    ppd.Line(std::string("*OpenUI *") + option + (region ? "" : "/Media Size") + ": PickOne");
    ppd.Line(std::string("*OrderDependency: 10 AnySetup *") + option);
    ppd.Line(std::string("*Default") + option + ": " + defaultPaper);
    for (const PaperArea& p : c.papers) {
      const std::string size =
          Points(TenthsMmToPoints(p.paper.width)) + " " + Points(TenthsMmToPoints(p.paper.length));
      ppd.Choice(option, p.paper.keyword, p.paper.label,
                 SetPageDevice("/PageSize[" + size + "]/ImagingBBox null"));
    }
    ppd.CloseUi(option);
  }
  ppd.Line("*DefaultImageableArea: " + defaultPaper);
  for (const PaperArea& p : c.papers) {
    // Lengths from the top are exact multiples of a device pixel; the bottom edge is counted
    // from the sheet's length as the page size states it.
    const double sheetLength = std::stod(Points(TenthsMmToPoints(p.paper.length)));
    // Values are rounded to their written form before subtracting, so the numbers in the file add
    // up exactly. For A4 with a top margin of 12 and a height of 818, top is 841.89 - 12 = 829.89
    // and bottom 11.89.
    const double top = sheetLength - std::stod(Points(p.area.top));
    // Rounding may push the bottom edge just below the sheet, hence the floor of 0; the right edge
    // is held to the paper's width for the same reason.
    const double bottom = std::max(0.0, top - std::stod(Points(p.area.height)));
    const double right =
        std::min(std::stod(Points(TenthsMmToPoints(p.paper.width))), p.area.left + p.area.width);
    ppd.Line("*ImageableArea " + p.paper.keyword + "/" + Translation(p.paper.label) + ": \"" +
             Points(p.area.left) + " " + Points(bottom) + " " + Points(right) + " " + Points(top) +
             "\"");
  }
  ppd.Line("*DefaultPaperDimension: " + defaultPaper);
  for (const PaperArea& p : c.papers) {
    ppd.Line("*PaperDimension " + p.paper.keyword + "/" + Translation(p.paper.label) + ": \"" +
             Points(TenthsMmToPoints(p.paper.width)) + " " +
             Points(TenthsMmToPoints(p.paper.length)) + "\"");
  }

  const CustomSizeRange& custom = c.profile.customSize;
  // Leaves the function, so only custom size lines may follow; anything needed for every printer
  // belongs above.
  if (!custom.offered()) return;
  // The limits are held inside the driver's: the smallest size rounded up, the largest down.
  const std::string minWidth = Points(std::ceil(TenthsMmToPoints(custom.minWidth) * 100) / 100);
  // Plain rounding could exceed the driver's limit: 2970 tenths are 841.8898 points, which would
  // be written as 841.89 but is cut to 841.88.
  const std::string maxWidth = Points(std::floor(TenthsMmToPoints(custom.maxWidth) * 100) / 100);
  const std::string minLength = Points(std::ceil(TenthsMmToPoints(custom.minLength) * 100) / 100);
  const std::string maxLength = Points(std::floor(TenthsMmToPoints(custom.maxLength) * 100) / 100);
  const Margins& m = c.customMargins;
  ppd.Line("*VariablePaperSize: True");
  // The order is left, bottom, right, top, as the keyword requires, not the order in which margins
  // are usually listed.
  ppd.Line("*HWMargins: " + Points(m.left) + " " + Points(m.bottom) + " " + Points(m.right) + " " +
           Points(m.top));
  ppd.Attribute("MaxMediaWidth", maxWidth);
  ppd.Attribute("MaxMediaHeight", maxLength);
  ppd.Line("*NonUIOrderDependency: 10 AnySetup *CustomPageSize");
  // The five parameters lie on the stack in the order numbered below. The three pops drop
  // orientation and both offsets, leaving width and height; "5 -2 roll" then lifts these two over
  // the dictionary mark, the key and the array mark, so they end up inside the PageSize array.
  ppd.Line(
      "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>"
      "setpagedevice\"");
  ppd.Line("*ParamCustomPageSize Width: 1 points " + minWidth + " " + maxWidth);
  ppd.Line("*ParamCustomPageSize Height: 2 points " + minLength + " " + maxLength);
  // Offsets and orientation are limited to 0 because the code above discards them, but they must
  // be declared for the stack to hold five values.
  ppd.Line("*ParamCustomPageSize WidthOffset: 3 points 0 0");
  ppd.Line("*ParamCustomPageSize HeightOffset: 4 points 0 0");
  ppd.Line("*ParamCustomPageSize Orientation: 5 int 0 0");
}

// Any resolution code other than that for 600 dpi defaults to 300 dpi, including the one that
// DriverOptions shows as the fine screen switch being on.
void Resolutions(PpdText& ppd, const PpdContents& c) {
  const bool at600 = c.profile.defaults.dmPrivate.Resolution == kResolutionCode600;
  ppd.OpenUi("Resolution", "Resolution", "PickOne", 20, at600 ? kResolution600 : kResolution300);
  ppd.Choice("Resolution", kResolution600, "600 dpi", SetPageDevice("/HWResolution[600 600]"));
  ppd.Choice("Resolution", kResolution300, "300 dpi", SetPageDevice("/HWResolution[300 300]"));
  ppd.CloseUi("Resolution");
}

void ColourModels(PpdText& ppd, const PpdContents& c) {
  const bool colour = c.profile.defaults.dmPublic.dmColor == DMCOLOR_COLOR;
  ppd.OpenUi("ColorModel", "Colour Mode", "PickOne", 10, colour ? "RGB" : "Gray");
  // Colour space 1 is RGB and 18 is CUPS' luminance grey, where 255 is white; colour order 0 keeps
  // a pixel's samples together.
  ppd.Choice("ColorModel", "RGB", "Colour",
             SetPageDevice("/cupsColorOrder 0/cupsColorSpace 1/cupsBitsPerColor 8"));
  ppd.Choice("ColorModel", "Gray", "Grey",
             SetPageDevice("/cupsColorOrder 0/cupsColorSpace 18/cupsBitsPerColor 8"));
  ppd.CloseUi("ColorModel");
}

// A printer without listed sources gets no InputSlot at all, since an option without choices would
// have no valid default. The driver's own source code travels as MediaPosition.
void Sources(PpdText& ppd, const PpdContents& c) {
  if (c.profile.sources.empty()) return;
  ppd.OpenUi("InputSlot", "Paper Source", "PickOne", 10,
             KeywordOf(c.profile.sources, c.profile.defaults.dmPublic.dmDefaultSource));
  for (const Choice& s : c.profile.sources) {
    ppd.Choice("InputSlot", s.keyword, s.label,
               SetPageDevice("/MediaPosition " + std::to_string(s.code)));
  }
  ppd.CloseUi("InputSlot");
}

void MediaTypes(PpdText& ppd, const PpdContents& c) {
  if (c.profile.media.empty()) return;
  ppd.OpenUi("MediaType", "Media Type", "PickOne", 10,
             KeywordOf(c.profile.media, c.profile.defaults.dmPrivate.PaperMedia));
  for (const Choice& m : c.profile.media) {
    // The medium goes into the header twice, as keyword and as the driver's code.
    ppd.Choice(
        "MediaType", m.keyword, m.label,
        SetPageDevice("/MediaType(" + m.keyword + ")/cupsMediaType " + std::to_string(m.code)));
  }
  ppd.CloseUi("MediaType");
}

void Duplex(PpdText& ppd, const PpdContents& c) {
  if (!c.profile.duplex) return;
  const SHORT duplex = c.profile.defaults.dmPublic.dmDuplex;
  // Vertical duplex binds on the long edge, so the back is not tumbled; horizontal binds on the
  // short edge and is. Any other value counts as one-sided.
  ppd.OpenUi("Duplex", "2-Sided Printing", "PickOne", 10,
             duplex == DMDUP_VERTICAL     ? "DuplexNoTumble"
             : duplex == DMDUP_HORIZONTAL ? "DuplexTumble"
                                          : "None");
  ppd.Choice("Duplex", "None", "Off", SetPageDevice("/Duplex false/Tumble false"));
  ppd.Choice("Duplex", "DuplexNoTumble", "Long Edge", SetPageDevice("/Duplex true/Tumble false"));
  ppd.Choice("Duplex", "DuplexTumble", "Short Edge", SetPageDevice("/Duplex true/Tumble true"));
  ppd.CloseUi("Duplex");
}

void Switch(PpdText& ppd, const char* option, const char* label, HeaderInteger slot, bool on) {
  ppd.OpenUi(option, label, "Boolean", 30, on ? "True" : "False");
  ppd.Choice(option, "False", "Off", SetPageDevice(IntegerEntry(slot, 0)));
  ppd.Choice(option, "True", "On", SetPageDevice(IntegerEntry(slot, 1)));
  ppd.CloseUi(option);
}

void DriverOptions(PpdText& ppd, const PpdContents& c) {
  const PrivateDevmode& d = c.profile.defaults.dmPrivate;
  ppd.Line("*OpenGroup: Driver/Driver Settings");
  if (!c.profile.colourPresets.empty()) {
    ppd.OpenUi(kColourPresetOption, "Colour Matching", "PickOne", 30,
               KeywordOf(c.profile.colourPresets, d.ColorMode));
    for (const Choice& p : c.profile.colourPresets) {
      ppd.Choice(kColourPresetOption, p.keyword, p.label,
                 SetPageDevice(IntegerEntry(HeaderInteger::kColourPreset, p.code)));
    }
    ppd.CloseUi(kColourPresetOption);
  }
  // Fine screen has no field of its own in the defaults: it is a resolution code that is neither
  // the plain 600 nor the plain 300 one. Together with Resolutions, such a default appears as 300
  // dpi with this switch on.
  const bool fine = d.Resolution != kResolutionCode600 && d.Resolution != kResolutionCode300;
  Switch(ppd, kFineScreenOption, "Fine Screen at 300 dpi", HeaderInteger::kFineScreen, fine);
  Switch(ppd, kTonerSaveOption, "Toner Save", HeaderInteger::kTonerSave, d.TonerSave == 1);
  Switch(ppd, kCompressionOption, "Compressed Data", HeaderInteger::kCompression, d.Compress == 1);
  std::string defaultStamp = kNoStamp;
  for (const Choice& s : c.profile.stamps) {
    // The text code counts only while stamping is on, so a default record with a stamp text but
    // Stamp off still shows no stamp.
    if (d.Stamp == 1 && s.code == d.StampText) defaultStamp = s.keyword;
  }
  ppd.OpenUi(kStampOption, "Stamp", "PickOne", 30, defaultStamp);
  ppd.Choice(kStampOption, kNoStamp, "None", SetPageDevice(IntegerEntry(HeaderInteger::kStamp, 0)));
  for (const Choice& s : c.profile.stamps) {
    // Stamp codes move up by one to leave 0 for no stamp, and IntegerEntry adds another: no stamp
    // is written as 1, code 0 as 2, code 3 as 5.
    ppd.Choice(kStampOption, s.keyword, s.label,
               SetPageDevice(IntegerEntry(HeaderInteger::kStamp, s.code + 1)));
  }
  ppd.CloseUi(kStampOption);
  ppd.Line("*CloseGroup: Driver");
}

}  // namespace

// An inch is 72 points or 254 tenths of a millimetre, so Letter's 2159 x 2794 gives exactly 612 x
// 792.
double TenthsMmToPoints(double tenths) { return tenths * 72.0 / 254.0; }

std::string WritePpd(const PpdContents& c) {
  PpdText ppd;
  const std::string& name = c.profile.deviceName;
  ppd.Line("*PPD-Adobe: \"4.3\"");
  ppd.Line("*% PPD file of the " + Translation(name) + ", made from its driver set's device");
  ppd.Line("*% description and device capabilities.");
  ppd.Attribute("FormatVersion", "4.3");
  ppd.Attribute("FileVersion", c.version);
  ppd.Line("*LanguageVersion: English");
  ppd.Line("*LanguageEncoding: ISOLatin1");
  ppd.Attribute("PCFileName", "QD5293.PPD");
  ppd.Attribute("Manufacturer", "QD");
  ppd.Attribute("Product", "(" + Translation(name) + ")");
  ppd.Attribute("ModelName", Translation(name));
  ppd.Attribute("ShortNickName", Translation(name));
  ppd.Attribute("NickName", Translation(name) + ", driver " + c.version);
  // Takes the name unchanged, while the attributes around it use its translated form.
  ppd.Attribute("1284DeviceID", qd5293::PrinterDeviceId(name));
  ppd.Attribute("PSVersion", "(3010.000) 0");
  ppd.Attribute("LanguageLevel", "3");
  ppd.Line("*ColorDevice: True");
  ppd.Line("*DefaultColorSpace: RGB");
  ppd.Line("*FileSystem: False");
  ppd.Attribute("Throughput", "1");
  ppd.Line("*LandscapeOrientation: Plus90");
  ppd.Line("*TTRasterizer: Type42");
  ppd.Line("*cupsVersion: 2.4");
  ppd.Line("*cupsModelNumber: 5293");
  // The printer makes the copies itself (the job settings' copy count), each page repeated:
  // with no Collate option, CUPS' filters make collated copies (PrinterCopies).
  ppd.Line(c.profile.MakesCopies() ? "*cupsManualCopies: False" : "*cupsManualCopies: True");
  ppd.Attribute("cupsFilter2",
                "application/vnd.cups-raster application/vnd.qd5293-printer 0 rastertoqd5293");
  // CUPS ignores this line when it knows cupsFilter2; it serves those that only know the older
  // keyword.
  ppd.Attribute("cupsFilter", "application/vnd.cups-raster 0 rastertoqd5293");
  PageSizes(ppd, c);
  ColourModels(ppd, c);
  Resolutions(ppd, c);
  Sources(ppd, c);
  MediaTypes(ppd, c);
  Duplex(ppd, c);
  DriverOptions(ppd, c);
  ppd.Line("*% End of QD5293.PPD");
  return ppd.text();
}

}  // namespace qdcups
