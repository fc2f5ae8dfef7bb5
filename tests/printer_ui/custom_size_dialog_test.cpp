// The custom paper size dialog on its own: both units kept at every change, the untouched
// unit exact on OK, the limits, the size fields' key filter, the arrows that step from what
// was typed, and the labels of the unit chosen.
#include "paper/custom_size_dialog.h"

#include <string>

#include "platform/commctrl.h"
#include "platform/ui_host.h"
#include "small_dialogs_fixture.h"
#include "state/resource_ids.h"

namespace qdtest {
namespace {

using platform::ui::Click;
using platform::ui::Describe;

// Drives the custom paper size dialog by itself, with actions that type, click and read while it
// is open. Sizes are held in hundredths of a millimetre and hundredths of an inch side by side,
// and the unit is 1 for millimetres or 2 for inches. A test sets the four sizes and the unit in
// the UiInfo, shows the dialog and compares the same fields afterwards. Conversions drop the
// remainder, so converting there and back would lose precision; many of the expected numbers are
// picked to reveal that.
enum : int {
  kWidth = 4502,
  kWidthUpDown = 4503,
  kWidthUnit = 4504,
  kWidthRange = 4505,
  kLength = 4507,
  kLengthUpDown = 4508,
  kLengthUnit = 4509,
  kLengthRange = 4510,
  kMillimetres = 4512,
  kInches = 4513,
  kShapeIcon = 4515,
  kShapeText = 4516,
};

class CustomSize : public DialogTest {
 protected:
  // A4 in millimetres, or 8.50 x 11.00 in, with the other unit as the record would hold it.
  void SetSize(BYTE unit, LONG widthMm, LONG lengthMm, LONG widthInch, LONG lengthInch) {
    ui_->SizeUnit = unit;
    ui_->CustomWidthMm = widthMm;
    ui_->CustomLengthMm = lengthMm;
    ui_->CustomWidthInch = widthInch;
    ui_->CustomLengthInch = lengthInch;
  }
  // Width before length and millimetres before inches, the order in which SetSize takes them.
  std::vector<LONG> Sizes() const {
    return {ui_->CustomWidthMm, ui_->CustomLengthMm, ui_->CustomWidthInch, ui_->CustomLengthInch};
  }
  // Queues the actions first because ShowCustomSizeDialog does not return until one of them closes
  // the dialog; each list therefore ends with OK or Cancel.
  INT_PTR Show(Actions actions) {
    Pump(std::move(actions));
    return ShowCustomSizeDialog(nullptr, ui_.ui.get());
  }
  static std::string Text(int id) { return Describe(Control(id)).text; }
  // Goes through the keyboard path, so the dialog also sees the unfinished texts: on the way to
  // 210.5 it meets 2 and 21, which are below the limits, and has to cope with them.
  static void Retype(int id, const std::u16string& text) {
    platform::ui::ClearText(Control(id));
    platform::ui::TypeText(Control(id), text);
  }
};

TEST_F(CustomSize, MillimetresAreKeptInHundredthsOfAnInchToo) {
  SetSize(1, 21000, 29700, 826, 1169);
  std::vector<LONG> typed;
  std::vector<std::string> inInches, inMillimetres;
  const INT_PTR result = Show({[&] {
                                 Retype(kWidth, u"210.5");
                                 // Taken before OK, which shows that the inches are brought up to
                                 // date while typing and not just at the end.
                                 typed = Sizes();
                                 Click(Control(kInches));
                                 inInches = {Text(kWidth), Text(kLength), Text(kWidthUnit)};
                                 // Going back must show the millimetres that were kept. Worked out
                                 // again from the inches they would be 828 x 254 / 10 = 21031,
                                 // shown as 210.3.
                                 Click(Control(kMillimetres));
                                 inMillimetres = {Text(kWidth), Text(kLength), Text(kWidthUnit)};
                               },
                               [] { Click(Control(IDOK)); }});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(typed, (std::vector<LONG>{21050, 29700, 828, 1169})) << "21050 x 10 / 254 = 828";
  EXPECT_EQ(inInches, (std::vector<std::string>{"8.28", "11.69", "in"}));
  EXPECT_EQ(inMillimetres, (std::vector<std::string>{"210.5", "297.0", "mm"}));
  EXPECT_EQ(Sizes(), (std::vector<LONG>{21050, 29700, 828, 1169}));
  EXPECT_EQ(ui_->SizeUnit, 1);
}

TEST_F(CustomSize, InchesAreKeptInHundredthsOfAMillimetreToo) {
  SetSize(2, 21000, 29700, 826, 1169);
  // Both fields are typed anew, so neither of the old millimetre values may survive: 1100 x 254 /
  // 10 = 27940 for the length.
  Show({[] {
          Retype(kWidth, u"8.5");
          Retype(kLength, u"11");
        },
        [] { Click(Control(IDOK)); }});
  EXPECT_EQ(Sizes(), (std::vector<LONG>{21590, 27940, 850, 1100})) << "850 x 254 / 10 = 21590";
  EXPECT_EQ(ui_->SizeUnit, 2);
}

TEST_F(CustomSize, OkWithoutTypingKeepsTheOtherUnitExact) {
  // The millimetres hold what the record held, not 850 x 254 / 10.
  SetSize(2, 21600, 27900, 850, 1100);
  std::vector<std::string> shown;
  EXPECT_EQ(Show({[&] {
              shown = {Text(kWidth), Text(kLength)};
              Click(Control(IDOK));
            }}),
            IDOK);
  EXPECT_EQ(shown, (std::vector<std::string>{"8.50", "11.00"}));
  EXPECT_EQ(Sizes(), (std::vector<LONG>{21600, 27900, 850, 1100}));

  // Likewise in millimetres; switching the unit there and back is no change either.
  SetSize(1, 21000, 29700, 830, 1170);
  Show({[] {
    Click(Control(kInches));
    Click(Control(kMillimetres));
    Click(Control(IDOK));
  }});
  EXPECT_EQ(Sizes(), (std::vector<LONG>{21000, 29700, 830, 1170}));

  // A size typed in millimetres and only shown in inches keeps the millimetres typed, not
  // 584 x 254 / 10 = 14833. (Typing the width stored the length's inches anew: 1169.)
  SetSize(1, 21000, 29700, 830, 1170);
  Show({[] {
    Retype(kWidth, u"148.5");
    Click(Control(kInches));
    Click(Control(IDOK));
  }});
  EXPECT_EQ(Sizes(), (std::vector<LONG>{14850, 29700, 584, 1169}));
  // The unit on OK is the one last chosen, although the size was typed in the other.
  EXPECT_EQ(ui_->SizeUnit, 2);
}

TEST_F(CustomSize, AValueOutsideTheLimitsKeepsTheLabelsAndIsClampedOnOk) {
  SetSize(1, 21000, 29700, 826, 1169);
  std::vector<LONG> saved;
  std::string shape;
  Show(
      {[&] {
         Retype(kWidth, u"50");  // below 90.0 mm
         Retype(kLength, u"40");
         // The Saved fields hold the last size that was within the limits, here still the one the
         // dialog opened with.
         saved = {ui_->SavedWidthMm, ui_->SavedLengthMm, ui_->SavedWidthInch, ui_->SavedLengthInch};
         // 50 x 40 is wider than it is long, so labels taken from the typed text would say
         // Landscape.
         shape = Text(kShapeText);
       },
       [] { Click(Control(IDOK)); }});
  EXPECT_EQ(saved, (std::vector<LONG>{21000, 29700, 826, 1169})) << "no valid change yet";
  EXPECT_EQ(shape, "Portrait") << "the labels of the last valid size";
  // The two units are limited separately. 9000 x 10 / 254 gives 354, which is raised to the inch
  // minimum of 355, and 13900 x 10 / 254 gives 547, raised to 548.
  EXPECT_EQ(Sizes(), (std::vector<LONG>{9000, 13900, 355, 548})) << "each clamped into its limits";
}

TEST_F(CustomSize, TheLabelsShowTheUnitTheLimitsAndTheShape) {
  SetSize(1, 21000, 29700, 826, 1169);
  std::vector<std::string> mm, inch;
  std::vector<int> ranges;
  std::vector<int> icons;
  std::vector<std::string> shapes;
  Show({[&] {
    mm = {Text(kWidthUnit), Text(kLengthUnit), Text(kWidthRange), Text(kLengthRange)};
    // Collected as width minimum and maximum, then length minimum and maximum; the second round
    // below appends the inch ranges in the same order.
    for (int id : {kWidthUpDown, kLengthUpDown}) {
      ranges.push_back(Describe(Control(id)).minimum);
      ranges.push_back(Describe(Control(id)).maximum);
    }
    icons.push_back(Describe(Control(kShapeIcon)).imageId);
    shapes.push_back(Text(kShapeText));
    // Both values are within the limits and the width is now the greater, which is what turns the
    // shape to landscape.
    Retype(kWidth, u"300");
    Retype(kLength, u"200");
    icons.push_back(Describe(Control(kShapeIcon)).imageId);
    shapes.push_back(Text(kShapeText));
    Click(Control(kInches));
    inch = {Text(kWidthUnit), Text(kLengthUnit), Text(kWidthRange), Text(kLengthRange)};
    for (int id : {kWidthUpDown, kLengthUpDown}) {
      ranges.push_back(Describe(Control(id)).minimum);
      ranges.push_back(Describe(Control(id)).maximum);
    }
    Click(Control(IDCANCEL));
  }});
  EXPECT_EQ(mm, (std::vector<std::string>{"mm", "mm", "( 90.0 - 329.0mm)", "( 139.0 - 483.0mm)"}));
  EXPECT_EQ(inch, (std::vector<std::string>{"in", "in", "( 3.55 - 12.95in)", "( 5.48 - 19.01in)"}));
  // The arrows count in the smallest step shown: 90.0 mm is 9000 hundredths but 900 steps, while
  // 3.55 in is 355 in both. The inch limits lie just inside the metric ones, since 355 x 254 / 10
  // = 9017 is above 9000 and 1295 x 254 / 10 = 32893 is below 32900.
  EXPECT_EQ(ranges, (std::vector<int>{900, 3290, 1390, 4830, 355, 1295, 548, 1901}))
      << "tenths of a millimetre, hundredths of an inch";
  EXPECT_EQ(icons, (std::vector<int>{506, 505}));
  EXPECT_EQ(shapes, (std::vector<std::string>{"Portrait", "Landscape"}));
}

// The size fields take the characters of string 9002, no point first, and as many digits
// before and after the point as the unit shows.
struct SizeKeyCase {
  const char* name;
  BYTE unit;
  // Put into the field directly, with the caret after it, before the action runs.
  std::u16string before;
  enum { Type, Paste, Cut } action;
  std::u16string input;
  std::u16string after;
  // How many times input was refused: once for each refused character when typing, once for a
  // whole paste or cut.
  size_t beeps;
};

TEST_F(CustomSize, TheSizeFieldsAllowTheDecimalPlacesOfTheirUnit) {
  // Typing is judged character by character, so "1.25" in millimetres keeps "1.2" and refuses the
  // 5. A paste is judged by the text it would produce and taken whole or not at all: "1.05" after
  // "2" would make "21.05", with one decimal too many, and leaves "2".
  const SizeKeyCase cases[] = {
      {"a whole number and a point, mm", 1, u"", SizeKeyCase::Type, u"12.", u"12.", 0},
      {"one decimal, mm", 1, u"", SizeKeyCase::Type, u"210.5", u"210.5", 0},
      {"a second decimal, mm", 1, u"", SizeKeyCase::Type, u"1.25", u"1.2", 1},
      {"a fourth digit, mm", 1, u"", SizeKeyCase::Type, u"3290", u"329", 1},
      {"two decimals, in", 2, u"", SizeKeyCase::Type, u"12.95", u"12.95", 0},
      {"a third digit, in", 2, u"", SizeKeyCase::Type, u"123", u"12", 1},
      {"a third decimal, in", 2, u"", SizeKeyCase::Type, u"1.234", u"1.23", 1},
      {"a point first", 1, u"", SizeKeyCase::Type, u".5", u"5", 1},
      {"a letter or a sign", 1, u"", SizeKeyCase::Type, u"1a-", u"1", 2},
      {"backspace passes", 1, u"12", SizeKeyCase::Type, u"\b", u"1", 0},
      {"a paste, in", 2, u"", SizeKeyCase::Paste, u"8.5", u"8.5", 0},
      {"a paste with a point first", 2, u"", SizeKeyCase::Paste, u".5", u"", 1},
      {"a paste of too many decimals, mm", 1, u"2", SizeKeyCase::Paste, u"1.05", u"2", 1},
      {"a paste of a letter", 2, u"", SizeKeyCase::Paste, u"8x", u"", 1},
      {"cut without a selection", 1, u"12", SizeKeyCase::Cut, u"", u"12", 1},
  };
  SetSize(1, 21000, 29700, 826, 1169);
  std::vector<std::pair<std::u16string, size_t>> seen;
  Actions actions;
  for (const SizeKeyCase& c : cases) {
    // The references to the case and to seen stay valid because both outlive the call to Show
    // below. One action handles one case.
    actions.push_back([this, &c, &seen] {
      // The unit comes first because switching it rewrites the size fields, which would overwrite
      // the starting text.
      Click(Control(c.unit == 1 ? kMillimetres : kInches));
      HWND edit = Control(kWidth);
      SetWindowTextW(edit, c.before.c_str());
      // An empty selection at the end makes typed and pasted text follow what is there, and gives
      // the cut case nothing to cut.
      SendMessageW(edit, EM_SETSEL, c.before.size(), static_cast<LPARAM>(c.before.size()));
      // The host's list of beeps grows over the whole test, so each case counts from where it
      // began.
      const size_t beeps = platform::ui::Beeps().size();
      switch (c.action) {
        case SizeKeyCase::Type: platform::ui::TypeText(edit, c.input); break;
        case SizeKeyCase::Paste: platform::ui::Paste(edit, c.input); break;
        case SizeKeyCase::Cut: SendMessageW(edit, WM_CUT, 0, 0); break;
      }
      std::u16string text(16, u'\0');
      // Trims the buffer to the length copied; otherwise the trailing zeros would make the
      // comparison fail.
      text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), 16)));
      seen.emplace_back(text, platform::ui::Beeps().size() - beeps);
      EXPECT_EQ(ui_->SizeUnit, c.unit);
    });
  }
  actions.push_back([] { Click(Control(IDCANCEL)); });
  Show(actions);
  // A case whose action never ran would be missing here, and the loop below would then match
  // results with the wrong cases.
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, cases[i].after) << cases[i].name;
    EXPECT_EQ(seen[i].second, cases[i].beeps) << cases[i].name;
  }
  for (UINT beep : platform::ui::Beeps()) EXPECT_EQ(beep, REFUSED_KEY_BEEP);
}

