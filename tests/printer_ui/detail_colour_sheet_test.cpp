// The detail colour sheet: its pages by the colour mode, a registered setting turned into an
// unregistered one by the first slider move, cancel putting everything back, the density
// sliders of monochrome printing, the two defaults buttons, the base colour and the live
// preview.
#include <algorithm>
#include <cstring>

#include "colour/detail_color_sheet.h"
#include "colour_sheet_fixture.h"
#include "platform/prsht.h"

namespace qdtest {
namespace {
namespace detail_colour_sheet_test {

using platform::ui::Describe;
using platform::ui::Scroll;

using DetailColourSheet = ColourSheetTest;

// Control ids on the colour page and on the two detail pages. The text that shows a slider's value
// has the id one above its slider, such as 5008 and 5009, so the tests read the cyan value as
// kCyan + 1.
enum : int {
  kCustom = 1506,
  kCustomSetting = 1508,
  kDetails = 1523,
  kRegister = 1526,
  kPreview = 5002,
  kSample = 5003,
  kLightness = 5008,
  kLightnessValue = 5009,
  kSaturationValue = 5015,
  kContrastValue = 5021,
  kRedValue = 5030,
  kBaseColor = 5045,
  kSettingDefaults = 5046,
  kBalance = 5047,
  kDensityOn = 5502,
  kBlack = 5509,
  kBlackValue = 5510,
  kCyanLabel = 5512,
  kCyan = 5513,
  kMagenta = 5517,
  kYellow = 5521,
  kYellowValue = 5522,
  kDensityDefaults = 5524,
};

// Builds a colour file entry with several non-zero adjustments, so that a reset to the defaults
// can be seen. The value-initialised entry supplies the zero after the copied characters, which
// means that name has to be shorter than the Name array.
CustomColorData Registered(const char16_t* name, BYTE number) {
  CustomColorData entry{};
  entry.Number = number;
  std::copy(name, name + std::char_traits<char16_t>::length(name), entry.Name);
  entry.BaseColor = 3;
  entry.Preview = 2;
  entry.Lightness = 4;
  entry.Contrast = -2;
  entry.Red = 1;
  entry.GammaEnable = 1;
  entry.Cyan = 3;
  return entry;
}

// Colour mode 16 is necessary for two pages but not sufficient. With custom mode 7 or 255 a base
// colour of 0 leaves one page, while custom mode 3 has two even at base 0 and custom mode 0 has
// one even at base 1.
TEST(DetailColourPages, BothPagesForACustomSettingTheDensityPageOtherwise) {
  struct Case {
    BYTE mode, custom, base;
    UINT pages;
  };
  const Case cases[] = {
      {16, 255, 1, 2}, {16, 7, 3, 2},  {16, 3, 0, 2}, {16, 0, 1, 1},  {16, 7, 0, 1},
      {16, 255, 0, 1}, {2, 255, 1, 1}, {0, 7, 1, 1},  {5, 255, 5, 1},
  };
  for (const Case& c : cases) {
    UiInfo ui{};
    ui.ColorMode = c.mode;
    ui.CustomColorMode = c.custom;
    ui.WorkColor.BaseColor = c.base;
    EXPECT_EQ(DetailColorPageCount(&ui), c.pages)
        << int(c.mode) << " " << int(c.custom) << " " << int(c.base);
  }
}

// A click that opens the detail sheet ends its step, and the next step finds that sheet through
// Top(). The descriptions are copied out because the windows are gone when the expectations run.
TEST_F(DetailColourSheet, TheSheetShowsItsPagesUnderItsCaption) {
  platform::ui::WindowInfo custom, preset;
  RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kCustom); }, [&] { Click(kDetails); },
                    [&] {
                      custom = Describe(Top());
                      Click(IDCANCEL);
                    },
                    [&] { Click(1502); }, [&] { Click(kDetails); },
                    [&] {
                      preset = Describe(Top());
                      Click(IDCANCEL);
                    },
                    [&] { Click(IDCANCEL); }});
  EXPECT_EQ(custom.text, "Colour Details");
  EXPECT_EQ(custom.pageTemplates, (std::vector<int>{5000, 5500}));
  EXPECT_EQ(custom.currentPage, 0);
  EXPECT_EQ(preset.pageTemplates, (std::vector<int>{5500}));
}

// Starts the sheets with colour mode 16 and registered setting 7 selected. Entries 6 and 7 carry
// the same adjustments and differ in name and number, and both are in the colour file before a
// test opens a sheet.
class RegisteredSetting : public DetailColourSheet {
 protected:
  RegisteredSetting() {
    ColourTable table = ColourFile();
    table[6] = Registered(u"Warm", 6);
    table[7] = Registered(u"Cool", 7);
    WriteColourFile(table);
    input_ = Input([](DriverDevmode& d) {
      d.dmPrivate.ColorMode = 16;
      d.dmPrivate.CustomColorMode = 7;
    });
  }
  std::vector<BYTE> input_;
};

