// The printer's profile read through the shipped driver set, and jobs' IPP options put into
// the job settings record.
#include "job_settings_mapping.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "driver_data.h"
#include "printer_app.h"
#include "temp_home.h"

namespace {

// Opens the printer application afresh for each test and checks both directions of its settings:
// the profile read from the driver set, and the driver record made from a job's options. Options()
// turns a table row into the PAPPL structure, MapJobOptions fills the record using the profile in
// app_, and the row's remaining fields say what the record or the refusal must be. SetUp must
// succeed first, since the tests read app_.profile without checking it again.
class PrinterAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(qdpappl::OpenPrinterApp(dir_.path(), &app_, &error)) << error;
  }

  // Members are destroyed in reverse order, so app_ goes before dir_, whose path it was opened
  // with.
  qdtest::TempHome home_;
  qdtest::TempDir dir_;
  qdpappl::PrinterApp app_;
};

TEST_F(PrinterAppTest, ProfileComesFromTheDriverSet) {
  const qdpappl::PrinterProfile& p = app_.profile;
  EXPECT_EQ(p.deviceName, "QD5293 Colour Page Printer");
  // The counts are asserted, not just expected, because the lines after them index or search these
  // lists.
  ASSERT_EQ(p.papers.size(), 16u);  // the EPD's paper sizes without the custom size
  const qdpappl::Paper* a4 = p.FindPaper(9);
  ASSERT_NE(a4, nullptr);
  EXPECT_EQ(a4->keyword, "iso_a4_210x297mm");
  EXPECT_EQ(a4->width, 21000);
  // The graphics driver leaves 5 mm at the left and top and prints 2362 x 3401 pixels at
  // 300 dpi.
  EXPECT_EQ(a4->left, 500);
  EXPECT_EQ(a4->top, 500);
  // Right and bottom margins are what the sheet has left after the left or top margin and the
  // printable pixels: 502 and 405 hundredths of a millimetre, so they need not equal the 500 at
  // the left and top.
  EXPECT_EQ(a4->right, 21000 - 500 - 19998);   // 2362 px = 199.98 mm
  EXPECT_EQ(a4->bottom, 29700 - 500 - 28795);  // 3401 px = 287.95 mm
  const qdpappl::Paper* wide = p.FindPaper(270);
  ASSERT_NE(wide, nullptr);
  EXPECT_GT(wide->left, 1000);  // A3 Wide keeps wider side margins
  EXPECT_EQ(p.customSize.minWidth, 9000);
  EXPECT_EQ(p.customSize.maxLength, 48300);
  ASSERT_EQ(p.resolutions.size(), 2u);
  EXPECT_EQ(p.resolutions[0].dpi, 300);
  EXPECT_EQ(p.resolutions[0].code, -2);
  EXPECT_EQ(p.resolutions[1].dpi, 600);
  EXPECT_EQ(p.resolutions[1].code, -4);
  EXPECT_TRUE(p.colour);
  EXPECT_TRUE(p.duplex);
  EXPECT_EQ(p.maxCopies, 999);
  ASSERT_EQ(p.sources.size(), 4u);
  EXPECT_EQ(p.sources[0].keyword, "auto");
  EXPECT_EQ(p.sources[2].keyword, "tray-2");
  // The code is the driver's own number, not the position in the list: index 2 holds code 3. Jobs
  // asking for tray-2 must get this code in their record.
  EXPECT_EQ(p.sources[2].code, 3);
  ASSERT_EQ(p.mediaTypes.size(), 5u);
  EXPECT_EQ(p.mediaTypes[0].keyword, "stationery");
  const std::vector<std::string> names = qdpappl::MediaNames(p);
  // The 16 papers come first, then two names for the smallest and largest custom size, which makes
  // 18.
  ASSERT_EQ(names.size(), 18u);
  EXPECT_EQ(names[16], "custom_min_90x139mm");
  EXPECT_EQ(names[17], "custom_max_329x483mm");
}

// One row of the job table: the options sent, then the record expected from them. Sizes sent are
// in hundredths of a millimetre, while paperWidth and paperLength are in tenths, as DEVMODE holds
// them.
struct Job {
  const char* name;
  const char* media;
  int width, length;
  const char* source;
  const char* type;
  pappl_color_mode_t colour;
  int dpi;
  pappl_sides_t sides;
  int copies;
  qdpappl::Copies copiesBy;
  // The record, or the start of the refusal.
  SHORT paper, paperWidth, paperLength, bin, dmColor, resolution, duplex, dmCopies;
  BYTE paperMedia;
  // Null means the job must be accepted. Otherwise the job must fail and the expected record
  // fields are ignored, which is why those rows hold zeros.
  const char* refusal;
};

pappl_pr_options_t Options(const Job& j) {
  // Zeroing first leaves every option not set below at zero, and snprintf cuts a long name to the
  // field and keeps it terminated.
  pappl_pr_options_t o{};
  std::snprintf(o.media.size_name, sizeof o.media.size_name, "%s", j.media);
  o.media.size_width = j.width;
  o.media.size_length = j.length;
  std::snprintf(o.media.source, sizeof o.media.source, "%s", j.source);
  std::snprintf(o.media.type, sizeof o.media.type, "%s", j.type);
  o.print_color_mode = j.colour;
  o.printer_resolution[0] = o.printer_resolution[1] = j.dpi;
  o.sides = j.sides;
  o.copies = j.copies;
  return o;
}

