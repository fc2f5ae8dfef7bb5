// The stamp dialog: choosing and editing stamps, registering, modifying and deleting the
// user's entries in the stamp file, the trackbars, the font-size field and its spin button,
// and the preview drawn into pixels.
#include "stamp/stamp_dialog.h"

#include <cstring>
#include <functional>
#include <map>

#include "module/registration_files.h"
#include "platform/commctrl.h"
#include "platform/diagnostics.h"
#include "platform/wingdi.h"
#include "stamp/confirm_change_status.h"
#include "stamp/stamp_attributes.h"
#include "stamp/stamp_preview.h"
#include "stamp/stamp_table.h"
#include "stamp_dialog_fixture.h"

namespace qdtest {
namespace {
namespace stamp_dialog_test {

using platform::ui::Click;
using platform::ui::Image;
using platform::ui::Scroll;
using platform::ui::SelectItem;
using platform::ui::TypeText;

// The dialog's control ids, as the actions below use them to find controls in the topmost window.
enum : int {
  kStampOn = 2002,
  kText = 2004,
  kRegister = 2005,
  kModify = 2006,
  kDelete = 2007,
  kFace = 2009,
  kStyle = 2011,
  kFontSize = 2013,
  kFontSizeSpin = 2014,
  kColor = 2016,
  kPosition = 2018,
  kDensity = 2020,
  kAngle = 2022,
  kPreview = 2023,
  kAngleText = 2024,
};

// Colours are written as 0xRRGGBB, the order in which the rendered images hold them. A COLORREF
// has red in the lowest byte instead.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0x808080;
// The height of one drawn list item in pixels, used to cut a rendered list into its rows.
constexpr int kItemHeight = 15;

// Drops the top byte so that a pixel can be compared with the colour constants.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

HWND TopControl(int id) { return platform::ui::FindControl(platform::ui::TopmostWindow(), id); }

// Records a failure when the value is missing, so a wrong choice is reported here and not only
// through its later effects.
int IndexOfData(int id, uint64_t data) {
  const auto items = platform::ui::Describe(TopControl(id)).items;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].data == data) return static_cast<int>(i);
  }
  ADD_FAILURE() << "control " << id << " has no item of value " << data;
  return -1;
}

void Choose(int id, uint64_t data) { SelectItem(TopControl(id), IndexOfData(id, data)); }

// The pixels of each colour within rows [top, bottom) of an image.
std::map<uint32_t, int> Colours(const Image& image, RECT area) {
  std::map<uint32_t, int> count;
  // The area is cut to the image, so a rectangle that reaches past an edge counts only the pixels
  // that exist.
  for (int y = std::max<LONG>(0, area.top); y < std::min<LONG>(image.height, area.bottom); ++y) {
    for (int x = std::max<LONG>(0, area.left); x < std::min<LONG>(image.width, area.right); ++x) {
      ++count[Rgb(image.At(x, y))];
    }
  }
  return count;
}

// Starts with the stamp switched on and adds what the tests share: loading a table entry as the
// current stamp, and finding the part of the preview that holds only paper and stamp.
class StampDialog : public UiDialogTest {
 protected:
  StampDialog() { ui()->Stamp = 1; }
  // Shows the stored stamp as entry number of the table.
  void UseEntry(BYTE number) {
    ui()->StampNumber = number;
    // Copies the entry's values into the stamp fields of the UiInfo. StampBaseNumber is not set
    // here, so tests that depend on it set it themselves.
    ASSERT_EQ(WatermarkToStampInfo(ui(), ui()->StampTable, number), 1);
  }
  // The preview's sheet within the rendered preview, less its outline and 2 more pixels.
  RECT SheetInside(const Image& preview) {
    // Uses the dialog's own layout functions, so the rectangle follows the paper and the layout
    // set in the UiInfo.
    const PreviewPage page =
        PaperReduction(ui(), GetBtnSize(RECT{0, 0, preview.width, preview.height}));
    RECT inside = page.rect;
    // Negative amounts shrink the rectangle, here by 3 pixels on each side.
    InflateRect(&inside, -3, -3);
    return inside;
  }
};

