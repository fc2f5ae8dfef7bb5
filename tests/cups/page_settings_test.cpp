// The job settings the CUPS filter makes of a page header and the job's options, checked
// against the build's driver set: one table row per thing a CUPS job can ask for.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "header_fields.h"
#include "page_settings.h"
#include "printer_profile.h"
#include "raster_writer.h"

namespace {

using qdcups::HeaderInteger;
using qdcups::JobOptions;
using qdcups::PageSettings;
using qdcups::RasterKind;
using qdcupstest::A4Header;
using qdcupstest::PageHeader;

// The DEVMODE paper numbers DMPAPER_A4 and DMPAPER_LETTER, written out as the values the mapping
// has to store in dmPaperSize.
constexpr SHORT kA4 = 9;
constexpr SHORT kLetter = 1;

// Shares one profile between the tests of the suite. The printer is added and its description read
// once before the first test, and the profile is deleted after the last. Tests reach it only
// through a const reference, so no row can change the defaults that a later row compares with.
class PageSettingsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { printer_ = new qdcupstest::PrinterProfile(); }
  static void TearDownTestSuite() {
    delete printer_;
    printer_ = nullptr;
  }
  static const qdcups::DeviceProfile& Profile() { return printer_->profile(); }

  // Runs the texts through ParseJobOptions, so the mapping rows depend on the real parser as well.
  // It takes the options first, while the parser takes the copies first. A failed parse is
  // reported with EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a
  // value; the job is then returned as the parser left it.
  static JobOptions Job(const std::string& options, const std::string& copies = "1") {
    JobOptions job;
    std::string error;
    EXPECT_TRUE(qdcups::ParseJobOptions(copies, options, &job, &error)) << error;
    return job;
  }

  static qdcupstest::PrinterProfile* printer_;
};
qdcupstest::PrinterProfile* PageSettingsTest::printer_ = nullptr;

// The rows below show how slots count: 0, as A4Header leaves them, asks for nothing, so the option
// or the default holds. For toner save 1 is off and 2 is on, and preset 4 becomes ColorMode 3. A
// slot that is set wins over the job's option.
void SetSlot(cups_page_header2_t& h, HeaderInteger slot, unsigned value) {
  h.cupsInteger[static_cast<int>(slot)] = value;
}

// Stores a number in a header field of enumeration type, as a stream's bytes put it there.
template <typename Field>
void SetRaw(Field& field, unsigned value) {
  // Converting a number outside an enumeration's range to that type is undefined behaviour in C++,
  // so the bytes are copied instead. The assertion keeps the copy from writing past the field or
  // leaving part of it unset.
  static_assert(sizeof field == sizeof value);
  std::memcpy(&field, &value, sizeof value);
}

// One row: `header` changes a fresh A4 page, `options` and `copies` are the job's texts, and
// `check` looks at the result. `warnings` is the exact number expected, so a setting that is
// dropped silently fails the row just as a needless warning does.
struct MappingCase {
  const char* name;
  std::function<void(cups_page_header2_t&)> header;
  const char* options;
  const char* copies;
  std::function<void(const PageSettings&, const qdcups::DeviceProfile&)> check;
  size_t warnings;
};

