// qd5293 sheet on the paper page: scripts that change paper size, print paper, layout,
// orientation, copies, source, media, duplex and the custom size, and the job settings they
// give.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "files.h"
#include "temp_home.h"
#include "tool_result.h"

namespace {

// Plays paper page scripts through the sheet command and checks the job settings that come out as
// JSON. Each test runs one script in a fresh platform home, without adding a printer, and reads
// the resulting fields by name. Custom sizes appear in tenths of a millimetre and in hundredths of
// an inch, and much of the checking concerns which of the two was typed and which was derived.
class PaperSheetCommand : public ::testing::Test {
 protected:
  // The fields of the record the script's sheet gave (--json), after checking it ran to OK.
  nlohmann::json Fields(const std::string& script) {
    const qdtest::ToolResult r =
        qdtest::RunTool(home_.path(), "sheet --json --script '" QD_SHEET_SCRIPTS "/" + script + "'",
                        dir_.File("stderr.txt"));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string& out = r.out;
    // An empty object lets the caller's own emptiness check stop the test, where parsing nothing
    // would throw.
    if (out.empty()) return nlohmann::json::object();
    const auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["result"], "ok");
    return j["record"]["fields"];
  }
  std::string WinIni() { return qdtest::ReadFileBytes(home_.path() + "/windows/WIN.INI"); }

  qdtest::TempHome home_;
  qdtest::TempDir dir_;
};

TEST_F(PaperSheetCommand, PaperSizeOrientationCopiesSourceAndACustomSize) {
  const auto f = Fields("paper.sheet");
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f["dmPaperSize"], 256);
  EXPECT_EQ(f["PaperSize"], 256);
  EXPECT_EQ(f["dmPaperWidth"], 2105);
  EXPECT_EQ(f["dmPaperLength"], 2500);
  EXPECT_EQ(f["SizeUnit"], 1);
  EXPECT_EQ(f["CustomPaperWidthMm"], 2105);
  EXPECT_EQ(f["CustomPaperLengthMm"], 2500);
  // Derived from the millimetres and cut, not rounded: 2105 x 100 / 254 = 828.7 gives 828, and
  // 2500 x 100 / 254 = 984.3 gives 984.
  EXPECT_EQ(f["CustomPaperWidthInch"], 828);
  EXPECT_EQ(f["CustomPaperLengthInch"], 984);
  EXPECT_EQ(f["PrintPaper"], 290);
  EXPECT_EQ(f["Layout"], 1) << "a custom size is printed one to a sheet";
  EXPECT_EQ(f["dmOrientation"], 2);
  EXPECT_EQ(f["dmCopies"], 12);
  EXPECT_EQ(f["dmDefaultSource"], 1);
}

TEST_F(PaperSheetCommand, InchesShownAndConfirmedKeepTheStoredMillimetres) {
  const auto f = Fields("custom_inches.sheet");
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f["SizeUnit"], 2);
  EXPECT_EQ(f["CustomPaperWidthInch"], 850);
  EXPECT_EQ(f["CustomPaperLengthInch"], 1100);
  EXPECT_EQ(f["CustomPaperWidthMm"], 2100) << "not 850 x 254 / 100 = 2159";
  // Converting 1100 would give 2794, so the stored length was not recomputed either.
  EXPECT_EQ(f["CustomPaperLengthMm"], 2970);
  EXPECT_EQ(f["dmPaperWidth"], 2100);
}

TEST_F(PaperSheetCommand, ACancelledCustomSizeLeavesThePaperChosenBefore) {
  const auto f = Fields("custom_cancel.sheet");
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f["dmPaperSize"], 8);
  // The width of paper size 8 (A3), not of the custom size, whose stored values below are
  // untouched.
  EXPECT_EQ(f["dmPaperWidth"], 2970);
  EXPECT_EQ(f["SizeUnit"], 1);
  EXPECT_EQ(f["CustomPaperWidthMm"], 2100);
  EXPECT_EQ(f["CustomPaperWidthInch"], 850);
}

TEST_F(PaperSheetCommand, ScalingAndTheDecimalPlacesOfEachUnit) {
  const auto f = Fields("paper_scaling.sheet");
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f["dmPaperSize"], 256);
  EXPECT_EQ(f["SizeUnit"], 2);
  // The division gives 584.6, and the fraction is dropped.
  EXPECT_EQ(f["CustomPaperWidthInch"], 584) << "148.5 mm = 14850 x 10 / 254 hundredths";
  // Going back, 584 x 254 / 100 = 1483.4, so the original 1485 is lost to the two truncations.
  EXPECT_EQ(f["CustomPaperWidthMm"], 1483) << "stored from the inches when the length was typed";
  EXPECT_EQ(f["CustomPaperLengthInch"], 1225);
  // That is 31115 hundredths, kept as 3111 tenths.
  EXPECT_EQ(f["CustomPaperLengthMm"], 3111) << "12.25 in = 1225 x 254 / 10 hundredths of a mm";
}

TEST_F(PaperSheetCommand, DuplexAgainstMediaAndTheWarnings) {
  const auto f = Fields("duplex_media.sheet");
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f["PaperMedia"], 5);
  // 1 is the DEVMODE value for one-sided printing.
  EXPECT_EQ(f["dmDuplex"], 1);
  EXPECT_EQ(f["DuplexMemoryDisplay"], 0);
  // The choice to hide the warning must reach both the record and WIN.INI in the platform home.
  EXPECT_NE(WinIni().find("Display=Off"), std::string::npos) << WinIni();
}

}  // namespace
