// The print detail dialog: the binding margin's sign rules, typing and spinning, the order
// buttons and their pictures, the frame, the defaults, and the pages-per-sheet choice that
// follows the chosen order on OK.
#include "paper/print_detail_dialog.h"

#include "paper/margin_field.h"
#include "platform/commctrl.h"
#include "stamp_dialog_fixture.h"

namespace qdtest {
namespace {

using platform::ui::Click;
using platform::ui::Scroll;
using platform::ui::TypeText;

// The digit that ends an order button's name is the value that button stores in Layout2Order or
// Layout4Order. The ids do not follow that order: 3526 stands for order 6 and 3527 for order 5, so
// an order cannot be worked out from an id.
enum : int {
  kLeft = 3504,
  kTop = 3506,
  kMargin = 3517,
  kMarginSpin = 3518,
  kTwoOrder2 = 3522,
  kTwoOrder3 = 3523,
  kFourOrder4 = 3525,
  kFourOrder6 = 3526,
  kFourOrder5 = 3527,
  kFourOrder7 = 3528,
  kFrameOn = 3530,
  kFrameLine = 3532,
  kDefaults = 3533,
};

// Typing passes through unfinished texts, so the empty text and a lone sign have to be accepted
// although they are no number yet. A sign promises a digit other than zero, which is why "+0" and
// "-05" fail while a plain "0" passes.
TEST(MarginField, TheTextKeepsItsSignFirstAndNoLeadingZero) {
  const EditRange range{-30, 30};
  struct Case {
    const char16_t* text;
    bool accepted;
  };
  const Case cases[] = {
      {u"", true},     {u"+", true},   {u"-", true},    {u"0", true},    {u"7", true},
      {u"+30", true},  {u"-30", true}, {u"+12", true},  {u"31", false},  {u"-31", false},
      {u"05", false},  {u"00", false}, {u"+0", false},  {u"-05", false}, {u"5-", false},
      {u"+-5", false}, {u"1+", false}, {u"1.5", false}, {u" 5", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMarginText(reinterpret_cast<LPCWSTR>(c.text), u"+-0123456789", -1, range),
              c.accepted)
        << std::u16string(c.text).size() << " units";
  }
  struct Shown {
    LONG value;
    const char16_t* text;
  };
  // A positive margin is written with its plus sign and zero without any sign, the same form that
  // IsMarginText accepts, and reading the text back gives the value again.
  for (const Shown& s : {Shown{5, u"+5"}, Shown{0, u"0"}, Shown{-5, u"-5"}}) {
    WCHAR text[8];
    FormatMargin(s.value, text, 8);
    EXPECT_EQ(std::u16string(text), s.text);
    EXPECT_EQ(ReadMargin(text), s.value);
  }
  // The unfinished texts read as 0, and a number too large for a LONG stops at the largest one
  // instead of wrapping round.
  EXPECT_EQ(ReadMargin(u"-"), 0);
  EXPECT_EQ(ReadMargin(u"+"), 0);
  EXPECT_EQ(ReadMargin(u"99999999999"), 0x7FFFFFFF);
}

using PrintDetail = UiDialogTest;

// Each character is judged by the text it would produce; a refused one beeps once and leaves the
// text as it was. For "-1-2" the texts are "-", "-1", the refused "-1-" and then "-12", so there
// is one beep and -12 is stored.
TEST_F(PrintDetail, TypedMarginsAreHeldToTheSignRulesAndTheRange) {
  struct Case {
    const char* name;
    const char16_t* typed;
    const char* shown;
    size_t beeps;
    LONG stored;
  };
  // The device's binding margin lies in -30 .. 30.
  const Case cases[] = {
      {"a plus sign cannot take a zero", u"+05", "+5", 1, 5},
      {"a minus sign alone stores 0", u"-", "-", 0, 0},
      {"beyond the range", u"31", "3", 1, 3},
      {"no leading zero", u"05", "0", 1, 0},
      {"a sign only first", u"-1-2", "-12", 1, -12},
      {"only the allowed characters", u"2mm", "2", 2, 2},
  };
  for (const Case& c : cases) {
    // No case expects 17, so a margin that was never stored shows up as a failure, also where the
    // expected value is 0.
    ui()->BindingValue = 17;
    std::string shown;
    size_t beeps = 0;
    const INT_PTR result = RunPrintDetailDialog({
        [] { platform::ui::ClearText(Control(kMargin)); },
        [&] { TypeText(Control(kMargin), c.typed); },
        [&] {
          // The field has to be read while the dialog is still open. Clearing the records
          // afterwards lets the next case count its beeps from zero.
          shown = Info(kMargin).text;
          beeps = platform::ui::Beeps().size();
          platform::ui::ClearRecords();
        },
        [] { Click(Control(IDOK)); },
    });
    EXPECT_EQ(result, IDOK) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(beeps, c.beeps) << c.name;
    EXPECT_EQ(ui()->BindingValue, c.stored) << c.name;
  }
}

// The first paste is accepted silently, so the single beep counted at the end belongs to the
// refused second one, which leaves "-12" in place.
TEST_F(PrintDetail, APasteIsJudgedAsAWhole) {
  std::vector<std::string> shown;
  RunPrintDetailDialog({
      [] { platform::ui::ClearText(Control(kMargin)); },
      [] { platform::ui::Paste(Control(kMargin), u"-12"); },
      [&] { shown.push_back(Info(kMargin).text); },
      [] { platform::ui::Paste(Control(kMargin), u"3"); },  // -123 is beyond the range
      [&] { shown.push_back(Info(kMargin).text); },
      [] { Click(Control(IDOK)); },
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"-12", "-12"}));
  EXPECT_EQ(platform::ui::Beeps().size(), 1u);
  EXPECT_EQ(ui()->BindingValue, -12);
}

// The second step up from +30 changes nothing. Later an unsigned "1" is typed, and two steps down
// lead through 0 to -1, which shows that the spin button starts from the typed text and not from
// the last value it set itself.
TEST_F(PrintDetail, TheSpinButtonStepsTheSignedMarginAndStopsAtTheRangesEnd) {
  ui()->BindingValue = 29;
  std::vector<std::string> shown;
  auto note = [&] { shown.push_back(Info(kMargin).text); };
  RunPrintDetailDialog({
      [&] { note(); },
      [] { Scroll(Control(kMarginSpin), SB_LINEUP); },
      [&] { note(); },
      [] { Scroll(Control(kMarginSpin), SB_LINEUP); },
      [&] { note(); },
      [] { Scroll(Control(kMarginSpin), SB_LINEDOWN); },
      [&] { note(); },
      [] { platform::ui::ClearText(Control(kMargin)); },
      [] { TypeText(Control(kMargin), u"1"); },
      [] { Scroll(Control(kMarginSpin), SB_LINEDOWN); },
      [] { Scroll(Control(kMarginSpin), SB_LINEDOWN); },
      [&] { note(); },
      [] { Click(Control(IDOK)); },
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"+29", "+30", "+30", "+29", "-1"}));
  EXPECT_EQ(ui()->BindingValue, -1);
  EXPECT_EQ(ui()->MarginSpin, 0);
}