// Choosing entry 3 and typing over its text must give a stamp of its own: the number becomes
// EDITED_STAMP and the base number keeps the 3.
TEST_F(StampDialog, EditingASuppliedStampMakesAnEditedStampThatRemembersIt) {
  RegisterInFile(10, u"MINE");
  std::vector<platform::ui::ItemInfo> items;
  // Each flag starts as the opposite of what is expected, so the checks fail if the action that
  // sets them never runs.
  bool modify = true, registering = false, deleting = true;
  Image list;
  const INT_PTR result = RunStampDialog({
      [] { Choose(kText, 3); },
      [] { TypeText(Control(kText), u"MY STAMP"); },
      [&] {
        // Everything is read while the dialog is open and still shows the edited stamp, as the
        // controls are gone once OK has closed it.
        items = Info(kText).items;
        modify = Info(kModify).enabled;
        registering = Info(kRegister).enabled;
        deleting = Info(kDelete).enabled;
        list = platform::ui::RenderItems(Control(kText));
      },
      [] { Click(Control(IDOK)); },
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].text, "MY STAMP");
  EXPECT_EQ(items[0].data, EDITED_STAMP) << "the edited stamp heads the list";
  // One edited stamp, ten supplied entries and one user entry make 12. The user's stamp is
  // therefore the last row, item 11.
  EXPECT_EQ(items.size(), 12u) << "then the ten supplied entries and the user's";
  EXPECT_FALSE(modify) << "the stamp came from a supplied entry, which is never changed";
  EXPECT_TRUE(registering);
  EXPECT_FALSE(deleting);
  EXPECT_EQ(ui()->StampNumber, EDITED_STAMP);
  EXPECT_EQ(ui()->StampBaseNumber, 3);
  EXPECT_EQ(Text(ui()->StampText), "MY STAMP");
  EXPECT_EQ(ui()->StampFontSize, 60) << "the rest is entry 3's (URGENT)";
  EXPECT_EQ(ui()->StampPosition, STAMP_POSITION_TOP_RIGHT);

  // The edited stamp is red, supplied entries black, the user's blue.
  auto row = [&](int item) {
    // Item 11 covers the pixel rows 165 to 179.
    return Colours(list, RECT{0, item * kItemHeight, list.width, (item + 1) * kItemHeight});
  };
  // A wanted colour needs more than 10 pixels, enough to be text and not a stray dot. The colour
  // of the other kind must not occur at all.
  EXPECT_GT(row(0)[kRed], 10);
  EXPECT_EQ(row(0)[kBlack], 0);
  EXPECT_GT(row(1)[kBlack], 10);
  EXPECT_EQ(row(1)[kRed], 0);
  EXPECT_GT(row(11)[kBlue], 10);
  EXPECT_EQ(row(11)[kBlack], 0);
}

// Modify writes to the table entry the edited stamp came from, and after that the stamp counts as
// that entry again. This differs from Register, which takes a new entry.
TEST_F(StampDialog, ModifyWritesTheEditedStampBackIntoItsUserEntry) {
  RegisterInFile(12, u"MINE");
  UseEntry(12);
  bool offered = false, offeredAfter = true;
  int64_t selected = -1;
  RunStampDialog({
      [] { Choose(kColor, STAMP_COLOR_BLUE); },
      [&] { offered = Info(kModify).enabled; },
      [] { Click(Control(kModify)); },
      [&] {
        selected = SelectedData(kText);
        offeredAfter = Info(kModify).enabled;
      },
      [] { Click(Control(IDOK)); },
  });
  EXPECT_TRUE(offered);
  EXPECT_EQ(selected, 12) << "the modified entry is the stamp again";
  // The stamp now equals its entry, so there is nothing left to write back and the button goes
  // off.
  EXPECT_FALSE(offeredAfter);
  EXPECT_EQ(ui()->StampNumber, 12);
  EXPECT_EQ(ui()->StampBaseNumber, NO_BASE_STAMP);
  EXPECT_EQ(ui()->StampColor, STAMP_COLOR_BLUE);
  const auto file = FileTable();
  EXPECT_EQ(Text(file[12].Text), "MINE");
  // Choosing blue must change all the stored components that differ: blue rises to 255 and the red
  // of the copied entry 0 falls to 0.
  EXPECT_EQ(file[12].ColorBlue, 255);
  EXPECT_EQ(file[12].ColorRed, 0);
  EXPECT_EQ(file[12].Number, 12);
  // The first supplied entry in the file is compared byte by byte with the one in memory.
  EXPECT_EQ(std::memcmp(&file[0], &ui()->StampTable[0], sizeof file[0]), 0)
      << "the supplied entries stay";
}

