// The stamp table: entries found by number, copied to and from the stamp fields, and the
// user's entries removed with the later ones moving up.
#include "stamp/stamp_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/text.h"
#include "stamp/stamp_attributes.h"

namespace {
namespace stamp_table_test {

// Exercises the stamp table on an array in memory, without a file. Table builds the starting
// state: ten supplied entries, then user entries that count as free while their text is empty. The
// tests search it, remove entries from it, and copy entries to the stamp fields of a UiInfo and
// back. SetText and TextOf convert between UTF-8 literals and the fixed UTF-16 fields, so the
// expectations can be written as ordinary strings.
void SetText(WCHAR* field, const std::string& text) {
  std::memset(field, 0, STAMP_TEXT_UNITS * sizeof(WCHAR));
  const std::u16string wide = platform::ToUtf16(text);
  std::memcpy(field, wide.data(), wide.size() * sizeof(WCHAR));
}

// Stops at the first zero or at the end of the field, so a text that fills the field without a
// terminator is read without running past it.
std::string TextOf(const WCHAR* field) {
  size_t n = 0;
  while (n < STAMP_TEXT_UNITS && field[n] != 0) ++n;
  return platform::ToUtf8(std::u16string_view(field, n));
}

// Entries 0..9 supplied ("S0".."S9"); the user entries given, each with a size of its own.
struct Table {
  explicit Table(const std::vector<int>& userEntries) {
    // Free entries get their number too, so a failed search for one shows that the empty text
    // marks it as free, not a missing number.
    for (int i = 0; i < static_cast<int>(STAMP_ENTRY_COUNT); ++i)
      entries[i].Number = static_cast<BYTE>(i);
    for (int i = 0; i < 10; ++i) SetText(entries[i].Text, "S" + std::to_string(i));
    for (int i : userEntries) {
      SetText(entries[i].Text, "U" + std::to_string(i));
      // The size repeats the entry's first index, which lets a test see where the rest of an entry
      // went after a move.
      entries[i].FontSize = i;
    }
  }
  // The texts of entries 10..19 ("" for free ones).
  std::vector<std::string> UserTexts() const {
    std::vector<std::string> texts;
    for (int i = 10; i < 20; ++i) texts.push_back(TextOf(entries[i].Text));
    return texts;
  }
  // Zeroed before the constructor body runs, so user entries that are not listed have an empty
  // text and count as free.
  StampInfo entries[STAMP_ENTRY_COUNT] = {};
};

TEST(StampTable, EntriesAreFoundByNumberOnlyWhileInUse) {
  Table t({12});
  // Neither 0 nor 1, so the checks below show that the search really wrote the flag.
  BOOL builtIn = 7;
  EXPECT_EQ(SearchWatermarkFile(t.entries, 3, &builtIn), &t.entries[3]);
  EXPECT_EQ(builtIn, 1);
  EXPECT_EQ(SearchWatermarkFile(t.entries, 12, &builtIn), &t.entries[12]);
  EXPECT_EQ(builtIn, 0);
  EXPECT_EQ(SearchWatermarkFile(t.entries, 13, &builtIn), nullptr) << "a free entry";
  EXPECT_EQ(SearchWatermarkFile(t.entries, EDITED_STAMP, &builtIn), nullptr);
  EXPECT_EQ(builtIn, 0);
  // Entry 12 is in use but 10 and 11 are not: the search starts at the first user entry and does
  // not continue after the last used one.
  EXPECT_EQ(FirstFreeUserStamp(t.entries), 10);
  Table full({10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  EXPECT_EQ(FirstFreeUserStamp(full.entries), -1);
}

TEST(StampTable, RemovingAUserEntryMovesTheLaterOnesUp) {
  struct Case {
    const char* name;
    std::vector<int> inUse;
    BYTE removed;
    bool done;
    std::vector<std::string> after;  // entries 10..19
  };
  // In the first case 12 and 13 move to 11 and 12, which empties 13. Entry 14 was already free, so
  // the move ends there and 16 stays where it is.
  const Case cases[] = {
      {"later entries up to the first free one move",
       {11, 12, 13, 16},
       11,
       true,
       {"", "U12", "U13", "", "", "", "U16", "", "", ""}},
      {"the last entry is only emptied",
       {10, 19},
       19,
       true,
       {"U10", "", "", "", "", "", "", "", "", ""}},
      {"a full table frees its last entry",
       {10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       10,
       true,
       {"U11", "U12", "U13", "U14", "U15", "U16", "U17", "U18", "U19", ""}},
      {"a free entry is not removed", {10}, 11, false, {"U10", "", "", "", "", "", "", "", "", ""}},
      {"a supplied entry is not removed",
       {10},
       3,
       false,
       {"U10", "", "", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    Table t(c.inUse);
    EXPECT_EQ(RemoveUserStamp(t.entries, c.removed), c.done) << c.name;
    EXPECT_EQ(t.UserTexts(), c.after) << c.name;
    // Only the contents move. Each Number must go on matching its index, or later searches by
    // number would find the wrong entry.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(t.entries[i].Number, i) << c.name << ": numbers stay";
    EXPECT_EQ(TextOf(t.entries[3].Text), "S3") << c.name;
  }
  // Entry 12 was built with size 12, so finding that size in entry 11 shows the other fields moved
  // along with the text.
  Table t({11, 12});
  RemoveUserStamp(t.entries, 11);
  EXPECT_EQ(t.entries[11].FontSize, 12) << "the whole entry moves, not only its text";
  // Looks at every unit, as a check for an empty string would pass with old characters left behind
  // the first zero.
  for (WCHAR unit : t.entries[12].Text) EXPECT_EQ(unit, 0) << "the freed entry keeps no text";
}

TEST(StampTable, EntriesAndStampFieldsCopyBothWays) {
  Table t({});
  StampInfo& supplied = t.entries[4];
  SetText(supplied.FaceName, "DejaVu Serif");
  supplied.FontSize = 96;
  supplied.Bold = 1;
  supplied.Italic = 1;
  supplied.Density = 6;
  supplied.Angle = -30;
  supplied.Position = STAMP_POSITION_BOTTOM_RIGHT;
  SetStampColorBytes(STAMP_COLOR_MAGENTA, &supplied);

  UiInfo ui{};
  // An arbitrary mark that must survive the copy, since WatermarkToStampInfo leaves the number to
  // its caller.
  ui.StampNumber = 77;
  ASSERT_EQ(WatermarkToStampInfo(&ui, t.entries, 4), 1);
  EXPECT_EQ(TextOf(ui.StampText), "S4");
  EXPECT_EQ(TextOf(ui.StampFaceName), "DejaVu Serif");
  EXPECT_EQ(ui.StampStyle, STAMP_STYLE_BOLD_ITALIC);
  EXPECT_EQ(ui.StampFontSize, 96);
  EXPECT_EQ(ui.StampColor, STAMP_COLOR_MAGENTA);
  EXPECT_EQ(ui.StampPosition, STAMP_POSITION_BOTTOM_RIGHT);
  EXPECT_EQ(ui.StampDensity, 6);
  EXPECT_EQ(ui.StampAngle, -30);
  EXPECT_EQ(ui.StampNumber, 77) << "the caller numbers the stamp";
  // The refused copy must also leave the stamp fields alone: the registration below still expects
  // the style, colour and angle that came from entry 4.
  EXPECT_EQ(WatermarkToStampInfo(&ui, t.entries, 15), 0) << "a free entry gives nothing";

  // Into a free user entry, as a registration does.
  SetText(ui.StampText, "MINE");
  // A leftover value in the free entry, which the registration has to clear to 0.
  t.entries[15].Reserved4 = 99;
  ASSERT_EQ(StampInfoToWatermark(t.entries, &ui, 15), 1);
  const StampInfo& mine = t.entries[15];
  EXPECT_EQ(TextOf(mine.Text), "MINE");
  // The number comes from the entry written to, not from the 77 still in the UiInfo.
  EXPECT_EQ(mine.Number, 15);
  EXPECT_EQ(mine.Bold, 1);
  EXPECT_EQ(mine.Italic, 1);
  EXPECT_EQ(mine.ColorBlue, 255);
  EXPECT_EQ(mine.ColorGreen, 0);
  EXPECT_EQ(mine.ColorRed, 255);
  EXPECT_EQ(mine.Angle, -30);
  EXPECT_EQ(mine.Reserved4, 0);
  // Valid indexes are 0 to 19, so 20 is the first one refused.
  EXPECT_EQ(StampInfoToWatermark(t.entries, &ui, 20), 0) << "beyond the table";
}

TEST(StampTable, ATextThatFillsItsEntryIsReadTerminated) {
  Table t({});
  // Fills every unit and leaves no room for a terminator. The copy must then give up the last
  // character so that the UI's text ends in a zero.
  for (WCHAR& unit : t.entries[10].Text) unit = u'X';
  UiInfo ui{};
  ASSERT_EQ(WatermarkToStampInfo(&ui, t.entries, 10), 1);
  EXPECT_EQ(TextOf(ui.StampText), std::string(STAMP_TEXT_UNITS - 1, 'X'));
  EXPECT_EQ(ui.StampText[STAMP_TEXT_UNITS - 1], 0);
}

}  // namespace stamp_table_test
}  // namespace