// On OK a layout of 2 or 3 becomes Layout2Order and a four-page layout becomes Layout4Order, while
// layout 1 is left alone. In the fourth case only the four-page order is clicked, yet layout 2
// turns into 3, because the stored two-page order was already 3.
TEST_F(PrintDetail, OkMovesThePagesPerSheetToTheChosenOrder) {
  struct Case {
    const char* name;
    BYTE layout;
    int button;
    int end;
    BYTE layoutAfter;
    BYTE twoAfter;
    BYTE fourAfter;
  };
  const Case cases[] = {
      {"two pages follow their order", 3, kTwoOrder2, IDOK, 2, 2, 4},
      {"four pages follow theirs", 6, kFourOrder7, IDOK, 7, 3, 7},
      {"one page stays", 1, kTwoOrder2, IDOK, 1, 2, 4},
      {"two pages do not follow the four-page order", 2, kFourOrder5, IDOK, 3, 3, 5},
      {"cancelled, the layout stays", 3, kTwoOrder2, IDCANCEL, 3, 2, 4},
  };
  for (const Case& c : cases) {
    // The dialog writes into these shared settings, so each case has to set all three again.
    ui()->Layout = c.layout;
    ui()->Layout2Order = 3;
    ui()->Layout4Order = 4;
    const INT_PTR result =
        RunPrintDetailDialog({[&] { Click(Control(c.button)); }, [&] { Click(Control(c.end)); }});
    EXPECT_EQ(result, c.end) << c.name;
    EXPECT_EQ(ui()->Layout, c.layoutAfter) << c.name;
    // A cancelled dialog leaves its caller to put the orders back.
    EXPECT_EQ(ui()->Layout2Order, c.twoAfter) << c.name;
    EXPECT_EQ(ui()->Layout4Order, c.fourAfter) << c.name;
  }
}

