// The sheet scripts of the colour pages (tests/data/sheets/colour_*.sheet) run as a user's
// actions against the document sheet, and the job settings and registration file they leave.
#include "colour_sheet_fixture.h"

namespace qdtest {
namespace {

using ColourScripts = ColourSheetTest;

// RunScript returns an empty string on success and otherwise the script name, line and reason, so
// a failed comparison shows where the script stopped. The empty name in entry 7 shows that the
// second attempt took no entry.
TEST_F(ColourScripts, RegisteringANameAndRefusingItAgain) {
  ASSERT_EQ(RunScript("colour_registration.sheet"), "");
  EXPECT_EQ(result(), CPSUI_OK);
  const ColourTable file = ColourFile();
  EXPECT_EQ(NameOf(file[6]), u"Warm");
  EXPECT_EQ(NameOf(file[7]), u"");
  EXPECT_EQ(Output().dmPrivate.ColorMode, 16);
  EXPECT_EQ(Output().dmPrivate.CustomColorMode, 255);
}

// The slider values arrive in CustomColor3, the unregistered setting, so CustomColorMode has to be
// 255 as well.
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
  // Monochrome counts as a preset, so its adjustment goes to CustomColor2 and not to CustomColor3.
  EXPECT_EQ(Output().dmPrivate.CustomColor2.GammaEnable, 1) << "a preset adjustment";
  EXPECT_EQ(Output().dmPrivate.CustomColor2.GammaStep, -1);
}

// The script starts from entry 7 with Lightness 4. Moving the slider copies the entry into
// CustomColor3, where Lightness becomes 5, and switches the job to 255. CustomColor1, the setting
// in effect, follows to 5, and the file still has 4.
TEST_F(ColourScripts, ASliderMoveMakesARegisteredSettingAnUnregisteredOne) {
  ColourTable table = WithRegisteredNames(ColourFile(), {u"Warm", u"Cool"});
  table[7].Lightness = 4;
  table[7].BaseColor = 2;
  WriteColourFile(table);
  const auto input = Input([](DriverDevmode& d) {
    d.dmPrivate.ColorMode = 16;
    d.dmPrivate.CustomColorMode = 7;
  });
  ASSERT_EQ(RunScript("colour_registered.sheet", &input), "");
  const PrivateDevmode& out = Output().dmPrivate;
  EXPECT_EQ(out.CustomColorMode, 255);
  EXPECT_EQ(out.CustomColor3.Lightness, 5);
  EXPECT_EQ(out.CustomColor3.BaseColor, 2) << "the entry's values, edited";
  EXPECT_EQ(out.CustomColor1.Lightness, 5);
  EXPECT_EQ(ColourFile()[7].Lightness, 4) << "the registered entry stays";
}

TEST_F(ColourScripts, TenNamesRefuseRegisteringUntilTheFirstIsDeleted) {
  // Ten names fill entries 6 to 15 completely, so no entry is free when the script starts.
  WriteColourFile(WithRegisteredNames(ColourFile(), {u"One", u"Two", u"Three", u"Four", u"Five",
                                                     u"Six", u"Seven", u"Eight", u"Nine", u"Ten"}));
  const auto input = Input([](DriverDevmode& d) {
    d.dmPrivate.ColorMode = 16;
    d.dmPrivate.CustomColorMode = 255;
  });
  ASSERT_EQ(RunScript("colour_ten_names.sheet", &input), "");
  const ColourTable file = ColourFile();
  EXPECT_EQ(NameOf(file[6]), u"Two");
  EXPECT_EQ(NameOf(file[14]), u"Ten");
  EXPECT_EQ(NameOf(file[15]), u"");
  EXPECT_EQ(file[15].Number, 15) << "entries keep their numbers";
  EXPECT_EQ(Output().dmPrivate.CustomColorMode, 255);
}

// A dmDuplex of 1 means single-sided, so any other value shows that duplex was turned on.
TEST_F(ColourScripts, ThePrintModeDialogFollowsTheColourPage) {
  ASSERT_EQ(RunScript("print_mode.sheet"), "");
  EXPECT_EQ(Output().dmPrivate.ColorMode, 2);
  EXPECT_EQ(Output().dmPrivate.Resolution, -4);
  EXPECT_NE(Output().dmPublic.dmDuplex, 1) << "duplex printing on";
}

}  // namespace
}  // namespace qdtest
