// The sheet scripts of the colour pages (tests/data/sheets/colour_*.sheet) run as a user's
// actions against the document sheet, and the job settings and registration file they leave.
#include "colour_sheet_fixture.h"

namespace qdtest {
namespace {

using ColourScripts = ColourSheetTest;

TEST_F(ColourScripts, RegisteringANameAndRefusingItAgain) {
  ASSERT_EQ(RunScript("colour_registration.sheet"), "");
  EXPECT_EQ(result(), CPSUI_OK);
  const ColourTable file = ColourFile();
  EXPECT_EQ(NameOf(file[6]), u"Warm");
  EXPECT_EQ(NameOf(file[7]), u"");
  EXPECT_EQ(Output().dmPrivate.ColorMode, 16);
  EXPECT_EQ(Output().dmPrivate.CustomColorMode, 255);
}

TEST_F(ColourScripts, TheDetailSheetsSlidersGiveTheUnregisteredSetting) {
  ASSERT_EQ(RunScript("colour_details.sheet"), "");
  const CustomColorData& u = Output().dmPrivate.CustomColor3;
  EXPECT_EQ(u.Lightness, 2);
  EXPECT_EQ(u.Red, -6);
  EXPECT_EQ(u.GammaEnable, 1);
  EXPECT_EQ(u.GammaStep, 4);
  EXPECT_EQ(Output().dmPrivate.CustomColorMode, 255);
}

TEST_F(ColourScripts, MonochromeOffersTheBlackDensityAlone) {
  ASSERT_EQ(RunScript("colour_monochrome.sheet"), "");
  EXPECT_EQ(Output().dmPrivate.ColorMode, 5);
  EXPECT_EQ(Output().dmPublic.dmColor, 1);
  EXPECT_EQ(Output().dmPrivate.CustomColor2.GammaEnable, 1) << "a preset adjustment";
  EXPECT_EQ(Output().dmPrivate.CustomColor2.GammaStep, -1);
}

}  // namespace
}  // namespace qdtest