TEST_F(CustomSize, TheArrowsStepFromWhatWasTyped) {
  SetSize(1, 21000, 29700, 826, 1169);
  std::vector<std::string> texts;
  std::vector<LONG> widths;
  // Sends the scroll code of one press of an arrow; up makes the value larger.
  auto step = [](int upDown, WORD code) { platform::ui::Scroll(Control(upDown), code); };
  Show({[&] {
          Retype(kWidth, u"150.3");
          step(kWidthUpDown, SB_LINEUP);
          texts.push_back(Text(kWidth));
          widths.push_back(ui_->CustomWidthMm);
          step(kWidthUpDown, SB_LINEDOWN);
          step(kWidthUpDown, SB_LINEDOWN);
          texts.push_back(Text(kWidth));
          // The last valid width was 150.2, so ending at 329.0 shows that the step starts from the
          // typed 400 brought down to the maximum, and that a step up from there stays put.
          Retype(kWidth, u"400");  // beyond the limit: the step starts from the maximum
          step(kWidthUpDown, SB_LINEUP);
          texts.push_back(Text(kWidth));
          widths.push_back(ui_->CustomWidthMm);
          // The result is 139.0 and not 139.1: raising the value to the minimum is the whole step.
          Retype(kLength, u"14");  // below the limit: the step lands on the minimum
          step(kLengthUpDown, SB_LINEUP);
          texts.push_back(Text(kLength));
          Click(Control(kInches));
          Retype(kWidth, u"8.5");
          // One step in inches is a hundredth, so 8.50 becomes 8.51; in millimetres it is a tenth,
          // 10 in the stored value.
          step(kWidthUpDown, SB_LINEUP);
          texts.push_back(Text(kWidth));
          widths.push_back(ui_->CustomWidthInch);
        },
        [] { Click(Control(IDOK)); }});
  EXPECT_EQ(texts, (std::vector<std::string>{"150.4", "150.2", "329.0", "139.0", "8.51"}));
  EXPECT_EQ(widths, (std::vector<LONG>{15040, 32900, 851}));
  // 13900 x 10 / 254 = 547, one below the limit of 548, so the length is raised although it was
  // valid in millimetres.
  EXPECT_EQ(ui_->CustomLengthInch, 548) << "139.0 mm lies below 5.48 in, the inch limit";
}