// User entries are kept without gaps. With 11, 12 and 13 in use, deleting 11 puts TWELVE into 11
// and THIRTEEN into 12, and leaves 13 empty.
TEST_F(StampDialog, DeletingAUserStampMovesTheLaterOnesUp) {
  RegisterInFile(11, u"ELEVEN");
  RegisterInFile(12, u"TWELVE");
  RegisterInFile(13, u"THIRTEEN");
  UseEntry(11);
  bool offered = false, offeredAfter = true;
  int64_t selected = -1;
  std::string shown;
  RunStampDialog({
      [&] { offered = Info(kDelete).enabled; },
      [] { Click(Control(kDelete)); },
      [&] {
        selected = SelectedData(kText);
        offeredAfter = Info(kDelete).enabled;
        shown = Info(kText).text;
      },
      [] { Click(Control(IDOK)); },
  });
  EXPECT_TRUE(offered);
  EXPECT_EQ(selected, 0) << "the stamp becomes entry 0";
  // Entry 0 is a supplied one, and supplied entries can't be deleted.
  EXPECT_FALSE(offeredAfter);
  EXPECT_EQ(shown, "CONFIDENTIAL");
  EXPECT_EQ(ui()->StampNumber, 0);
  EXPECT_EQ(Text(ui()->StampText), "CONFIDENTIAL");
  const auto file = FileTable();
  EXPECT_EQ(Text(file[11].Text), "TWELVE");
  EXPECT_EQ(Text(file[12].Text), "THIRTEEN");
  EXPECT_EQ(Text(file[13].Text), "");
  // Only the contents move up. Each entry's Number must go on matching its index in the table, so
  // entry 12 still says 12 though its text came from 13.
  EXPECT_EQ(file[12].Number, 12) << "numbers stay with their places";
}

// Entry 10 is taken, so the new stamp must go to 11. The edit has to come first, because only an
// edited stamp can be registered.
TEST_F(StampDialog, RegisterTakesTheFirstFreeUserEntry) {
  RegisterInFile(10, u"TEN");
  int64_t selected = -1;
  bool offeredAfter = true;
  RunStampDialog({
      [] { Choose(kStyle, STAMP_STYLE_ITALIC); },
      [] { Click(Control(kRegister)); },
      [&] {
        selected = SelectedData(kText);
        offeredAfter = Info(kRegister).enabled;
      },
      [] { Click(Control(IDOK)); },
  });
  EXPECT_EQ(selected, 11);
  // The stamp has become entry 11 itself, so it no longer has a base and can't be registered a
  // second time.
  EXPECT_FALSE(offeredAfter) << "a registered stamp is no longer an edited one";
  EXPECT_EQ(ui()->StampNumber, 11);
  EXPECT_EQ(ui()->StampBaseNumber, NO_BASE_STAMP);
  const auto file = FileTable();
  EXPECT_EQ(Text(file[11].Text), "CONFIDENTIAL");
  EXPECT_EQ(file[11].Number, 11);
  // The italic style is stored as two separate flags, italic on and bold off.
  EXPECT_EQ(file[11].Italic, 1);
  EXPECT_EQ(file[11].Bold, 0);
  EXPECT_EQ(Text(file[10].Text), "TEN");
}

// Whether there is room is decided by entry 19 alone. User entries are normally filled from 10
// upwards without gaps, so a taken last entry means a full table. This test makes the gap on
// purpose.
TEST_F(StampDialog, RegisterIsNotOfferedWhileTheLastUserEntryIsInUse) {
  RegisterInFile(19, u"LAST");
  bool offered = true, clicked = true;
  RunStampDialog({
      [] { Choose(kStyle, STAMP_STYLE_ITALIC); },
      [&] {
        offered = Info(kRegister).enabled;
        // Click tells whether the control took the click, so a disabled button gives false.
        clicked = Click(Control(kRegister));
      },
      [] { Click(Control(IDOK)); },
  });
  EXPECT_FALSE(offered) << "entries 10 to 18 are free, but the last one is taken";
  EXPECT_FALSE(clicked);
  EXPECT_EQ(ui()->StampNumber, EDITED_STAMP);
  // Entry 10 is still empty, so the refused click has written nothing.
  EXPECT_EQ(Text(FileTable()[10].Text), "");
}