// The chosen order's picture is 14 above its plain one: order 6 in landscape is 533 plain and 547
// chosen. Portrait adds 7 to the four-page pictures, giving 540 and 554, while the two-page
// pictures are the same in both orientations.
TEST_F(PrintDetail, TheOrderButtonsShowTheChosenOrderInTheSheetsOrientation) {
  struct Case {
    const char* name;
    SHORT orientation;
    BYTE four;
    std::vector<int> pictures;  // 3522, 3523, 3525, 3527, 3526, 3528
  };
  const Case cases[] = {
      {"landscape, order 6", DMORIENT_LANDSCAPE, 6, {551, 538, 532, 534, 547, 535}},
      {"portrait, order 6", DMORIENT_PORTRAIT, 6, {551, 538, 539, 541, 554, 542}},
      {"landscape, order 4", DMORIENT_LANDSCAPE, 4, {551, 538, 546, 534, 533, 535}},
  };
  auto pictures = [] {
    std::vector<int> ids;
    // This list goes by order value, so 3527 comes before 3526, and the expected pictures have to
    // be given in the same sequence.
    for (int id : {kTwoOrder2, kTwoOrder3, kFourOrder4, kFourOrder5, kFourOrder6, kFourOrder7}) {
      ids.push_back(Info(id).imageId);
    }
    return ids;
  };
  for (const Case& c : cases) {
    ui()->Orientation = c.orientation;
    ui()->Layout2Order = 2;
    ui()->Layout4Order = c.four;
    std::vector<int> shown;
    RunPrintDetailDialog({[&] { shown = pictures(); }, [] { Click(Control(IDCANCEL)); }});
    EXPECT_EQ(shown, c.pictures) << c.name;
  }
  // Layout2Order is still 2 from the last case. Each click must change two pictures at once: order
  // 6 falls back from 547 to 533 while order 7 rises from 535 to 549, and likewise for the
  // two-page pair.
  ui()->Orientation = DMORIENT_LANDSCAPE;
  ui()->Layout4Order = 6;
  std::vector<int> shown;
  RunPrintDetailDialog({[] { Click(Control(kFourOrder7)); }, [] { Click(Control(kTwoOrder3)); },
                        [&] { shown = pictures(); }, [] { Click(Control(IDOK)); }});
  EXPECT_EQ(shown, (std::vector<int>{537, 552, 532, 534, 533, 549}));
}

// Every setting starts away from its default, so each check at the end proves that the button
// changed it.
TEST_F(PrintDetail, DefaultsComeFromTheDriversDefaultSettings) {
  ui()->Binding = 3;
  ui()->BindingValue = 7;
  ui()->Layout2Order = 3;
  ui()->Layout4Order = 7;
  ui()->LayoutFrameOn = 1;
  ui()->LayoutFrame = 3;
  // These start opposite to what is expected, so the test also fails if the reading step never
  // runs.
  bool frameChecked = true, lineEnabled = true, leftChecked = false;
  std::string margin;
  RunPrintDetailDialog({[] { Click(Control(kDefaults)); },
                        [&] {
                          frameChecked = Info(kFrameOn).checked == 1;
                          lineEnabled = Info(kFrameLine).enabled;
                          leftChecked = Info(kLeft).checked == 1;
                          margin = Info(kMargin).text;
                        },
                        [] { Click(Control(IDOK)); }});
  EXPECT_FALSE(frameChecked) << "the default frame line 1 is no frame";
  EXPECT_FALSE(lineEnabled);
  EXPECT_TRUE(leftChecked);
  EXPECT_EQ(margin, "0");
  EXPECT_EQ(ui()->Binding, 1);
  EXPECT_EQ(ui()->BindingValue, 0);
  EXPECT_EQ(ui()->Layout2Order, 2);
  EXPECT_EQ(ui()->Layout4Order, 4);
  EXPECT_EQ(ui()->LayoutFrameOn, 0);
  EXPECT_EQ(ui()->LayoutFrame, 1);
}

// The settings are read in a step before Cancel, which shows that the clicks themselves store the
// choices and not the closing of the dialog.
TEST_F(PrintDetail, TheFrameSwitchOffersTheLineTypeAndEveryChoiceIsStoredAtOnce) {
  ui()->LayoutFrameOn = 0;
  ui()->LayoutFrame = 1;
  std::vector<bool> lineEnabled;
  BYTE binding = 0, frame = 0;
  RunPrintDetailDialog({
      [&] { lineEnabled.push_back(Info(kFrameLine).enabled); },
      [] { Click(Control(kFrameOn)); },
      [&] { lineEnabled.push_back(Info(kFrameLine).enabled); },
      [] { platform::ui::SelectItem(Control(kFrameLine), 2); },
      [] { Click(Control(kTop)); },
      [&] {
        binding = ui()->Binding;
        frame = ui()->LayoutFrame;
      },
      [] { Click(Control(IDCANCEL)); },
  });
  EXPECT_EQ(lineEnabled, (std::vector<bool>{false, true}));
  EXPECT_EQ(binding, 3) << "stored before OK; the caller puts it back on cancel";
  // List items count from 0 and the stored line types from 1, so item 2 is stored as 3.
  EXPECT_EQ(frame, 3);
  EXPECT_EQ(ui()->LayoutFrameOn, 1);
}

TEST_F(PrintDetail, WithoutPermissionNothingCanBeChanged) {
  ui()->Permission = 0;
  std::vector<int> enabled;
  RunPrintDetailDialog({[&] {
                          // The range covers the dialog's own controls, and ids without a control
                          // are skipped. OK has an id outside it and must keep working so that the
                          // dialog can be closed.
                          for (int id = 3501; id <= 3533; ++id) {
                            if (Control(id) != nullptr && Info(id).enabled) enabled.push_back(id);
                          }
                        },
                        [] { Click(Control(IDOK)); }});
  // The message is evaluated only when the check fails, and then the list has a first element.
  EXPECT_TRUE(enabled.empty()) << enabled.front();
}

}  // namespace
}  // namespace qdtest