TEST_F(CustomSize, WithoutPermissionNothingCanBeChanged) {
  ui_->Permission = 0;
  SetSize(1, 21000, 29700, 826, 1169);
  std::vector<bool> enabled;
  Show({[&] {
    for (int id = 4501; id <= 4516; ++id) {
      // Control() gives null for a number the dialog does not use, and such gaps are passed over.
      if (HWND c = Control(id)) enabled.push_back(IsWindowEnabled(c) != 0);
    }
    Click(Control(IDOK));
  }});
  EXPECT_EQ(enabled, std::vector<bool>(enabled.size(), false));
  // The comparison above would also hold for an empty list, so this makes sure that controls were
  // found.
  EXPECT_GE(enabled.size(), 14u);
  EXPECT_EQ(Sizes(), (std::vector<LONG>{21000, 29700, 826, 1169}));
}

TEST_F(CustomSize, TheDialogAsksForTheContextOfItsControls) {
  SetSize(1, 21000, 29700, 826, 1169);
  Show({[] { platform::ui::RequestHelp(Control(kWidth)); },
        [] { platform::ui::RequestHelp(Control(kInches)); }, [] { Click(Control(IDCANCEL)); }});
  const auto requests = platform::ui::HelpRequests();
  ASSERT_EQ(requests.size(), 2u);
  // The same contexts as in the common help table, where 4513 is paired with 103.
  EXPECT_EQ(requests[0].contextId, 101u);
  EXPECT_EQ(requests[1].contextId, 103u);
}

}  // namespace
}  // namespace qdtest