// Register and Modify are offered exactly when pressing them would change the table.
TEST_F(StampDialog, RegisterAndModifyAreOfferedOnlyWhenTheyWouldAct) {
  // A case has three actions, and the unused ones do nothing. All cases therefore take the same
  // number of turns, and the buttons are examined at the same point.
  struct Case {
    const char* name;
    BYTE entry;                        // the stamp the dialog opens with
    std::function<void()> actions[3];  // what the user does before looking
    bool registerOffered;
    bool modifyOffered;
  };
  const Case cases[] = {
      {"an edited stamp", 12, {[] { Choose(kColor, STAMP_COLOR_BLUE); }, [] {}, [] {}}, true, true},
      {"an edited stamp whose text is cleared",
       12,
       {[] { platform::ui::ClearText(Control(kText)); }, [] {}, [] {}},
       false,
       false},
      {"another entry chosen after an edit",
       12,
       {[] { Choose(kColor, STAMP_COLOR_BLUE); }, [] { Choose(kText, 13); }, [] {}},
       false,
       false},
      {"a supplied entry chosen and edited after an edit",
       12,
       {[] { Choose(kColor, STAMP_COLOR_BLUE); }, [] { Choose(kText, 0); },
        [] { Choose(kStyle, STAMP_STYLE_ITALIC); }},
       true,
       false},
      {"the entry left after a delete",
       13,
       {[] { Choose(kColor, STAMP_COLOR_BLUE); }, [] { Choose(kText, 13); },
        [] { Click(Control(kDelete)); }},
       false,
       false},
  };
  // The table and the stamp are set up again for each case, since the dialog works on the one
  // UiInfo they share and a case may delete an entry.
  for (const Case& c : cases) {
    RegisterInFile(12, u"TWELVE");
    RegisterInFile(13, u"THIRTEEN");
    UseEntry(c.entry);
    ui()->StampBaseNumber = c.entry;
    // Set to the opposite of the expected value, so an action that did not run can't pass for a
    // right answer.
    bool registerOffered = !c.registerOffered, modifyOffered = !c.modifyOffered;
    // Stays true for an offered button, which is deliberately not pressed as that would change the
    // table. For a button that is not offered it takes the result of the click. It must therefore
    // end up equal to the expected offer.
    bool registerClicked = true, modifyClicked = true;
    RunStampDialog({
        c.actions[0],
        c.actions[1],
        c.actions[2],
        [&] {
          registerOffered = Info(kRegister).enabled;
          modifyOffered = Info(kModify).enabled;
        },
        [&] {
          if (!registerOffered) registerClicked = Click(Control(kRegister));
          if (!modifyOffered) modifyClicked = Click(Control(kModify));
        },
        [] { Click(Control(IDCANCEL)); },
    });
    EXPECT_EQ(registerOffered, c.registerOffered) << c.name;
    EXPECT_EQ(modifyOffered, c.modifyOffered) << c.name;
    EXPECT_EQ(registerClicked, c.registerOffered) << c.name << ": a disabled button takes no click";
    EXPECT_EQ(modifyClicked, c.modifyOffered) << c.name;
  }
}