// Traces one slider step through the records. Entry 7 has lightness 4, SB_LINERIGHT makes it 5,
// and with that the selection goes from 7 to 255, the value of an unregistered setting, with the
// entry's other values carried along.
TEST_F(RegisteredSetting, TheFirstSliderMoveMakesItAnUnregisteredSetting) {
  std::string shown[4];
  int64_t baseColor = 0;
  BYTE afterMove = 0;
  bool changed = false;
  platform::ui::WindowInfo combo;
  bool registerEnabled = false;
  RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kDetails); },
                    [&] {
                      shown[0] = Info(kLightnessValue).text;
                      shown[1] = Info(kContrastValue).text;
                      shown[2] = Info(kRedValue).text;
                      const auto base = Info(kBaseColor);
                      // The item's data holds the base colour number; its position in the list is
                      // used just to find the item.
                      baseColor = static_cast<int64_t>(base.items[size_t(base.selected)].data);
                      // These two checks come before the scroll: filling the controls must neither
                      // mark the sheet as changed nor leave setting 7.
                      EXPECT_FALSE(Describe(Top()).changed);
                      EXPECT_EQ(Ui()->CustomColorMode, 7) << "loading changes nothing";
                      Scroll(Control(kLightness), SB_LINERIGHT);
                    },
                    [&] {
                      shown[3] = Info(kLightnessValue).text;
                      afterMove = Ui()->CustomColorMode;
                      changed = Describe(Top()).changed;
                      Click(IDOK);
                    },
                    [&] {
                      combo = Info(kCustomSetting);
                      registerEnabled = Info(kRegister).enabled;
                      Click(IDOK);
                    }},
                   &input_);
  EXPECT_EQ(shown[0], "4") << "the registered entry's values";
  EXPECT_EQ(shown[1], "-2");
  EXPECT_EQ(shown[2], "1");
  EXPECT_EQ(baseColor, 3);
  EXPECT_EQ(shown[3], "5");
  EXPECT_EQ(afterMove, 255);
  EXPECT_TRUE(changed) << "the page told the sheet";
  EXPECT_EQ(combo.items[size_t(combo.selected)].text, "Not Registered");
  EXPECT_TRUE(registerEnabled);
  const PrivateDevmode& out = Output().dmPrivate;
  EXPECT_EQ(out.ColorMode, 16);
  EXPECT_EQ(out.CustomColorMode, 255);
  EXPECT_EQ(out.CustomColor3.Lightness, 5) << "the unregistered setting holds the edit";
  EXPECT_EQ(out.CustomColor3.Contrast, -2);
  EXPECT_EQ(out.CustomColor3.BaseColor, 3);
  EXPECT_EQ(out.CustomColor3.Cyan, 3);
  EXPECT_EQ(out.CustomColor1.Lightness, 5) << "and so does the setting in effect";
  EXPECT_EQ(ColourFile()[7].Lightness, 4) << "the registered entry is not changed";
}

// The density defaults of a registered setting are shown and kept: the page must not load
// the registered entry's values back over them.
TEST_F(RegisteredSetting, TheDensityDefaultsOfARegisteredSettingAreKept) {
  std::string cyanBefore, cyanAfter;
  RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kDetails); }, [&] { ShowPage(5500); },
                    [&] {
                      cyanBefore = Info(kCyan + 1).text;
                      // The click has to take cyan from 3 to 0 in the controls, and the next step
                      // sees that before OK is pressed. A reload of entry 7 in between would show
                      // 3 again.
                      Click(kDensityDefaults);
                    },
                    [&] {
                      cyanAfter = Info(kCyan + 1).text;
                      Click(IDOK);
                    },
                    [&] { Click(IDOK); }},
                   &input_);
  EXPECT_EQ(cyanBefore, "3") << "the registered entry's density";
  EXPECT_EQ(cyanAfter, "0");
  const PrivateDevmode& out = Output().dmPrivate;
  EXPECT_EQ(out.CustomColorMode, 255);
  EXPECT_EQ(out.CustomColor3.Cyan, 0);
  EXPECT_EQ(out.CustomColor3.GammaEnable, 0);
  EXPECT_EQ(out.CustomColor3.Lightness, 4) << "the entry's colour values stay";
  EXPECT_EQ(out.CustomColor3.BaseColor, 3);
  EXPECT_EQ(out.CustomColor1.Cyan, 0) << "the setting in effect";
  EXPECT_EQ(ColourFile()[7].Cyan, 3) << "the registered entry is not changed";
}

