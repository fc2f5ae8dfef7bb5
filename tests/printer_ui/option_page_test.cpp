// The option page: what its links offer, how its controls are stored, and the key filter of
// the user-information message.
#include "platform/ui_host.h"
#include "printer_ui_fixture.h"
#include "shared/job_settings.h"
#include "sheet_fixture.h"
#include "state/resource_ids.h"

namespace qdtest {
namespace {

using platform::ui::Click;
using platform::ui::Describe;

// Control ids of the page. The enum is unscoped, so its values pass as plain int to Control and
// Info. The three place buttons, 2503 to 2505, are stored together as one TagPaper value of 2, 3
// or 4.
enum : int {
  kTagPaperOn = 2502,
  kBetweenPages = 2503,
  kBeforeJob = 2504,
  kAfterJob = 2505,
  kTagPaperSource = 2507,
  kUserInformation = 2511,
  kUserMessage = 2512,
  kSmoothing = 2514,
  kTonerSave = 2515,
  kSpecialText = 2521,
  kCompress = 2522,
  kDuplexUnit = 2523,
};

// Hides the base class's RunDocumentSheet, so that the first action of each test already finds the
// option page's controls. The other helpers read combo boxes by item data, which is the value
// stored in the job settings, not by position in the list.
class OptionPage : public SheetTest {
 protected:
  // The document sheet, switched to the option page first.
  LONG RunDocumentSheet(DWORD mode, Actions actions, const std::vector<BYTE>* input = nullptr) {
    // The list is a by-value copy, so the added step does not show up in the caller's own vector.
    actions.insert(actions.begin(), [] { ShowPage(OPTION_PAGE_TEMPLATE); });
    return SheetTest::RunDocumentSheet(mode, std::move(actions), input);
  }
  // The caller's record: the driver's defaults with changes to the private part.
  std::vector<BYTE> Input(const std::function<void(PrivateDevmode&)>& change) {
    // The change runs after the defaults are filled in; in the other order SetDefaultDEVMODE could
    // overwrite it.
    DriverDevmode record{};
    SetDefaultDEVMODE(&record, printer_.Model().get(), 0);
    change(record.dmPrivate);
    return CallerBytes(record);
  }
  static std::vector<int64_t> ItemData(int id) {
    std::vector<int64_t> data;
    for (const auto& item : Info(id).items) data.push_back(static_cast<int64_t>(item.data));
    return data;
  }
  static int64_t SelectedData(int id) {
    const auto info = Info(id);
    // Without a selection the index is negative, and the cast to size_t would turn it into a huge
    // one; -1 is returned instead.
    return info.selected < 0
               ? -1
               : static_cast<int64_t>(info.items[static_cast<size_t>(info.selected)].data);
  }
};

// A stored source of 7 is not offered by the page, so it falls back to 1, and OK stores that 1.
// Sources 2 and 3 are offered and come back unchanged.
TEST_F(OptionPage, TheTagPaperNeverComesFromTheAutomaticSource) {
  struct Case {
    SHORT stored;
    int64_t selected;  // what the page shows and stores
  };
  for (const Case& c : {Case{7, 1}, Case{2, 2}, Case{3, 3}}) {
    const auto input = Input([&](PrivateDevmode& p) {
      // Place 3 is "before job"; it also makes the tag paper switch start checked, which beforeJob
      // confirms below.
      p.TagPaper = 3;
      p.TagPaperSource = c.stored;
    });
    std::vector<int64_t> items;
    int64_t selected = 0;
    bool beforeJob = false;
    RunDocumentSheet(DM_COPY | DM_MODIFY,
                     {[&] {
                        // The controls are read in one action and OK is clicked in the next,
                        // because they can be read only while the sheet is open.
                        items = ItemData(kTagPaperSource);
                        selected = SelectedData(kTagPaperSource);
                        beforeJob = Info(kBeforeJob).checked == 1 && Info(kTagPaperOn).checked == 1;
                      },
                      [&] { Click(Control(IDOK)); }},
                     &input);
    EXPECT_EQ(items, (std::vector<int64_t>{1, 3, 2})) << "the EPD lists 7, 1, 3, 2";
    EXPECT_EQ(selected, c.selected) << c.stored;
    EXPECT_TRUE(beforeJob);
    EXPECT_EQ(Output().dmPrivate.TagPaperSource, c.selected) << c.stored;
  }
}

// The state of the special text control is noted before the first click, after toner save goes on
// and after it goes off again, which gives true, false, true.
TEST_F(OptionPage, TonerSaveTakesSpecialTextOffTheMenuAtOnce) {
  std::vector<bool> specialText;
  auto note = [&] { specialText.push_back(Info(kSpecialText).enabled); };
  RunDocumentSheet(DM_COPY, {[&] { note(); }, [&] { Click(Control(kTonerSave)); }, [&] { note(); },
                             [&] { Click(Control(kTonerSave)); }, [&] { note(); },
                             [&] { Click(Control(IDCANCEL)); }});
  EXPECT_EQ(specialText, (std::vector<bool>{true, false, true}));

  // The second sheet starts from a record with toner save already on. No click takes place before
  // the control is read, so the rule has to be applied when the page is filled, not only when the
  // box is clicked.
  const auto input = Input([](PrivateDevmode& p) { p.TonerSave = 1; });
  bool enabled = true;
  RunDocumentSheet(DM_COPY | DM_MODIFY, {[&] {
                     enabled = Info(kSpecialText).enabled;
                     Click(Control(IDCANCEL));
                   }},
                   &input);
  EXPECT_FALSE(enabled) << "a stored toner save keeps special text off from the start";
}

TEST_F(OptionPage, TheSwitchesEnableTheControlsTheyGovern) {
  std::vector<std::vector<bool>> seen;
  auto note = [&] {
    // The order of the columns is: a place button, another place button, the paper source, the
    // message field. The first three follow the tag paper switch, the last follows user
    // information.
    seen.push_back({Info(kBetweenPages).enabled, Info(kAfterJob).enabled,
                    Info(kTagPaperSource).enabled, Info(kUserMessage).enabled});
  };
  RunDocumentSheet(DM_COPY, {[&] { note(); }, [&] { Click(Control(kTagPaperOn)); }, [&] { note(); },
                             [&] { Click(Control(kUserInformation)); }, [&] { note(); },
                             [&] { Click(Control(kTagPaperOn)); }, [&] { note(); },
                             [&] { Click(Control(IDCANCEL)); }});
  // One row for each call of note. In the last row tag paper is off again while the message field
  // stays enabled, so the two switches act independently.
  EXPECT_EQ(seen, (std::vector<std::vector<bool>>{{false, false, false, false},
                                                  {true, true, true, false},
                                                  {true, true, true, true},
                                                  {false, false, false, true}}));
}

// The place is stored only while the tag paper switch is on. In the last case "after job" would
// give 4, but the second click on the switch turns tag paper off and 1 is stored.
TEST_F(OptionPage, TheTagPaperButtonsAreStoredAsItsPlace) {
  struct Case {
    std::vector<int> clicks;
    BYTE tagPaper;  // in the job settings; 1 = no tag paper
  };
  for (const Case& c :
       {Case{{kTagPaperOn, kBetweenPages}, 2}, Case{{kTagPaperOn, kBeforeJob}, 3},
        Case{{kTagPaperOn, kAfterJob}, 4}, Case{{kTagPaperOn, kAfterJob, kTagPaperOn}, 1}}) {
    SheetTest::Actions actions;
    // The id is captured by value, because the loop variable is gone by the time the sheet runs
    // the action.
    for (int id : c.clicks) actions.push_back([id] { Click(Control(id)); });
    actions.push_back([] { Click(Control(IDOK)); });
    RunDocumentSheet(DM_COPY, actions);
    EXPECT_EQ(Output().dmPrivate.TagPaper, c.tagPaper) << c.clicks.size();
  }
}

// The box starts checked, and clicking it must not change what OK stores: DuplexUnit is 1 all the
// same.
TEST_F(OptionPage, TheDuplexUnitIsAlwaysStoredAsFitted) {
  bool shown = false;
  RunDocumentSheet(DM_COPY, {[&] {
                               shown = Info(kDuplexUnit).checked == 1;
                               Click(Control(kDuplexUnit));
                             },
                             [&] { Click(Control(IDOK)); }});
  EXPECT_TRUE(shown);
  EXPECT_EQ(Output().dmPrivate.DuplexUnit, 1);
}

// The click has to reach the settings when the page is left; otherwise coming back would show the
// default again, and OK would store 1 instead of 0.
TEST_F(OptionPage, ACompressChangeSurvivesLeavingThePage) {
  int checked = -1;
  RunDocumentSheet(DM_COPY,
                   {[&] { Click(Control(kCompress)); }, [&] { ShowPage(ABOUT_PAGE_TEMPLATE); },
                    [&] { ShowPage(OPTION_PAGE_TEMPLATE); },
                    [&] {
                      checked = Info(kCompress).checked;
                      Click(Control(IDOK));
                    }});
  EXPECT_EQ(checked, 0) << "the EPD's default is on; the click turned it off";
  EXPECT_EQ(Output().dmPrivate.Compress, 0);
}

// The message field takes at most 16 of the characters of string 9000, typed or pasted.
struct KeyCase {
  const char* name;
  std::u16string before;
  int selectionStart, selectionEnd;  // -1: none, caret at the end
  enum { Type, Paste, Cut, Copy } action;
  std::u16string input;
  std::u16string after;
  // Beeps for the whole input, not for each key: typing "x~y" gives 1, for the refused "~".
  size_t beeps;
};

// All cases run in one sheet, one action each. Every action adds one entry to seen, so the entry
// at index i belongs to case i when the results are compared at the end.
TEST_F(OptionPage, TheMessageFieldTakesOnlyAllowedCharactersUpToSixteen) {
  const std::u16string sixteen = u"ABCDEFGHIJKLMNOP";
  const KeyCase cases[] = {
      {"typed letters", u"", -1, -1, KeyCase::Type, u"Ab 1-", u"Ab 1-", 0},
      {"a character not allowed", u"ab", -1, -1, KeyCase::Type, u"x~y", u"abxy", 1},
      {"a seventeenth character", sixteen, -1, -1, KeyCase::Type, u"Q", sixteen, 1},
      {"typed over a selection of a full field", sixteen, 0, 2, KeyCase::Type, u"z",
       u"zCDEFGHIJKLMNOP", 0},
      {"backspace passes", u"abc", -1, -1, KeyCase::Type, u"\b", u"ab", 0},
      {"select-all is not among the keys that pass", u"abc", -1, -1, KeyCase::Type, u"\x01", u"abc",
       1},
      {"a paste that fits", u"abc", -1, -1, KeyCase::Paste, u"defghijklmnop", u"abcdefghijklmnop",
       0},
      {"a paste one too long", u"abcd", -1, -1, KeyCase::Paste, u"efghijklmnopq", u"abcd", 1},
      {"a paste over a selection", sixteen, 4, 16, KeyCase::Paste, u"(x)", u"ABCD(x)", 0},
      {"a paste with a character not allowed", u"ab", -1, -1, KeyCase::Paste, u"c;d", u"ab", 1},
      {"cut without a selection", u"abc", -1, -1, KeyCase::Cut, u"", u"abc", 1},
      {"copy without a selection", u"abc", -1, -1, KeyCase::Copy, u"", u"abc", 1},
      {"cut of a selection", u"abcd", 1, 3, KeyCase::Cut, u"", u"ad", 0},
  };
  // The message field is disabled until user information is switched on, so this click comes
  // before the cases.
  SheetTest::Actions actions = {[] { Click(Control(kUserInformation)); }};
  std::vector<std::pair<std::u16string, size_t>> seen;
  for (const KeyCase& c : cases) {
    // Capturing c by reference is sound here: it refers to an element of the cases array, which
    // outlives the sheet.
    actions.push_back([&c, &seen] {
      HWND edit = Control(kUserMessage);
      SetWindowTextW(edit, c.before.c_str());
      if (c.selectionStart >= 0) {
        // The end is exclusive: 0 to 2 selects "AB", and typing "z" over it leaves 15 characters,
        // so a full field accepts the key.
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.selectionStart), c.selectionEnd);
      } else {
        // Equal start and end select nothing and put the caret behind the text.
        SendMessageW(edit, EM_SETSEL, c.before.size(), static_cast<LPARAM>(c.before.size()));
      }
      // The list of beeps grows over all cases, so only the difference from this count belongs to
      // the current one.
      const size_t beeps = platform::ui::Beeps().size();
      switch (c.action) {
        case KeyCase::Type:
          // Keys are judged one at a time, so a refused one does not stop those after it: "x~y"
          // still adds "xy". A paste is taken or refused as a whole: "c;d" adds nothing.
          for (char16_t ch : c.input) SendMessageW(edit, WM_CHAR, ch, 1);
          break;
        case KeyCase::Paste: platform::ui::Paste(edit, c.input); break;
        case KeyCase::Cut: SendMessageW(edit, WM_CUT, 0, 0); break;
        case KeyCase::Copy: SendMessageW(edit, WM_COPY, 0, 0); break;
      }
      // The buffer holds more than the 16 allowed characters, so a field that took too many would
      // show up as a mismatch and not be cut to fit.
      std::u16string text(32, u'\0');
      text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), 32)));
      seen.emplace_back(text, platform::ui::Beeps().size() - beeps);
    });
  }
  UiInfo stored{};
  actions.push_back([&] {
    // Copied before the cancel, after the last case. That case cuts "bc" out of "abcd", hence the
    // "ad" expected at the end.
    stored = *Ui();
    Click(Control(IDCANCEL));
  });
  RunDocumentSheet(DM_COPY, actions);
  // Stops the test if the sheet closed before all cases had run; the loop below would otherwise
  // check only some of them.
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, cases[i].after) << cases[i].name;
    EXPECT_EQ(seen[i].second, cases[i].beeps) << cases[i].name;
  }
  for (UINT beep : platform::ui::Beeps()) EXPECT_EQ(beep, REFUSED_KEY_BEEP);
  EXPECT_EQ(std::u16string(stored.UserInfomationMessage), u"ad") << "each change is stored";
}

}  // namespace
}  // namespace qdtest