// Positions are angles divided by five. From 45 degrees at position 9, a line right goes to 10,
// which is 50 degrees, and a page left goes to 8, which is 40. The page size is one step, so a
// page moves as far as a line.
TEST_F(StampDialog, TheAngleTrackbarMovesInStepsOfFiveDegrees) {
  struct Case {
    const char* name;
    WORD code;
    int thumb;
    SHORT angle;
    const char* shown;
  };
  // Entry 0 has 45 degrees: position 9. The device allows -90 to 90 degrees.
  const Case cases[] = {
      {"thumb at 7", TB_THUMBPOSITION, 7, 35, "35"},
      {"thumb dragged to -3", TB_THUMBTRACK, -3, -15, "-15"},
      {"a line right", TB_LINEDOWN, 0, 50, "50"},
      {"a page left", TB_PAGEUP, 0, 40, "40"},
      {"top", TB_TOP, 0, -90, "-90"},
      {"bottom", TB_BOTTOM, 0, 90, "90"},
  };
  for (const Case& c : cases) {
    UseEntry(0);
    // Without a base at the start, the 0 found afterwards shows that the movement itself made
    // entry 0 the base of the edited stamp.
    ui()->StampBaseNumber = NO_BASE_STAMP;
    std::string shown;
    int position = 0, page = 0;
    RunStampDialog({
        [&] { Scroll(Control(kAngle), c.code, c.thumb); },
        [&] {
          // Read in a turn of its own after the scrolling, so the text and the position are those
          // left by the handler.
          shown = Info(kAngleText).text;
          position = Info(kAngle).position;
          page = Info(kAngle).page;
        },
        [] { Click(Control(IDOK)); },
    });
    EXPECT_EQ(ui()->StampAngle, c.angle) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(position * 5, c.angle) << c.name;
    EXPECT_EQ(page, 1) << c.name;
    EXPECT_EQ(ui()->StampNumber, EDITED_STAMP) << c.name;
    EXPECT_EQ(ui()->StampBaseNumber, 0) << c.name;
  }
}

// The thumb goes to 3 and one line further to 4. Unlike the angle, the density is the trackbar
// position itself.
TEST_F(StampDialog, TheDensityTrackbarSetsTheDensity) {
  UseEntry(0);
  RunStampDialog({[] { Scroll(Control(kDensity), TB_THUMBPOSITION, 3); },
                  [] { Scroll(Control(kDensity), TB_LINEDOWN); }, [] { Click(Control(IDOK)); }});
  EXPECT_EQ(ui()->StampDensity, 4);
  EXPECT_EQ(ui()->StampNumber, EDITED_STAMP);
}

// The preview draws the stamp in its tint: the colour with its zero components lightened to
// 256 - 16 x (density + 1).
TEST_F(StampDialog, ThePreviewDrawsTheStampInTheTintOfItsDensity) {
  struct Case {
    BYTE color;
    SHORT density;
    uint32_t tint;
  };
  // Density 0 gives 256 - 16 = 240 or F0, density 7 gives 256 - 128 = 128 or 80, and density 15
  // gives 0, the full colour. A component that is already 255 stays, so red at density 0 is
  // FFF0F0.
  for (const Case& c : {Case{STAMP_COLOR_BLACK, 0, 0xF0F0F0}, Case{STAMP_COLOR_BLACK, 15, kBlack},
                        Case{STAMP_COLOR_RED, 0, 0xFFF0F0}, Case{STAMP_COLOR_BLUE, 15, kBlue},
                        Case{STAMP_COLOR_GREEN, 7, 0x80FF80}}) {
    UseEntry(2);  // COPY, 120 points, no angle
    // Marked as edited because the colour and density set below no longer match entry 2 in the
    // table.
    ui()->StampNumber = EDITED_STAMP;
    ui()->StampColor = c.color;
    ui()->StampDensity = c.density;
    Image preview;
    // The picture must be taken while the dialog is open, so it is kept in a variable outside the
    // action.
    RunStampDialog({[&] { preview = platform::ui::RenderControl(Control(kPreview)); },
                    [] { Click(Control(IDCANCEL)); }});
    auto colours = Colours(preview, SheetInside(preview));
    // The stamp must cover more than 50 pixels in exactly this tint. After the tint and white are
    // taken out nothing may remain, so blended edge colours would fail too.
    EXPECT_GT(colours[c.tint], 50) << "colour " << int(c.color) << ", density " << c.density;
    colours.erase(c.tint);
    colours.erase(kWhite);
    EXPECT_TRUE(colours.empty()) << "only the paper and the stamp's tint: colour " << int(c.color);
  }
}

