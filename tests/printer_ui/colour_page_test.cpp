// The colour page: the colour mode buttons, the custom settings from the registration file,
// what the links offer, the colour levels, and the page without permission.
#include "colour_sheet_fixture.h"
#include "platform/commctrl.h"
#include "platform/winddiui.h"

namespace qdtest {
namespace {

using ColourPage = ColourSheetTest;

// Ids of controls on the colour page, dialog template 1500. Control() searches the topmost window
// for them, so they resolve only while the sheet is on top with that page shown.
enum : int {
  kStandard = 1502,
  kPhoto = 1503,
  kGraphics = 1504,
  kMonochrome = 1505,
  kCustom = 1506,
  kAutomatic = 1507,
  kCustomSetting = 1508,
  kNormal = 1522,
  kLevelOn = 1515,
  kPosterise = 1518,
  kThreshold = 1519,
  kLevelStep = 1520,
  kDetails = 1523,
  kRegister = 1526,
  kBlackRemoval = 1527,
};

// Keeps the list order, so one comparison checks both the data of the items and their positions.
std::vector<int64_t> ItemData(const platform::ui::WindowInfo& info) {
  std::vector<int64_t> data;
  for (const auto& item : info.items) data.push_back(static_cast<int64_t>(item.data));
  return data;
}

// Returns -1 when nothing is selected; without that test a negative index would turn into a huge
// size_t and read outside items.
int64_t SelectedData(const platform::ui::WindowInfo& info) {
  return info.selected < 0 ? -1 : static_cast<int64_t>(info.items[size_t(info.selected)].data);
}

// The first test walks this list to find the checked button, so a mode button left out here could
// be checked beside another one unnoticed.
constexpr int kModeButtons[] = {kAutomatic, kNormal,     kStandard, kPhoto,
                                kGraphics,  kMonochrome, kCustom};

// Works in both directions: first a stored ColorMode must check the right button, then a click on
// each button must store the right ColorMode and dmColor. The first loop maps two stored values,
// 16 and 7, to the custom button, while a click on that button stores 16.
TEST_F(ColourPage, TheModeButtonsShowAndStoreTheColourMode) {
  struct Case {
    BYTE stored;
    int button;
  };
  // 1 is the driver's default mode, Normal.
  for (const Case& c :
       {Case{0, kAutomatic}, Case{2, kStandard}, Case{3, kPhoto}, Case{4, kGraphics},
        Case{5, kMonochrome}, Case{16, kCustom}, Case{1, kNormal}, Case{7, kCustom}}) {
    const auto input = Input([&](DriverDevmode& d) {
      d.dmPrivate.ColorMode = c.stored;
      // Keeps the public field in step with the private mode: mode 5 is monochrome and goes with
      // dmColor 1, the others with 2 (colour).
      d.dmPublic.dmColor = c.stored == 5 ? 1 : 2;
    });
    // Holds 0 for no checked button, the id for exactly one, and -1 for more. If 1507 and 1522
    // were both checked it would go 0, 1507, -1, and no further button can bring it back from -1.
    int checked = 0;
    RunDocumentSheet({[&] { ShowPage(1500); },
                      [&] {
                        for (int id : kModeButtons) {
                          if (Info(id).checked == 1) checked = checked == 0 ? id : -1;
                        }
                        Click(IDCANCEL);
                      }},
                     &input);
    EXPECT_EQ(checked, c.button) << int(c.stored);
  }
  struct Store {
    int button;
    BYTE mode;
    SHORT dmColor;
  };
  // These runs pass no input record, so each starts from the driver's own defaults and not from
  // what the previous click stored.
  for (const Store& s : {Store{kAutomatic, 0, 2}, Store{kStandard, 2, 2}, Store{kPhoto, 3, 2},
                         Store{kGraphics, 4, 2}, Store{kMonochrome, 5, 1}, Store{kCustom, 16, 2},
                         Store{kNormal, 1, 2}}) {
    RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(s.button); }, [&] { Click(IDOK); }});
    EXPECT_EQ(Output().dmPrivate.ColorMode, s.mode) << s.button;
    EXPECT_EQ(Output().dmPublic.dmColor, s.dmColor) << s.button;
  }
}