// Edits a slider on both pages before cancelling, since a cancel has to undo what either page did
// to the shared state. The colour setting is saved before the detail sheet opens and compared as a
// whole, so a field that no control shows is covered as well.
TEST_F(RegisteredSetting, CancellingTheSheetPutsTheSettingBack) {
  ColorSetting before{}, after{};
  BYTE custom = 0;
  RunDocumentSheet({[&] { ShowPage(1500); },
                    [&] {
                      before = Ui()->UnregisteredColor;
                      Click(kDetails);
                    },
                    [&] { Scroll(Control(kLightness), SB_PAGERIGHT); }, [&] { ShowPage(5500); },
                    [&] { Scroll(Control(kCyan), SB_LINELEFT); }, [&] { Click(IDCANCEL); },
                    [&] {
                      after = Ui()->UnregisteredColor;
                      custom = Ui()->CustomColorMode;
                      Click(IDOK);
                    }},
                   &input_);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(custom, 7);
  EXPECT_EQ(Output().dmPrivate.CustomColorMode, 7);
}

// In mode 5 the density page enables the black slider and its value alone; mode 2 enables the
// cyan, magenta and yellow controls too. No step selects the density page, as it is the sheet's
// only page in both modes.
TEST_F(DetailColourSheet, MonochromePrintingOffersTheBlackSliderAlone) {
  struct Case {
    BYTE mode;
    bool colours;
  };
  for (const Case& c : {Case{5, false}, Case{2, true}}) {
    const auto input = Input([&](DriverDevmode& d) {
      d.dmPrivate.ColorMode = c.mode;
      d.dmPublic.dmColor = c.mode == 5 ? 1 : 2;
      // The density adjustment starts switched on, so the single click on kDensityOn below
      // switches it off.
      d.dmPrivate.CustomColor2.GammaEnable = 1;
    });
    std::vector<bool> on, off;
    auto note = [&](std::vector<bool>& seen) {
      for (int id : {kBlack, kBlackValue, kCyanLabel, kCyan, kMagenta, kYellow, kYellowValue}) {
        seen.push_back(Info(id).enabled);
      }
    };
    RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kDetails); },
                      [&] {
                        note(on);
                        Click(kDensityOn);
                      },
                      [&] {
                        note(off);
                        Click(IDCANCEL);
                      },
                      [&] { Click(IDCANCEL); }},
                     &input);
    const bool col = c.colours;
    EXPECT_EQ(on, (std::vector<bool>{true, true, col, col, col, col, col})) << int(c.mode);
    EXPECT_EQ(off, std::vector<bool>(7, false)) << int(c.mode);
  }
}

// Puts non-zero values in both the balance and the density fields, so that a test can see which
// group a button resets.
class PresetAdjustments : public DetailColourSheet {
 protected:
  PresetAdjustments() {
    input_ = Input([](DriverDevmode& d) {
      d.dmPrivate.ColorMode = 2;
      CustomColorData& p = d.dmPrivate.CustomColor2;
      p.Lightness = 3;
      p.Satruration = -2;
      p.Contrast = 1;
      p.Red = 4;
      p.Green = -5;
      p.Blue = 2;
      p.Preview = 4;
      p.BaseColor = 2;
      p.GammaEnable = 1;
      p.GammaStep = 6;
      p.Cyan = -3;
      p.Magenta = 2;
      p.Yellow = 7;
    });
  }
  std::vector<BYTE> input_;
};

TEST_F(PresetAdjustments, TheDensityDefaultsKeepTheColourBalance) {
  std::string before, after;
  RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kDetails); },
                    [&] {
                      before = Info(kYellowValue).text;
                      Click(kDensityDefaults);
                    },
                    [&] {
                      after = Info(kYellowValue).text;
                      Click(IDOK);
                    },
                    [&] { Click(IDOK); }},
                   &input_);
  EXPECT_EQ(before, "7");
  EXPECT_EQ(after, "0");
  const CustomColorData& p = Output().dmPrivate.CustomColor2;
  EXPECT_EQ(p.Lightness, 3);
  EXPECT_EQ(p.Satruration, -2);
  EXPECT_EQ(p.Contrast, 1);
  EXPECT_EQ(p.Red, 4);
  EXPECT_EQ(p.Green, -5);
  EXPECT_EQ(p.Blue, 2);
  EXPECT_EQ(p.Preview, 4);
  EXPECT_EQ(p.BaseColor, 2);
  // The default entry (3) of the colour file has no density adjustment.
  EXPECT_EQ(p.GammaEnable, 0);
  EXPECT_EQ(p.GammaStep, 0);
  EXPECT_EQ(p.Cyan, 0);
  EXPECT_EQ(p.Yellow, 0);
  // Compares the 26 bytes that begin at BaseColor, so anything in the record ahead of that field
  // takes no part in the comparison.
  EXPECT_EQ(std::memcmp(&Output().dmPrivate.CustomColor1.BaseColor, &p.BaseColor, 26), 0)
      << "the setting in effect is the preset's";
}