TEST_F(StampDialog, TurningTheStampOffGreysThePreviewAndDisablesTheRest) {
  Image on, off;
  std::vector<int> enabledWhileOff;
  bool switchEnabled = false;
  RunStampDialog({
      [&] { on = platform::ui::RenderControl(Control(kPreview)); },
      [] { Click(Control(kStampOn)); },
      [&] {
        off = platform::ui::RenderControl(Control(kPreview));
        // Goes through the whole id range and skips numbers that have no control, so a control
        // that was forgotten when the stamp is switched off shows up by its id.
        for (int id = 2003; id <= 2026; ++id) {
          if (Control(id) != nullptr && Info(id).enabled) enabledWhileOff.push_back(id);
        }
        switchEnabled = Info(kStampOn).enabled;
      },
      [] { Click(Control(IDOK)); },
  });
  EXPECT_EQ(ui()->Stamp, 0);
  // The message is built only when the check fails, and then the list has at least one element for
  // front().
  EXPECT_TRUE(enabledWhileOff.empty()) << enabledWhileOff.front();
  EXPECT_TRUE(switchEnabled);
  auto before = Colours(on, SheetInside(on));
  // Density 7 lightens the zero components to 128, so red becomes FF8080.
  EXPECT_GT(before[0xFF8080], 0) << "entry 0's red stamp at density 7 on white paper";
  EXPECT_GT(before[kWhite], 0);
  const auto after = Colours(off, SheetInside(off));
  // ASSERT, because the next line reads the first element of the map.
  ASSERT_EQ(after.size(), 1u) << "grey paper and nothing on it";
  EXPECT_EQ(after.begin()->first, kGrey);
}

// Compares the two halves of the sheet by their black pixels. At density 15 a black stamp is drawn
// in pure black, so stamp pixels can be counted without regard to tints.
TEST_F(StampDialog, TwoPagesASheetCarryTheStampEachWithTheLineBetween) {
  UseEntry(2);  // COPY, black, centred
  ui()->StampNumber = EDITED_STAMP;
  ui()->StampDensity = 15;
  ui()->Layout = 2;
  Image preview;
  RunStampDialog({[&] { preview = platform::ui::RenderControl(Control(kPreview)); },
                  [] { Click(Control(IDCANCEL)); }});
  const PreviewPage page =
      PaperReduction(ui(), GetBtnSize(RECT{0, 0, preview.width, preview.height}));
  // The layout is worked out again from the same UiInfo and preview size, so its rectangle matches
  // the picture that was drawn.
  ASSERT_EQ(page.pages, 2);
  EXPECT_GT(page.rect.right - page.rect.left, page.rect.bottom - page.rect.top)
      << "two portrait pages on a landscape sheet";
  // The dividing line is expected in the column at half the sheet's width, over every row of the
  // sheet.
  const LONG middle = page.rect.left + (page.rect.right - page.rect.left) / 2;
  for (LONG y = page.rect.top; y < page.rect.bottom; ++y) {
    ASSERT_EQ(Rgb(preview.At(middle, y)), kBlack) << "the dividing line, row " << y;
  }
  // Both halves leave out the outline and the dividing line, which are black as well and would
  // otherwise be counted as stamp.
  const RECT left{page.rect.left + 1, page.rect.top + 1, middle, page.rect.bottom - 1};
  const RECT right{middle + 1, page.rect.top + 1, page.rect.right - 1, page.rect.bottom - 1};
  const int leftInk = Colours(preview, left)[kBlack];
  const int rightInk = Colours(preview, right)[kBlack];
  EXPECT_GT(leftInk, 20);
  EXPECT_EQ(leftInk, rightInk) << "the same stamp on both pages";
}