// The fine screen (-1) is monochrome's own: a colour mode chosen on the page prints and
// shows it as 300 dpi enhanced (-3); the other resolutions stay.
TEST_F(ColourPage, LeavingMonochromeLeavesItsFineScreen) {
  struct Case {
    SHORT stored;
    int button;
    SHORT resolution;
  };
  // Clicking the monochrome button keeps -1 because the mode does not change. The -2 and -4 rows
  // show that only the fine screen is replaced when the page leaves monochrome.
  for (const Case& c :
       {Case{-1, kStandard, -3}, Case{-1, kNormal, -3}, Case{-1, kCustom, -3},
        Case{-1, kMonochrome, -1}, Case{-2, kPhoto, -2}, Case{-4, kAutomatic, -4}}) {
    const auto input = Input([&](DriverDevmode& d) {
      d.dmPublic.dmColor = 1;
      d.dmPrivate.ColorMode = 5;
      d.dmPrivate.Resolution = c.stored;
    });
    RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(c.button); }, [&] { Click(IDOK); }},
                     &input);
    EXPECT_EQ(Output().dmPrivate.Resolution, c.resolution) << c.stored << " " << c.button;
  }
}

TEST_F(ColourPage, TheCustomChoiceListsTheRegisteredSettings) {
  // The names go into entries 6, 7 and 8. The file has to be written before the sheet opens,
  // because the sheet fills the list from what it has read.
  WriteColourFile(WithRegisteredNames(ColourFile(), {u"Warm", u"Cool", u"Vivid 2"}));
  const auto input = Input([](DriverDevmode& d) {
    d.dmPrivate.ColorMode = 16;
    d.dmPrivate.CustomColorMode = 7;
  });
  platform::ui::WindowInfo combo;
  // Both flags start at the opposite of the expected value, so an action that never ran cannot
  // pass the checks.
  bool registerEnabled = true;
  bool registerAfter = false;
  RunDocumentSheet({[&] { ShowPage(1500); },
                    [&] {
                      combo = Info(kCustomSetting);
                      registerEnabled = Info(kRegister).enabled;
                      // The effect on the register button is read in the next action, after the
                      // sheet has had control again.
                      platform::ui::SelectItem(Control(kCustomSetting), 0);
                    },
                    [&] {
                      registerAfter = Info(kRegister).enabled;
                      platform::ui::SelectItem(Control(kCustomSetting), 3);
                    },
                    [&] { Click(IDOK); }},
                   &input);
  // Fatal, because the lines below index items 0 and 2 directly.
  ASSERT_EQ(combo.items.size(), 4u);
  EXPECT_EQ(combo.items[0].text, "Not Registered");
  EXPECT_EQ(combo.items[2].text, "Cool");
  // Item data is the value stored in CustomColorMode: 255 for the unregistered setting, then the
  // entry numbers. Position 3 therefore holds 8, which is what the last selection must store.
  EXPECT_EQ(ItemData(combo), (std::vector<int64_t>{255, 6, 7, 8}));
  EXPECT_EQ(SelectedData(combo), 7) << "CustomColorMode 7 is the item 7 - 5";
  EXPECT_TRUE(combo.enabled);
  EXPECT_FALSE(registerEnabled) << "a registered setting is not registered again";
  EXPECT_TRUE(registerAfter) << "the unregistered setting can be";
  EXPECT_EQ(Output().dmPrivate.CustomColorMode, 8) << "stored as the Number of the named entry";
}