// Each row changes one thing or a few from a plain A4 colour page at 600 dpi and checks only the
// settings this touches. To cover a new setting, add a row; the loop at the end needs no change.
TEST_F(PageSettingsTest, MapsEveryHeaderFieldAndOption) {
  const std::vector<MappingCase> cases = {
      {"A4 colour at 600 dpi", [](auto&) {}, "", "1",
       [](const PageSettings& p, const auto& profile) {
         // The paper number is kept twice, in the public and in the private part of the record,
         // and the two have to agree.
         EXPECT_EQ(p.record.dmPublic.dmPaperSize, kA4);
         EXPECT_EQ(p.record.dmPrivate.PaperSize, kA4);
         EXPECT_EQ(p.record.dmPublic.dmOrientation, DMORIENT_PORTRAIT);
         EXPECT_EQ(p.record.dmPublic.dmCopies, 1);
         EXPECT_EQ(p.record.dmPublic.dmDuplex, DMDUP_SIMPLEX);
         EXPECT_EQ(p.record.dmPublic.dmColor, DMCOLOR_COLOR);
         EXPECT_EQ(p.record.dmPrivate.Resolution, qdcups::kResolutionCode600);
         EXPECT_EQ(p.raster, RasterKind::kRgb);
         EXPECT_EQ(p.dpi, 600);
         // What the header does not ask for stays the printer's default.
         EXPECT_EQ(p.record.dmPrivate.TonerSave, profile.defaults.dmPrivate.TonerSave);
         EXPECT_EQ(p.record.dmPrivate.Compress, profile.defaults.dmPrivate.Compress);
         EXPECT_EQ(p.record.dmPrivate.PaperMedia, profile.defaults.dmPrivate.PaperMedia);
         EXPECT_EQ(p.record.dmPublic.dmDefaultSource, profile.defaults.dmPublic.dmDefaultSource);
       },
       0},
      {"Letter by its size although named otherwise",
       [](auto& h) { h = PageHeader("A4", 612, 792, 600); }, "", "1",
       [](const PageSettings& p, const auto&) {
         // 612 x 792 points are 8.5 x 11 inches, which is Letter. The measurements decide, and the
         // name "A4" in the header does not even cause a warning.
         EXPECT_EQ(p.record.dmPublic.dmPaperSize, kLetter);
       },
       0},
      {"A4 landscape: a page wider than long",
       [](auto& h) { h = PageHeader("A4.Transverse", 841.89, 595.28, 600); }, "", "1",
       [](const PageSettings& p, const auto&) {
         // The paper is still A4 although 841.89 x 595.28 matches it only with the sides
         // exchanged; the turn shows in the orientation alone.
         EXPECT_EQ(p.record.dmPublic.dmPaperSize, kA4);
         EXPECT_EQ(p.record.dmPublic.dmOrientation, DMORIENT_LANDSCAPE);
       },
       0},
      {"custom size 200 x 250 mm",
       [](auto& h) { h = PageHeader("Custom.200x250mm", 566.93, 708.66, 600); }, "", "1",
       [](const PageSettings& p, const auto&) {
         EXPECT_EQ(p.record.dmPublic.dmPaperSize, qdcups::kCustomPaper);
         // Both pairs of fields count tenths of a millimetre: 566.93 points * 254 / 72 is
         // 2000.003, and 708.66 points give 2499.995, which has to be rounded and not cut off. The
         // whole points in PageSize are too coarse for this, since 709 would give 2501.
         EXPECT_EQ(p.record.dmPublic.dmPaperWidth, 2000);
         EXPECT_EQ(p.record.dmPublic.dmPaperLength, 2500);
         EXPECT_EQ(p.record.dmPrivate.CustomPaperWidthMm, 2000);
         EXPECT_EQ(p.record.dmPrivate.CustomPaperLengthMm, 2500);
       },
       0},
      {"paper source by position", [](auto& h) { h.MediaPosition = 3; }, "", "1",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPublic.dmDefaultSource, 3); },
       0},
      {"unknown paper source", [](auto& h) { h.MediaPosition = 99; }, "", "1",
       [](const PageSettings& p, const auto& profile) {
         // A source the printer does not have falls back to the default with one warning; the page
         // is still accepted.
         EXPECT_EQ(p.record.dmPublic.dmDefaultSource, profile.defaults.dmPublic.dmDefaultSource);
       },
       1},
      {"media type by code", [](auto& h) { h.cupsMediaType = 2; }, "", "1",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPrivate.PaperMedia, 2); }, 0},
      {"media type by name", [](auto& h) { std::strcpy(h.MediaType, "labels"); }, "", "1",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPrivate.PaperMedia, 4); }, 0},
      {"unknown media type", [](auto& h) { std::strcpy(h.MediaType, "Foil"); }, "", "1",
       [](const PageSettings& p, const auto& profile) {
         EXPECT_EQ(p.record.dmPrivate.PaperMedia, profile.defaults.dmPrivate.PaperMedia);
       },
       1},
      {"long-edge duplex", [](auto& h) { h.Duplex = CUPS_TRUE; }, "", "1",
       [](const PageSettings& p, const auto&) {
         // DEVMODE names the duplex modes by the binding edge of an upright page: vertical is the
         // long edge.
         EXPECT_EQ(p.record.dmPublic.dmDuplex, DMDUP_VERTICAL);
       },
       0},
      {"short-edge duplex",
       [](auto& h) {
         h.Duplex = CUPS_TRUE;
         h.Tumble = CUPS_TRUE;
       },
       "", "1",
       [](const PageSettings& p, const auto&) {
         // Tumble turns the back page over, which makes the short edge the binding edge,
         // horizontal in DEVMODE.
         EXPECT_EQ(p.record.dmPublic.dmDuplex, DMDUP_HORIZONTAL);
       },
       0},
      // A stream may hold any number in a boolean field: not zero is true.
      {"duplex and tumble as numbers CUPS does not write",
       [](auto& h) {
         SetRaw(h.Duplex, 25209);
         // The two numbers catch different mistakes. 25209 fails a comparison with CUPS_TRUE, and
         // 0x80000000 has only its top bit set, so it turns negative as a signed int and fails a
         // test for greater than zero.
         SetRaw(h.Tumble, 0x80000000u);
       },
       "", "1",
       [](const PageSettings& p, const auto&) {
         EXPECT_EQ(p.record.dmPublic.dmDuplex, DMDUP_HORIZONTAL);
       },
       0},
      {"copies", [](auto&) {}, "", "3",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPublic.dmCopies, 3); }, 0},
      // The printer repeats each page: collated copies are CUPS' (the document sent again).
      {"collated copies", [](auto&) {}, "collate", "3",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPublic.dmCopies, 1); }, 0},
      {"uncollated copies", [](auto&) {}, "nocollate", "3",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPublic.dmCopies, 3); }, 0},
      {"collated copies by the IPP document handling", [](auto&) {},
       "multiple-document-handling=separate-documents-collated-copies", "3",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPublic.dmCopies, 1); }, 0},
      {"uncollated sheets by the IPP sheet collation", [](auto&) {}, "sheet-collate=uncollated",
       "3", [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPublic.dmCopies, 3); },
       0},
      {"more collated copies than the printer makes", [](auto&) {}, "Collate=True", "100000",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPublic.dmCopies, 1); }, 0},
      {"more copies than the printer makes", [](auto&) {}, "", "100000",
       [](const PageSettings& p, const auto& profile) {
         // Too many copies are cut to the printer's limit with a warning. The collated row above
         // asks for 100000 as well but gets 1 and no warning, because there the printer repeats
         // nothing and its limit is not touched.
         EXPECT_EQ(p.record.dmPublic.dmCopies, profile.maxCopies);
       },
       1},
      {"grey raster", [](auto& h) { h = PageHeader("A4", 595.28, 841.89, 600, true); }, "", "1",
       [](const PageSettings& p, const auto&) {
         // No option asks for monochrome here; the setting follows from the colour space of the
         // raster.
         EXPECT_EQ(p.record.dmPublic.dmColor, DMCOLOR_MONOCHROME);
         EXPECT_EQ(p.raster, RasterKind::kGrey);
       },
       0},
      {"black raster",
       [](auto& h) {
         h = PageHeader("A4", 595.28, 841.89, 600, true);
         // Only the colour space changes; the layout stays one byte per pixel. The values mean the
         // opposite, though: 255 is white in luminance and full ink in black, so the two need
         // different raster kinds even though dmColor is the same.
         h.cupsColorSpace = CUPS_CSPACE_K;
       },
       "", "1",
       [](const PageSettings& p, const auto&) {
         EXPECT_EQ(p.record.dmPublic.dmColor, DMCOLOR_MONOCHROME);
         EXPECT_EQ(p.raster, RasterKind::kBlack);
       },
       0},
      {"300 dpi", [](auto& h) { h = PageHeader("A4", 595.28, 841.89, 300); }, "", "1",
       [](const PageSettings& p, const auto&) {
         // The resolution is given twice, as the driver's code in the record and as plain dots per
         // inch in `dpi`, and both have to follow the header.
         EXPECT_EQ(p.record.dmPrivate.Resolution, qdcups::kResolutionCode300);
         EXPECT_EQ(p.dpi, 300);
       },
       0},
      {"300 dpi with the fine screen",
       [](auto& h) {
         h = PageHeader("A4", 595.28, 841.89, 300);
         SetSlot(h, HeaderInteger::kFineScreen, 2);
       },
       "", "1",
       [](const PageSettings& p, const auto&) {
         EXPECT_EQ(p.record.dmPrivate.Resolution, qdcups::kResolutionCode300Fine);
       },
       0},
      {"the fine screen does nothing at 600 dpi",
       [](auto& h) { SetSlot(h, HeaderInteger::kFineScreen, 2); }, "", "1",
       [](const PageSettings& p, const auto&) {
         // The request is ignored without a warning, and the code stays the one for plain 600 dpi.
         EXPECT_EQ(p.record.dmPrivate.Resolution, qdcups::kResolutionCode600);
       },
       0},
      {"toner save by the PPD's header slot",
       [](auto& h) { SetSlot(h, HeaderInteger::kTonerSave, 2); }, "", "1",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPrivate.TonerSave, 1); }, 0},
      {"toner save by the job's option", [](auto&) {}, "tonersave=on", "1",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPrivate.TonerSave, 1); }, 0},
      {"the header slot wins over the option",
       [](auto& h) { SetSlot(h, HeaderInteger::kTonerSave, 1); }, "TonerSave=true", "1",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPrivate.TonerSave, 0); }, 0},
      {"toner save neither on nor off", [](auto&) {}, "TonerSave=maybe", "1",
       [](const PageSettings& p, const auto& profile) {
         EXPECT_EQ(p.record.dmPrivate.TonerSave, profile.defaults.dmPrivate.TonerSave);
       },
       1},
      {"compression off", [](auto& h) { SetSlot(h, HeaderInteger::kCompression, 1); }, "", "1",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPrivate.Compress, 0); }, 0},
      {"compression on by option", [](auto&) {}, "ImageCompression=True", "1",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPrivate.Compress, 1); }, 0},
      {"stamp by header slot (entry 1)", [](auto& h) { SetSlot(h, HeaderInteger::kStamp, 3); }, "",
       "1",
       [](const PageSettings& p, const auto& profile) {
         // Guards the access to entry 1 below. A failed ASSERT leaves only this lambda, so the
         // loop still compares the warnings of the row.
         ASSERT_GT(profile.stampTable.size(), 1u);
         EXPECT_EQ(p.record.dmPrivate.Stamp, 1);
         // Compares every byte of the entry, padding included, so the record has to hold an exact
         // copy of it. Slot 3 leads to entry 1, two less than the slot number.
         EXPECT_EQ(
             std::memcmp(&p.record.dmPrivate.StampData, &profile.stampTable[1], sizeof(StampInfo)),
             0);
       },
       0},
      {"stamp by option keyword", [](auto&) {}, "Stamp=COPY", "1",
       [](const PageSettings& p, const auto& profile) {
         // Stamp is a switch and not an index: it is 1 for entry 2 here just as for entry 1 above.
         // Which stamp is printed shows only in StampData.
         EXPECT_EQ(p.record.dmPrivate.Stamp, 1);
         EXPECT_EQ(
             std::memcmp(&p.record.dmPrivate.StampData, &profile.stampTable[2], sizeof(StampInfo)),
             0);
       },
       0},
      {"no stamp", [](auto&) {}, "stamp=none", "1",
       [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPrivate.Stamp, 0); }, 0},
      {"unknown stamp", [](auto&) {}, "Stamp=WHATEVER", "1",
       [](const PageSettings& p, const auto& profile) {
         EXPECT_EQ(p.record.dmPrivate.Stamp, profile.defaults.dmPrivate.Stamp);
       },
       1},
      {"colour matching preset", [](auto& h) { SetSlot(h, HeaderInteger::kColourPreset, 4); }, "",
       "1", [](const PageSettings& p, const auto&) { EXPECT_EQ(p.record.dmPrivate.ColorMode, 3); },
       0},
      {"a grey page keeps its colour mode whatever the preset",
       [](auto& h) {
         h = PageHeader("A4", 595.28, 841.89, 600, true);
         SetSlot(h, HeaderInteger::kColourPreset, 4);
       },
       "", "1",
       [](const PageSettings& p, const auto& profile) {
         // The same preset sets ColorMode to 3 on a colour page. On a grey page it has no effect
         // and gives no warning.
         EXPECT_EQ(p.record.dmPrivate.ColorMode, profile.defaults.dmPrivate.ColorMode);
       },
       0},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Header, page and error are new for each row, so no change or warning carries over to the
    // next.
    cups_page_header2_t h = A4Header();
    c.header(h);
    PageSettings page;
    std::string error;
    // Ends the whole test at the first row that is refused, since the checks below would otherwise
    // read a page that was not filled in.
    ASSERT_TRUE(qdcups::MapPageHeader(h, Job(c.options, c.copies), Profile(), &page, &error))
        << error;
    c.check(page, Profile());
    // The first warning is shown when the count is wrong; front() must not be called on an empty
    // list.
    EXPECT_EQ(page.warnings.size(), c.warnings)
        << (page.warnings.empty() ? "" : page.warnings.front());
  }
}