// The counterpart of the density test: here the balance goes back to the default entry, with
// lightness from -6 to 0, blue from 5 to 0 and base colour from 4 to 1, while GammaEnable and
// magenta -4 stay.
TEST_F(DetailColourSheet, TheAdjustmentDefaultsKeepTheDensity) {
  const auto input = Input([](DriverDevmode& d) {
    d.dmPrivate.ColorMode = 16;
    CustomColorData& u = d.dmPrivate.CustomColor3;
    u.BaseColor = 4;
    u.Preview = 3;
    u.Lightness = -6;
    u.Blue = 5;
    u.GammaEnable = 1;
    u.Magenta = -4;
  });
  std::string lightness;
  RunDocumentSheet(
      {[&] { ShowPage(1500); }, [&] { Click(kDetails); }, [&] { Click(kSettingDefaults); },
       [&] {
         lightness = Info(kLightnessValue).text;
         Click(IDOK);
       },
       [&] { Click(IDOK); }},
      &input);
  EXPECT_EQ(lightness, "0");
  const CustomColorData& u = Output().dmPrivate.CustomColor3;
  EXPECT_EQ(u.Lightness, 0);
  EXPECT_EQ(u.Blue, 0);
  EXPECT_EQ(u.BaseColor, 1) << "the default entry's base colour";
  EXPECT_EQ(u.Preview, 1);
  EXPECT_EQ(u.GammaEnable, 1);
  EXPECT_EQ(u.Magenta, -4);
}

TEST_F(DetailColourSheet, ABaseColourTakesTheBaseColourOfTheEntryOfItsName) {
  // The entry named "Photo" (the label of base colour 3) gives base colour 4 here.
  ColourTable table = ColourFile();
  for (CustomColorData& entry : table) {
    if (NameOf(entry) == u"Photo") entry.BaseColor = 4;
  }
  WriteColourFile(table);
  int64_t shown = 0;
  // Position 2, counted from zero, is the item of base colour 3. Choosing it makes the sheet look
  // up Photo in the colour file and take that entry's base colour, so both the list and the output
  // show 4.
  RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kCustom); }, [&] { Click(kDetails); },
                    [&] { platform::ui::SelectItem(Control(kBaseColor), 2); },
                    [&] {
                      const auto base = Info(kBaseColor);
                      shown = static_cast<int64_t>(base.items[size_t(base.selected)].data);
                      Click(IDOK);
                    },
                    [&] { Click(IDOK); }});
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(Output().dmPrivate.CustomColor3.BaseColor, 4);
}

// Mean over the pixels of red plus green plus blue, so the range is 0 to 765 and not 0 to 255. A
// pixel 0x102030 counts as 16 + 32 + 48 = 96. An image without pixels gives 0, which avoids a
// division by zero.
double Brightness(const platform::ui::Image& image) {
  double sum = 0;
  for (uint32_t p : image.pixels) sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
  return image.pixels.empty() ? 0 : sum / image.pixels.size();
}

// True when the pixels all equal the first one. An empty image also counts as uniform: all_of
// calls nothing on an empty range, so front() is not reached.
bool Uniform(const platform::ui::Image& image) {
  return std::all_of(image.pixels.begin(), image.pixels.end(),
                     [&](uint32_t p) { return p == image.pixels.front(); });
}

TEST_F(DetailColourSheet, ThePreviewFollowsTheSliders) {
  for (int bits : {32, 8}) {
    platform::ui::SetScreenBitsPerPixel(bits);
    platform::ui::Image before, after, balance;
    RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kCustom); }, [&] { Click(kDetails); },
                      [&] {
                        before = platform::ui::RenderControl(Control(kSample));
                        balance = platform::ui::RenderControl(Control(kBalance));
                        // Ten line steps take the lightness from 0 to -10. The sample is rendered
                        // again in the step after them.
                        for (int i = 0; i < 10; ++i) Scroll(Control(kLightness), SB_LINELEFT);
                      },
                      [&] {
                        after = platform::ui::RenderControl(Control(kSample));
                        Click(IDCANCEL);
                      },
                      [&] { Click(IDCANCEL); }});
    // Stops the test if nothing was rendered, because the comparisons below say little about an
    // empty image.
    ASSERT_GT(before.width, 0) << bits;
    EXPECT_FALSE(Uniform(before)) << bits;
    EXPECT_LT(Brightness(after), Brightness(before) - 20) << "lightness -10 darkens: " << bits;
    EXPECT_EQ(Uniform(balance), bits == 8) << "the balance chart only on a 24-bit display";
  }
}

}  // namespace detail_colour_sheet_test
}  // namespace
}  // namespace qdtest