// Unusable input is refused as it arrives, with a beep, while a number that is only too small is
// accepted and corrected on leaving the field. A minimum can't be enforced while typing, since 5
// may be the start of 50.
TEST_F(StampDialog, TheFontSizeFieldTakesOnlySizesTheDeviceAllows) {
  std::vector<std::string> texts;
  std::vector<size_t> beeps;
  auto note = [&] {
    // Notes the text together with the number of beeps so far. The count is a running total, which
    // the fixture sets to zero before the test.
    texts.push_back(Info(kFontSize).text);
    beeps.push_back(platform::ui::Beeps().size());
  };
  RunStampDialog({
      [] { platform::ui::ClearText(Control(kFontSize)); },
      [] { TypeText(Control(kFontSize), u"0"); },  // no leading zero
      [&] { note(); },
      [] { TypeText(Control(kFontSize), u"30"); },
      [] { TypeText(Control(kFontSize), u"1"); },  // 301 is above the largest size, 300
      [&] { note(); },
      [] { platform::ui::ClearText(Control(kFontSize)); },
      [] { platform::ui::Paste(Control(kFontSize), u"4x"); },
      [&] { note(); },
      [] { TypeText(Control(kFontSize), u"5"); },   // allowed while typing, below the smallest
      [] { platform::ui::Focus(Control(kFace)); },  // leaving the field holds it to 8
      [&] { note(); },
      [] { Click(Control(IDOK)); },
  });
  EXPECT_EQ(texts, (std::vector<std::string>{"", "30", "", "8"}));
  // The zero, the 1 after 30 and the pasted 4x cause one beep each. A paste is refused as a whole,
  // so its 4 does not stay either. Raising 5 to 8 is silent, so the last total is still 3.
  EXPECT_EQ(beeps, (std::vector<size_t>{1, 2, 3, 3}));
  EXPECT_EQ(ui()->StampFontSize, 8);
  EXPECT_EQ(ui()->StampNumber, EDITED_STAMP);
  EXPECT_EQ(ui()->StampBaseNumber, 0);
}

// Starts one below the upper limit. The first step reaches 300, the second has no effect, and the
// step down gives 299, which shows that the surplus step was not stored up.
TEST_F(StampDialog, TheSpinButtonStepsTheSizeWithinTheDevicesRange) {
  UseEntry(0);
  ui()->StampFontSize = 299;
  // 299 is not entry 0's own size, so the stamp is marked as an edited one.
  ui()->StampNumber = EDITED_STAMP;
  std::vector<std::string> texts;
  RunStampDialog({
      [] { Scroll(Control(kFontSizeSpin), SB_LINEUP); },
      [&] { texts.push_back(Info(kFontSize).text); },
      [] { Scroll(Control(kFontSizeSpin), SB_LINEUP); },
      [&] { texts.push_back(Info(kFontSize).text); },
      [] { Scroll(Control(kFontSizeSpin), SB_LINEDOWN); },
      [&] { texts.push_back(Info(kFontSize).text); },
      [] { Click(Control(IDOK)); },
  });
  EXPECT_EQ(texts, (std::vector<std::string>{"300", "300", "299"}));
  EXPECT_EQ(ui()->StampFontSize, 299);
}

// The function does two things: it returns 1 if the controls agree with the stored stamp, and it
// copies the controls' values into the UiInfo. Each call therefore leaves a UiInfo that matches
// the dialog, and the next difference has to be made anew.
TEST_F(StampDialog, ConfirmChangeStatusComparesTheControlsWithTheStamp) {
  BOOL same = 0, sameWithoutSwitch = 0, different = 1;
  RunStampDialog({[&] {
                    HWND dialog = platform::ui::TopmostWindow();
                    same = ConfirmChangeStatus(dialog, ui());
                    // The switch takes no part in the comparison.
                    ui()->Stamp = 0;
                    sameWithoutSwitch = ConfirmChangeStatus(dialog, ui());
                    // sizeof of the literal includes the closing zero, so nothing of the old face
                    // name is left behind it.
                    std::memcpy(ui()->StampFaceName, u"Not Installed", sizeof u"Not Installed");
                    ui()->StampDensity = 1;
                    different = ConfirmChangeStatus(dialog, ui());
                  },
                  [] { Click(Control(IDCANCEL)); }});
  EXPECT_EQ(same, 1);
  EXPECT_EQ(sameWithoutSwitch, 1);
  EXPECT_EQ(different, 0);
  EXPECT_EQ(Text(ui()->StampFaceName), "DejaVu Sans") << "the controls' values replace the stamp";
  EXPECT_EQ(ui()->StampDensity, 7);
  EXPECT_EQ(ui()->Stamp, 1) << "the switch is copied with them";
  // A caller that gets 0 has to give the stamp its new number itself.
  EXPECT_EQ(ui()->StampNumber, 0) << "and the number is left for the caller";
}