// A stream's text fields need not end in a terminator: the paper name is the header's last
// field, the media type is followed by the output type.
TEST_F(PageSettingsTest, ReadsTextFieldsThatFillTheirWholeField) {
  cups_page_header2_t h = A4Header();
  // Leaves no terminator in the field. As nothing follows it in the header, a reader that looks
  // for one would run past the end of the structure.
  std::memset(h.cupsPageSizeName, 'A', sizeof h.cupsPageSizeName);
  std::memset(h.MediaType, 'x', sizeof h.MediaType);
  // A media type read past its end would pick up this text, and the exact comparison of the
  // warning below would fail.
  std::strcpy(h.OutputType, "Tail");
  PageSettings page;
  std::string error;
  ASSERT_TRUE(qdcups::MapPageHeader(h, Job(""), Profile(), &page, &error)) << error;
  // The meaningless name does no harm, because the paper is found by its size.
  EXPECT_EQ(page.record.dmPublic.dmPaperSize, kA4);
  ASSERT_EQ(page.warnings.size(), 1u);
  EXPECT_EQ(page.warnings[0], "media type '" + std::string(sizeof h.MediaType, 'x') +
                                  "' is not one of the printer's; the default is used");
}

// Each row pairs a change to a good A4 page with a part of the error it must cause. The text
// matters as much as the refusal: it shows that the page failed for the intended reason and not at
// some other check.
TEST_F(PageSettingsTest, RefusesPagesThePrinterCannotPrint) {
  const std::vector<std::pair<std::function<void(cups_page_header2_t&)>, const char*>> cases = {
      {[](auto& h) { h = PageHeader("A4", 595.28, 841.89, 1200); }, "300 or 600 dpi"},
      {[](auto& h) { h.HWResolution[1] = 300; }, "300 or 600 dpi"},
      {[](auto& h) { h.cupsBitsPerColor = 16; }, "8-bit chunked"},
      {[](auto& h) { h.cupsColorOrder = CUPS_ORDER_PLANAR; }, "8-bit chunked"},
      {[](auto& h) { h.cupsColorSpace = CUPS_CSPACE_CMYK; }, "RGB or grey"},
      // Numbers no enumeration of the header has, as a damaged stream holds them.
      {[](auto& h) { SetRaw(h.cupsColorSpace, 25209); }, "not colour space 25209"},
      {[](auto& h) { SetRaw(h.cupsColorOrder, 0xFFFFFFFFu); }, "colour order 4294967295"},
      {[](auto& h) { h.cupsBytesPerLine = h.cupsWidth; }, "pixel layout"},
      {[](auto& h) { h.cupsHeight = 0; }, "pixel layout"},
      // An A4 page at 600 dpi is 4961 pixels wide.
      {[](auto& h) {
         // Two pixels more than the sheet holds. The line length is raised to match, 3 * 4963 =
         // 14889 bytes, so that the row does not fail as a wrong pixel layout instead.
         h.cupsWidth = 4963;
         h.cupsBytesPerLine = 3 * 4963;
       },
       "longer than the 4961-pixel width"},
      {[](auto& h) { h.cupsBytesPerLine = 0xFFFFFFFFu; }, "4294967295 bytes"},
      {[](auto& h) {
         // The size is held twice, in whole points and in fractions of a point, and both are
         // cleared.
         h.PageSize[0] = h.PageSize[1] = 0;
         h.cupsPageSize[0] = h.cupsPageSize[1] = 0;
       },
       "no page size"},
      // 50 x 50 mm: below the smallest custom size.
      {[](auto& h) { h = PageHeader("Custom.50x50mm", 141.73, 141.73, 600); }, "custom size"},
  };
  for (const auto& [change, message] : cases) {
    SCOPED_TRACE(message);
    cups_page_header2_t h = A4Header();
    change(h);
    PageSettings page;
    std::string error;
    // EXPECT rather than ASSERT, so that one page wrongly accepted does not hide the rows after
    // it.
    EXPECT_FALSE(qdcups::MapPageHeader(h, Job(""), Profile(), &page, &error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

// "2x" is in the list because a parser that stops at the first non-digit would take it as 2, and
// the empty text because it must not count as a default of one copy.
TEST(JobOptions, CopiesMustBeACountAndOptionNamesIgnoreCase) {
  for (const char* bad : {"0", "-1", "abc", "2x", ""}) {
    JobOptions job;
    std::string error;
    EXPECT_FALSE(qdcups::ParseJobOptions(bad, "", &job, &error)) << bad;
    EXPECT_NE(error.find("copies"), std::string::npos);
  }
  JobOptions job;
  std::string error;
  // The quotes keep the blank inside one value and are not part of it: Find returns a b.
  ASSERT_TRUE(qdcups::ParseJobOptions("2", "Media=A4 TonerSave=True job-name='a b'", &job, &error));
  EXPECT_EQ(job.copies, 2);
  // Find returns a pointer, so it is checked before it is followed. Names match in any case, while
  // the value keeps the spelling of the job.
  ASSERT_NE(job.Find("tonersave"), nullptr);
  EXPECT_EQ(*job.Find("TONERSAVE"), "True");
  ASSERT_NE(job.Find("job-name"), nullptr);
  EXPECT_EQ(*job.Find("job-name"), "a b");
  // An option the job does not have gives a null pointer, not an empty value.
  EXPECT_EQ(job.Find("missing"), nullptr);
}

}  // namespace