// The job is printed with CustomColor1 (the setting in effect): choosing a mode on the page
// makes it the chosen setting's values even when the detail sheet is never opened.
TEST_F(ColourPage, TheSettingInEffectFollowsTheChosenModeAtOnce) {
  // Warm becomes entry 6 and Grey entry 7, which are items 1 and 2 of the custom choice.
  ColourTable table = WithRegisteredNames(ColourFile(), {u"Warm", u"Grey"});
  table[6].Lightness = 6;
  table[6].BaseColor = 2;
  table[7].Lightness = -3;
  table[7].BaseColor = 5;  // a monochrome base colour
  WriteColourFile(table);
  struct Case {
    const char* name;
    BYTE mode, custom;  // in the caller's record
    int button;
    int item;  // of the custom choice to select afterwards, or -1
    SHORT lightness;
    BYTE customColorMode;
    SHORT dmColor;
  };
  // Each possible source has its own Lightness, so the value found in CustomColor1 tells where it
  // came from: 2 is the preset adjustment in CustomColor2, 4 the unregistered setting in
  // CustomColor3, 6 and -3 the registered entries, and 9 the record's untouched CustomColor1. In
  // the fourth row entry 7 also turns dmColor to 1 through its base colour 5, although the mode is
  // custom.
  const Case cases[] = {
      {"custom to a preset", 16, 255, kStandard, -1, 2, 255, 2},
      {"a preset to the unregistered custom setting", 2, 255, kCustom, -1, 4, 255, 2},
      {"a preset to a registered setting", 2, 255, kCustom, 1, 6, 6, 2},
      {"a registered monochrome base colour", 2, 255, kCustom, 2, -3, 7, 1},
      {"a registered setting back to the unregistered one", 16, 6, kCustom, 0, 4, 255, 2},
      {"nothing chosen keeps the record's setting", 16, 255, kCustom, -1, 9, 255, 2},
  };
  for (const Case& c : cases) {
    const auto input = Input([&](DriverDevmode& d) {
      d.dmPrivate.ColorMode = c.mode;
      d.dmPrivate.CustomColorMode = c.custom;
      d.dmPrivate.CustomColor1.Lightness = 9;  // stale: neither setting's
      d.dmPrivate.CustomColor2.Lightness = 2;
      d.dmPrivate.CustomColor2.BaseColor = 1;
      d.dmPrivate.CustomColor3.Lightness = 4;
      d.dmPrivate.CustomColor3.BaseColor = 3;
    });
    Actions actions = {[&] { ShowPage(1500); }, [&] { Click(c.button); }};
    // The selection has to follow the button click, because the custom choice is enabled only
    // while a custom mode is chosen.
    if (c.item >= 0) {
      actions.push_back([&] { platform::ui::SelectItem(Control(kCustomSetting), c.item); });
    }
    // OK comes last: it ends the sheet, and RunDocumentSheet fails the test if any action is left
    // over.
    actions.push_back([] { Click(IDOK); });
    RunDocumentSheet(actions, &input);
    EXPECT_EQ(Output().dmPrivate.CustomColor1.Lightness, c.lightness) << c.name;
    EXPECT_EQ(Output().dmPrivate.CustomColorMode, c.customColorMode) << c.name;
    EXPECT_EQ(Output().dmPublic.dmColor, c.dmColor) << c.name;
  }
}

// The states are noted in an action of their own after each click, and the expected list has the
// pairs in click order: preset, custom, automatic.
TEST_F(ColourPage, TheCustomChoiceAndRegisteringAreOfferedForACustomModeOnly) {
  std::vector<std::vector<bool>> seen;
  auto note = [&] { seen.push_back({Info(kCustomSetting).enabled, Info(kRegister).enabled}); };
  RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kStandard); }, [&] { note(); },
                    [&] { Click(kCustom); }, [&] { note(); }, [&] { Click(kAutomatic); },
                    [&] { note(); }, [&] { Click(IDCANCEL); }});
  EXPECT_EQ(seen, (std::vector<std::vector<bool>>{{false, false}, {true, true}, {false, false}}));
}