TEST_F(PrinterAppTest, JobOptionsBecomeTheJobSettings) {
  using qdpappl::Copies;
  constexpr auto kColour = PAPPL_COLOR_MODE_COLOR;
  constexpr auto kMono = PAPPL_COLOR_MODE_MONOCHROME;
  constexpr auto kOne = PAPPL_SIDES_ONE_SIDED;
  constexpr auto kLong = PAPPL_SIDES_TWO_SIDED_LONG_EDGE;
  constexpr auto kShort = PAPPL_SIDES_TWO_SIDED_SHORT_EDGE;
  // clang-format off
  const Job jobs[] = {
      {"A4 by name", "iso_a4_210x297mm", 21000, 29700, "", "", kColour, 600, kOne, 1,
       Copies::kByPrinter, 9, 2100, 2970, 7, 2, -4, 1, 1, 1, nullptr},
      {"Letter by its size, turned", "", 27940, 21590, "tray-2", "labels", kMono, 300, kLong, 3,
       Copies::kByPrinter, 1, 2159, 2794, 3, 1, -2, 2, 3, 4, nullptr},
      {"PWG size of the driver's tenths", "na_executive_7.25x10.5in", 18415, 26670, "auto", "",
       kColour, 600, kShort, 4, Copies::kByPappl, 7, 1841, 2667, 7, 2, -4, 3, 1, 1, nullptr},
      {"custom size", "custom_200x250mm", 20000, 25000, "", "", PAPPL_COLOR_MODE_AUTO, 300,
       kOne, 1, Copies::kByPrinter, 256, 2000, 2500, 7, 2, -2, 1, 1, 1, nullptr},
      {"too large", "custom_400x600mm", 40000, 60000, "", "", kColour, 600, kOne, 1,
       Copies::kByPrinter, 0, 0, 0, 0, 0, 0, 0, 0, 0, "media 'custom_400x600mm'"},
      {"unknown source", "iso_a4_210x297mm", 21000, 29700, "tray-9", "", kColour, 600, kOne, 1,
       Copies::kByPrinter, 0, 0, 0, 0, 0, 0, 0, 0, 0, "media-source 'tray-9'"},
      {"unknown type", "iso_a4_210x297mm", 21000, 29700, "", "glossy", kColour, 600, kOne, 1,
       Copies::kByPrinter, 0, 0, 0, 0, 0, 0, 0, 0, 0, "media-type 'glossy'"},
      {"unknown resolution", "iso_a4_210x297mm", 21000, 29700, "", "", kColour, 450, kOne, 1,
       Copies::kByPrinter, 0, 0, 0, 0, 0, 0, 0, 0, 0, "printer-resolution 450x450dpi"},
      {"too many copies", "iso_a4_210x297mm", 21000, 29700, "", "", kColour, 600, kOne, 1000,
       Copies::kByPrinter, 0, 0, 0, 0, 0, 0, 0, 0, 0, "copies 1000"},
  };
  // clang-format on
  for (const Job& j : jobs) {
    SCOPED_TRACE(j.name);
    // A fresh zeroed record for each job keeps values of the previous one from hiding a field that
    // was not written.
    DriverDevmode record{};
    std::string error;
    const bool mapped =
        qdpappl::MapJobOptions(app_.profile, Options(j), j.copiesBy, &record, &error);
    if (j.refusal != nullptr) {
      EXPECT_FALSE(mapped);
      // rfind with position 0 matches only at the start, so the message must begin with the
      // attribute and its value but may go on after that.
      EXPECT_EQ(error.rfind(j.refusal, 0), 0u) << error;
      continue;
    }
    ASSERT_TRUE(mapped) << error;
    const DEVMODEW& d = record.dmPublic;
    EXPECT_EQ(d.dmPaperSize, j.paper);
    // The paper code is held in both the public and the private part, and the two must agree.
    EXPECT_EQ(record.dmPrivate.PaperSize, j.paper);
    // A sheet given sideways is stored upright: 27940 by 21590 is found as Letter and recorded as
    // 2159 by 2794. The executive width of 18415 is expected as 1841, not rounded up.
    EXPECT_EQ(d.dmPaperWidth, j.paperWidth);
    EXPECT_EQ(d.dmPaperLength, j.paperLength);
    // An empty source gives the same bin, 7, as "auto"; an unknown name is refused instead of
    // falling back to it.
    EXPECT_EQ(d.dmDefaultSource, j.bin);
    EXPECT_EQ(d.dmColor, j.dmColor);
    EXPECT_EQ(record.dmPrivate.Resolution, j.resolution);
    EXPECT_EQ(d.dmDuplex, j.duplex);
    // With kByPappl the record asks for a single copy, even though the job wants 4; with
    // kByPrinter the 3 copies go into the record. Passing on the number in both cases would
    // multiply the copies.
    EXPECT_EQ(d.dmCopies, j.dmCopies);
    EXPECT_EQ(record.dmPrivate.PaperMedia, j.paperMedia);
    EXPECT_EQ(d.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(record.dmPrivate.Layout, 1);
    // dmFields tells which DEVMODE members are in use, so a paper size without its bit could be
    // ignored.
    EXPECT_NE(d.dmFields & DM_PAPERSIZE, 0u);
  }
}

}  // namespace