// First looks at the list the dialog has filled, then empties it and feeds chosen fonts to the
// enumeration callback, so the filter is tested without depending on the installed fonts.
TEST_F(StampDialog, TheFaceListHoldsTrueTypeFamiliesWithoutVerticalOnes) {
  std::vector<platform::ui::ItemInfo> faces;
  std::vector<platform::ui::ItemInfo> fed;
  RunStampDialog({[&] {
                    faces = Info(kFace).items;
                    HWND dialog = platform::ui::TopmostWindow();
                    SendDlgItemMessageW(dialog, kFace, CB_RESETCONTENT, 0, 0);
                    // The callback receives only the UiInfo, so this field tells it which dialog's
                    // list to fill. It is cleared again after the feeding.
                    ui()->hFontDlg = dialog;
                    auto feed = [&](const char16_t* name, DWORD type) {
                      // The structure starts zeroed, so the name copied without its closing zero
                      // is still terminated.
                      LOGFONTW font{};
                      std::memcpy(font.lfFaceName, name,
                                  std::char_traits<char16_t>::length(name) * sizeof(WCHAR));
                      return pfnEnumFontProc(&font, nullptr, type, reinterpret_cast<LPARAM>(ui()));
                    };
                    // The result is 1 for skipped fonts too. A font enumeration ends when its
                    // callback returns 0, so a skipped font must not cut off the ones after it.
                    EXPECT_EQ(feed(u"@Vertical Gothic", TRUETYPE_FONTTYPE), 1);
                    EXPECT_EQ(feed(u"Bitmap Font", RASTER_FONTTYPE), 1);
                    EXPECT_EQ(feed(u"Outline Sans", TRUETYPE_FONTTYPE), 1);
                    EXPECT_EQ(feed(u"Outline Sans", TRUETYPE_FONTTYPE), 1);
                    ui()->hFontDlg = nullptr;
                    fed = Info(kFace).items;
                  },
                  [] { Click(Control(IDCANCEL)); }});
  ASSERT_FALSE(faces.empty());
  bool dejaVu = false;
  for (const auto& face : faces) {
    EXPECT_NE(face.text[0], '@') << face.text;
    dejaVu = dejaVu || face.text == "DejaVu Sans";
  }
  EXPECT_TRUE(dejaVu);
  // Of the four fonts fed, the vertical one and the raster one are left out and the repeated name
  // is entered once.
  ASSERT_EQ(fed.size(), 1u);
  EXPECT_EQ(fed[0].text, "Outline Sans");
}

// The actions make the dialog draw its preview, its list items and the preview with the stamp off,
// so objects made on each of these paths are part of the count.
TEST_F(StampDialog, TheDialogLeavesNoGdiObjectsBehind) {
  const size_t before = platform::LiveGdiObjects();
  RunStampDialog({[] { platform::ui::RenderControl(Control(kPreview)); },
                  [] { Scroll(Control(kAngle), TB_THUMBPOSITION, 3); },
                  [] { platform::ui::RenderItems(Control(kText)); },
                  [] { Click(Control(kStampOn)); }, [] { Click(Control(IDOK)); }});
  EXPECT_EQ(platform::LiveGdiObjects(), before);
  // The brush and the pen kept in the UiInfo must be null afterwards, so that a later dialog can't
  // use a deleted handle.
  EXPECT_EQ(ui()->hWhiteBrush, nullptr);
  EXPECT_EQ(ui()->hBlackPen, nullptr);
}

// The fixture grants permission by default, so it is withdrawn here before the dialog opens.
TEST_F(StampDialog, WithoutPermissionNothingCanBeChanged) {
  ui()->Permission = 0;
  std::vector<int> enabled;
  RunStampDialog({[&] {
                    // The range starts at 2001 so that the switch 2002 is covered as well. It
                    // stays usable when the stamp is turned off, but not without permission.
                    for (int id = 2001; id <= 2023; ++id) {
                      if (Control(id) != nullptr && Info(id).enabled) enabled.push_back(id);
                    }
                  },
                  [] { Click(Control(IDOK)); }});
  EXPECT_TRUE(enabled.empty()) << enabled.front();
  // OK still closes the dialog, and the stamp stays switched on as it was.
  EXPECT_EQ(ui()->Stamp, 1);
}

}  // namespace stamp_dialog_test
}  // namespace
}  // namespace qdtest