TEST_F(ColourPage, TheColourLevelsAreStoredAsOneValue) {
  struct Case {
    bool on;
    int kind;
    bool stepRight;
    BYTE colorLevel;
  };
  // ColorLevel folds three controls into one number: 1 when the levels are off, otherwise 2 for
  // posterise or 4 for threshold, plus 1 when the trackbar is at its right end. Threshold with a
  // step right gives 4 + 1 = 5. In the first row the kind and the step are ignored, since nothing
  // is clicked.
  const Case cases[] = {{false, kThreshold, true, 1},
                        {true, kPosterise, false, 2},
                        {true, kPosterise, true, 3},
                        {true, kThreshold, false, 4},
                        {true, kThreshold, true, 5}};
  for (const Case& c : cases) {
    // Starts at the wrong answer, so the check fails if the action that reads the state does not
    // run.
    bool levelEnabled = !c.on;
    RunDocumentSheet({[&] { ShowPage(1500); },
                      [&] {
                        if (c.on) Click(kLevelOn);
                      },
                      [&] {
                        // Read before the kind is clicked, so the enabling can only come from the
                        // on button.
                        levelEnabled = Info(kLevelStep).enabled && Info(kThreshold).enabled;
                        if (c.on) Click(c.kind);
                      },
                      [&] {
                        if (c.on && c.stepRight) {
                          // One line down moves the trackbar from 0 to 1, its maximum.
                          platform::ui::Scroll(Control(kLevelStep), TB_LINEDOWN);
                        }
                      },
                      [&] { Click(IDOK); }});
    EXPECT_EQ(levelEnabled, c.on) << int(c.colorLevel);
    EXPECT_EQ(Output().dmPrivate.ColorLevel, c.colorLevel);
  }
  // Stored as 5 (threshold, strong): the page shows it so and moves the trackbar back.
  const auto input = Input([](DriverDevmode& d) { d.dmPrivate.ColorLevel = 5; });
  platform::ui::WindowInfo step;
  bool threshold = false;
  RunDocumentSheet({[&] { ShowPage(1500); },
                    [&] {
                      // The state is captured before the scroll; taken afterwards it would show
                      // position 0 instead of the stored 1.
                      step = Info(kLevelStep);
                      threshold = Info(kThreshold).checked == 1;
                      platform::ui::Scroll(Control(kLevelStep), TB_THUMBPOSITION, 0);
                    },
                    [&] { Click(IDOK); }},
                   &input);
  EXPECT_EQ(step.position, 1);
  EXPECT_EQ(step.minimum, 0);
  EXPECT_EQ(step.maximum, 1);
  EXPECT_TRUE(threshold);
  // Threshold stays chosen and only the step falls away, so 5 becomes 4.
  EXPECT_EQ(Output().dmPrivate.ColorLevel, 4);
}

TEST_F(ColourPage, BlackRemovalIsStored) {
  // Starts from 1 so that the single click has to clear the setting; the stored 0 then comes from
  // the click.
  const auto input = Input([](DriverDevmode& d) { d.dmPrivate.BGUCR = 1; });
  RunDocumentSheet({[&] { ShowPage(1500); }, [&] { Click(kBlackRemoval); }, [&] { Click(IDOK); }},
                   &input);
  EXPECT_EQ(Output().dmPrivate.BGUCR, 0);
}

// DM_NOPERMISSION is added to the mode flags of the sheet's header, and no input record is passed.
// The comparison with seven false values also fails if the action never ran, because the vector
// would then be empty.
TEST_F(ColourPage, WithoutPermissionEveryControlIsDisabled) {
  std::vector<bool> enabled;
  RunDocumentSheet({[&] { ShowPage(1500); },
                    [&] {
                      for (int id : {kStandard, kCustom, kCustomSetting, kLevelOn, kDetails,
                                     kRegister, kBlackRemoval}) {
                        enabled.push_back(Info(id).enabled);
                      }
                      Click(IDCANCEL);
                    }},
                   nullptr, DM_NOPERMISSION);
  EXPECT_EQ(enabled, std::vector<bool>(7, false));
}

}  // namespace
}  // namespace qdtest
