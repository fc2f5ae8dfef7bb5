// The paper page in the document sheet, driven as a user drives it: what the combos offer for
// every paper size and print paper, the scaling shown, the custom size, duplex against media
// and the warnings, the copies and paper-change fields, the picture, the summary list, the
// nested dialogs' cancel, and the paper choice carried over for "Microsoft Word".
#include <cstring>
#include <functional>
#include <string>

#include "paper/paper_page_controls.h"
#include "platform/commctrl.h"
#include "platform/ui_host.h"
#include "platform/wingdi.h"
#include "printer_ui_fixture.h"
#include "shared/job_settings.h"
#include "sheet_fixture.h"
#include "state/resource_ids.h"

namespace qdtest {
namespace {

using platform::ui::Click;
using platform::ui::Describe;

// These two ids belong to edit fields of the custom size dialog, template 4500. They can be looked
// up only while that dialog is on top, so steps using them sit in an action after the one that
// chooses item 256.
constexpr int kCustomWidth = 4502;
constexpr int kCustomLength = 4507;

// Adds to the sheet fixture a way to name combo items by their data instead of their position or
// text. The tests share one pattern: actions run in turn inside RunDocumentSheet, copy what they
// see into locals of the test, and the last one closes the sheet. The comparisons mostly follow
// after that, with Output() giving the resulting record.
class PaperPage : public SheetTest {
 protected:
  // The caller's record: the driver's defaults with changes.
  std::vector<BYTE> Input(const std::function<void(DriverDevmode&)>& change) {
    // The defaults are filled in before change runs, so a test states just the fields it cares
    // about and its values win. The bytes are passed together with DM_MODIFY.
    DriverDevmode record{};
    SetDefaultDEVMODE(&record, printer_.Model().get(), 0);
    change(record);
    return CallerBytes(record);
  }
  // Keeps the order of the list, so comparing with a literal vector checks the order of the items
  // as well as which ones are there.
  static std::vector<int64_t> ItemData(int id) {
    std::vector<int64_t> data;
    for (const auto& item : Info(id).items) data.push_back(static_cast<int64_t>(item.data));
    return data;
  }
  // Gives -1 when nothing is selected. The test for a negative index has to come before the cast,
  // which would otherwise turn it into a huge subscript.
  static int64_t SelectedData(int id) {
    const auto info = Info(id);
    return info.selected < 0
               ? -1
               : static_cast<int64_t>(info.items[static_cast<size_t>(info.selected)].data);
  }
  // An empty string stands for no selection, with the same guard before the cast as in
  // SelectedData.
  static std::string SelectedText(int id) {
    const auto info = Info(id);
    return info.selected < 0 ? "" : info.items[static_cast<size_t>(info.selected)].text;
  }
  // Chooses the item whose data is data, as the user does.
  static void Choose(int id, int64_t data) {
    // The data is copied before anything is selected, because a selection can make the page refill
    // its combos. An index in this copy is the item's position in the combo, and the first match
    // is taken.
    const auto items = ItemData(id);
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i] == data) {
        EXPECT_TRUE(platform::ui::SelectItem(Control(id), static_cast<int>(i))) << id;
        return;
      }
    }
    // This failure does not end the test: the remaining actions still run, so the one that closes
    // the sheet is reached.
    ADD_FAILURE() << "combo " << id << " offers no " << data;
  }
  // Reads the summary from top to bottom. Each text holds label and value together with a leading
  // space, as in " Stamp:Off", and the expected strings must keep that space.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const auto& item : Info(INFORMATION_LIST).items) lines.push_back(item.text);
    return lines;
  }
  // Clears the field first, so that the typed text replaces the old content instead of joining it.
  static void Retype(int id, const std::u16string& text) {
    platform::ui::ClearText(Control(id));
    platform::ui::TypeText(Control(id), text);
  }
  static std::string Text(int id) { return Info(id).text; }
};

// Chooses the papers one after another in a single sheet, so each list must also be right after
// whatever paper came before. 290 leads every list; paper 8 lacks 13, and paper 70 lacks both 8
// and 12.
TEST_F(PaperPage, EveryPaperSizeOffersItsPrintPapers) {
  struct Row {
    int64_t paper;
    std::vector<int64_t> offered;  // in the order of the EPD's list
  };
  const Row rows[] = {
      {4, {290, 4}},
      {5, {290, 5}},
      {7, {290, 7}},
      {20, {290, 20}},
      {27, {290, 27}},
      {43, {290, 43}},
      {270, {290, 270}},
      {280, {290, 280}},
      {8, {290, 9, 8, 12}},
      {9, {290, 9, 8, 12, 13}},
      {11, {290, 9, 8, 12, 13}},
      {12, {290, 9, 8, 12, 13}},
      {13, {290, 9, 8, 12, 13}},
      {70, {290, 9, 13}},
      {88, {290, 9, 12, 13}},
      {1, {290, 9, 1}},
  };
  // Filled while the sheet runs and compared afterwards. It must outlive RunDocumentSheet, since
  // the actions hold references to it.
  std::vector<std::vector<int64_t>> seen;
  Actions actions;
  for (const Row& row : rows) {
    // row is itself a reference, so this capture refers to the element of rows and not to the loop
    // variable. It stays valid when the action runs, long after the loop has ended.
    actions.push_back([&row, &seen] {
      Choose(PAPER_SIZE_COMBO, row.paper);
      seen.push_back(ItemData(PRINT_PAPER_COMBO));
    });
  }
  // The custom size, after its dialog.
  actions.push_back([] { Choose(PAPER_SIZE_COMBO, 256); });
  // Accepts the custom size dialog with its fields untouched. The size does not matter here, just
  // that a custom size becomes the chosen paper.
  actions.push_back([] { Click(Control(IDOK)); });
  // Runs once the dialog has closed, when the page has taken over the custom size and refilled the
  // print papers.
  actions.push_back([&] {
    seen.push_back(ItemData(PRINT_PAPER_COMBO));
    Click(Control(IDCANCEL));
  });
  RunDocumentSheet(DM_COPY, actions);
  // The 16 rows and the custom size make 17 lists. A mismatch ends the test here, because the loop
  // below indexes seen by row.
  ASSERT_EQ(seen.size(), std::size(rows) + 1);
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(seen[i], rows[i].offered) << "paper " << rows[i].paper;
  }
  EXPECT_EQ(seen.back(), (std::vector<int64_t>{290})) << "custom size";
}

// The data of a layout item is the chosen page order, not the number of pages. With the default
// orders 2 and 4 the items are 1, 2 and 4; with the orders stored here they become 1, 3 and 6,
// which shows that the combo follows the record.
TEST_F(PaperPage, EveryPaperAndPrintPaperOffersItsLayouts) {
  // The chosen orders are 3 (two pages from the right) and 6 (four pages down from the left).
  const auto input = Input([](DriverDevmode& r) {
    r.dmPrivate.Layout2Order = 3;
    r.dmPrivate.Layout4Order = 6;
  });
  // The rows marked two are pairs where four pages would come out very small. Paper 8 on 9 has a
  // scaling of 71% with one page, and four pages halve that to about 35%; the lowest figure in the
  // scaling test's table is 50%.
  const std::vector<int64_t> one{1}, two{1, 3}, all{1, 3, 6};
  struct Row {
    int64_t paper, printPaper;
    std::vector<int64_t> layouts;
  };
  const Row rows[] = {
      {1, 290, one},  {1, 9, one},    {4, 290, one},  {5, 5, one},     {7, 290, one},
      {20, 290, one}, {27, 290, one}, {43, 290, one}, {270, 290, one}, {280, 280, one},
      {8, 8, all},    {8, 290, all},  {8, 9, two},    {8, 12, two},    {9, 8, all},
      {9, 9, all},    {9, 12, all},   {9, 290, all},  {9, 13, two},    {12, 8, all},
      {12, 12, all},  {12, 290, all}, {12, 9, two},   {12, 13, two},   {11, 13, all},
      {11, 290, all}, {13, 8, all},   {13, 13, all},  {70, 9, all},    {70, 290, all},
      {88, 12, all},  {88, 290, all},
  };
  std::vector<std::vector<int64_t>> seen;
  Actions actions;
  for (const Row& row : rows) {
    actions.push_back([&row, &seen] {
      // Paper size comes first: choosing it sets the print paper back to 290 and would undo a
      // print paper chosen earlier.
      Choose(PAPER_SIZE_COMBO, row.paper);
      Choose(PRINT_PAPER_COMBO, row.printPaper);
      seen.push_back(ItemData(LAYOUT_COMBO));
    });
  }
  actions.push_back([] { Click(Control(IDCANCEL)); });
  RunDocumentSheet(DM_COPY | DM_MODIFY, actions, &input);
  ASSERT_EQ(seen.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(seen[i], rows[i].layouts) << rows[i].paper << " on " << rows[i].printPaper;
  }
}

// Two pages on a sheet take the one-page scaling times about 0.707, four pages take half. Paper 8
// on 9 goes from 71% to 50% with two pages, and 8 on 12 from 87% to 61%. The layouts are 1, 2 and
// 4 because the page orders are left at their defaults.
TEST_F(PaperPage, TheScalingFollowsPaperPrintPaperAndLayout) {
  struct Case {
    int64_t paper, printPaper, layout;
    const char* text;
  };
  const Case cases[] = {
      {9, 290, 1, "100%"}, {1, 290, 1, "100%"},  {1, 9, 1, "97%"},  {8, 9, 1, "71%"},
      {8, 9, 2, "50%"},    {8, 8, 4, "50%"},     {8, 12, 1, "87%"}, {8, 12, 2, "61%"},
      {9, 8, 2, "100%"},   {9, 8, 4, "71%"},     {9, 13, 1, "87%"}, {9, 12, 4, "61%"},
      {11, 13, 4, "61%"},  {11, 9, 2, "100%"},   {12, 8, 2, "82%"}, {12, 8, 4, "58%"},
      {12, 9, 1, "82%"},   {13, 290, 4, "50%"},  {13, 9, 4, "58%"}, {70, 13, 4, "87%"},
      {70, 9, 4, "100%"},  {88, 290, 2, "100%"}, {88, 9, 4, "82%"}, {88, 13, 4, "71%"},
      {5, 290, 1, "100%"}, {43, 43, 1, "100%"},
  };
  std::vector<std::string> seen;
  Actions actions;
  for (const Case& c : cases) {
    actions.push_back([&c, &seen] {
      // The three choices go from the outermost to the innermost: the paper decides the print
      // papers, and both decide the layouts. In another order a later choice could replace an
      // earlier one.
      Choose(PAPER_SIZE_COMBO, c.paper);
      Choose(PRINT_PAPER_COMBO, c.printPaper);
      Choose(LAYOUT_COMBO, c.layout);
      // The text is read within the same action, so the page must bring the scaling up to date
      // while it handles the layout choice.
      seen.push_back(Text(SCALING_TEXT));
    });
  }
  actions.push_back([] { Click(Control(IDCANCEL)); });
  RunDocumentSheet(DM_COPY, actions);
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(seen[i], cases[i].text)
        << cases[i].paper << " on " << cases[i].printPaper << ", layout " << cases[i].layout;
  }
}

TEST_F(PaperPage, AStoredPrintPaperThePaperCannotTakeBecomesTheFirstOffered) {
  // The paper is set in the public and the private part so that the two agree. Print paper 8 is
  // the value that does not fit, since paper 70 offers 290, 9 and 13.
  const auto input = Input([](DriverDevmode& r) {
    r.dmPublic.dmPaperSize = 70;
    r.dmPrivate.PaperSize = 70;
    r.dmPrivate.PrintPaper = 8;
    r.dmPrivate.Layout = 4;
  });
  int64_t printPaper = 0, layout = 0;
  std::string scaling;
  RunDocumentSheet(DM_COPY | DM_MODIFY, {[&] {
                     // Read before any choice is made, so these values come from opening the sheet
                     // on the record and not from a change of the paper combo.
                     printPaper = SelectedData(PRINT_PAPER_COMBO);
                     layout = SelectedData(LAYOUT_COMBO);
                     scaling = Text(SCALING_TEXT);
                     Click(Control(IDOK));
                   }},
                   &input);
  EXPECT_EQ(printPaper, 290) << "A6 is never printed on A3";
  // Four pages survive the replaced print paper because 70 on 290 offers that layout.
  EXPECT_EQ(layout, 4);
  // 290 does not simply stand for a sheet of the paper's own size. Paper 70 with four pages shows
  // 100% here, the figure it has on print paper 9, while paper 13 on 290 with four pages shows
  // 50%.
  EXPECT_EQ(scaling, "100%");
  EXPECT_EQ(Output().dmPublic.dmPaperSize, 70);
  EXPECT_EQ(Output().dmPrivate.PrintPaper, 290);
}

TEST_F(PaperPage, ChoosingPaperSizeStartsThePrintPaperAgainAndKeepsAnOfferedLayout) {
  int64_t printPaper = 0;
  std::vector<int64_t> layouts;
  // Print paper 8 and four pages are set first so that both have something to lose. Paper 12
  // offers print paper 8 as well, so the return to 290 comes from choosing a paper and not from 8
  // being unavailable.
  RunDocumentSheet(DM_COPY, {[] { Choose(PRINT_PAPER_COMBO, 8); }, [] { Choose(LAYOUT_COMBO, 4); },
                             [&] {
                               Choose(PAPER_SIZE_COMBO, 12);
                               printPaper = SelectedData(PRINT_PAPER_COMBO);
                               // Assigns the vector and the next reading is appended, which gives
                               // {4, 1}: four pages are kept on paper 12 and dropped to one on
                               // paper 5.
                               layouts = {SelectedData(LAYOUT_COMBO)};
                               Choose(PAPER_SIZE_COMBO, 5);
                               layouts.push_back(SelectedData(LAYOUT_COMBO));
                             },
                             [] { Click(Control(IDOK)); }});
  EXPECT_EQ(printPaper, 290);
  EXPECT_EQ(layouts, (std::vector<int64_t>{4, 1})) << "Legal offers one page per sheet only";
  EXPECT_EQ(Output().dmPublic.dmPaperSize, 5);
  EXPECT_EQ(Output().dmPrivate.Layout, 1);
}

TEST_F(PaperPage, ACancelledCustomSizeLeavesThePreviousPaperAndSize) {
  // The record holds tenths of a millimetre and hundredths of an inch: 1500 is 150.0 mm, and 590
  // is the same width as 5.90 inches. Values unlike the defaults show that the cancel returns to
  // the stored size.
  const auto input = Input([](DriverDevmode& r) {
    r.dmPublic.dmPaperSize = 13;
    r.dmPrivate.PaperSize = 13;
    r.dmPrivate.CustomPaperWidthMm = 1500;
    r.dmPrivate.CustomPaperLengthMm = 2000;
    r.dmPrivate.CustomPaperWidthInch = 590;
    r.dmPrivate.CustomPaperLengthInch = 787;
  });
  // Fetched in the first action and used in later ones. The record stays in place while the sheet
  // is open, also with the dialog above it, but must not be read after RunDocumentSheet returns.
  UiInfo* ui = nullptr;
  int dialog = 0;
  int64_t paper = 0;
  std::string customItem;
  std::vector<LONG> custom;
  RunDocumentSheet(DM_COPY | DM_MODIFY,
                   {[&] {
                      ui = Ui();
                      // Choosing 256 opens the dialog, so the next action finds the dialog on top
                      // and the one after that finds the page again.
                      Choose(PAPER_SIZE_COMBO, 256);
                    },
                    [&] {
                      dialog = Describe(Top()).templateId;
                      // Both a size and the unit are changed before the cancel, so there is a
                      // difference to throw away in each.
                      Retype(kCustomWidth, u"300");
                      Click(Control(4513));  // inches
                      Click(Control(IDCANCEL));
                    },
                    [&] {
                      paper = SelectedData(PAPER_SIZE_COMBO);
                      // The custom size is the last item of the combo. Its text is checked
                      // although paper 13 is selected, because the item shows the stored size
                      // whether chosen or not.
                      customItem = Info(PAPER_SIZE_COMBO).items.back().text;
                      custom = {ui->SizeUnit,        ui->CustomWidthMm,    ui->CustomLengthMm,
                                ui->CustomWidthInch, ui->CustomLengthInch, ui->PaperSize};
                      Click(Control(IDOK));
                    }},
                   &input);
  EXPECT_EQ(dialog, 4500);
  EXPECT_EQ(paper, 13);
  EXPECT_EQ(customItem, "Custom Size 150.0x200.0 mm");
  // The sheet's own record counts hundredths of a millimetre, ten times finer than the driver's:
  // 1500 becomes 15000. The leading 1 is the unit, millimetres; inches are 2.
  EXPECT_EQ(custom, (std::vector<LONG>{1, 15000, 20000, 590, 787, 13}));
  EXPECT_EQ(Output().dmPublic.dmPaperSize, 13);
  EXPECT_EQ(Output().dmPrivate.CustomPaperWidthMm, 1500);
  EXPECT_EQ(Output().dmPrivate.SizeUnit, 1);
}

TEST_F(PaperPage, ACustomSizeIsShownInItsItemAndPrintedOnItself) {
  std::string item, scaling;
  std::vector<int64_t> printPapers, layouts;
  // Two pages per sheet are chosen first, so that the fall to one page for a custom size is a
  // visible change.
  RunDocumentSheet(DM_COPY, {[] { Choose(LAYOUT_COMBO, 2); }, [] { Choose(PAPER_SIZE_COMBO, 256); },
                             [] {
                               // A decimal and a whole number are typed; the item shows both with
                               // one decimal, 210.5 and 250.0.
                               Retype(kCustomWidth, u"210.5");
                               Retype(kCustomLength, u"250");
                               Click(Control(IDOK));
                             },
                             [&] {
                               item = SelectedText(PAPER_SIZE_COMBO);
                               printPapers = ItemData(PRINT_PAPER_COMBO);
                               layouts = ItemData(LAYOUT_COMBO);
                               scaling = Text(SCALING_TEXT);
                               Click(Control(IDOK));
                             }});
  EXPECT_EQ(item, "Custom Size 210.5x250.0 mm");
  EXPECT_EQ(printPapers, (std::vector<int64_t>{290}));
  EXPECT_EQ(layouts, (std::vector<int64_t>{1}));
  EXPECT_EQ(scaling, "100%");
  const DriverDevmode& out = Output();
  EXPECT_EQ(out.dmPublic.dmPaperSize, 256);
  // 210.5 mm is 2105 in the public record, which counts tenths of a millimetre as Windows defines
  // for this field. The private millimetre field uses the same unit.
  EXPECT_EQ(out.dmPublic.dmPaperWidth, 2105);
  EXPECT_EQ(out.dmPublic.dmPaperLength, 2500);
  EXPECT_EQ(out.dmPrivate.CustomPaperWidthMm, 2105);
  EXPECT_EQ(out.dmPrivate.CustomPaperWidthInch, 828) << "21050 x 10 / 254";
  // 250 mm is 25000 hundredths, and 25000 x 10 / 254 is 984.25. The fraction is dropped, as it is
  // for the width, where 828.74 gives 828.
  EXPECT_EQ(out.dmPrivate.CustomPaperLengthInch, 984);
  EXPECT_EQ(out.dmPrivate.PrintPaper, 290);
  EXPECT_EQ(out.dmPrivate.Layout, 1);
}

TEST_F(PaperPage, ACustomSizeInInchesIsNamedInInches) {
  std::string item;
  RunDocumentSheet(DM_COPY, {[] { Choose(PAPER_SIZE_COMBO, 256); },
                             [] {
                               // The unit is switched before the numbers are typed, so 8.5 and 11
                               // are entered as inches.
                               Click(Control(4513));
                               Retype(kCustomWidth, u"8.5");
                               Retype(kCustomLength, u"11");
                               Click(Control(IDOK));
                             },
                             [&] {
                               item = SelectedText(PAPER_SIZE_COMBO);
                               Click(Control(IDOK));
                             }});
  // Inches are shown with two decimals and millimetres with one, matching the hundredths of an
  // inch and tenths of a millimetre in which the driver's record keeps them.
  EXPECT_EQ(item, "Custom Size 8.50x11.00 in");
  EXPECT_EQ(Output().dmPrivate.SizeUnit, 2);
  EXPECT_EQ(Output().dmPrivate.CustomPaperWidthInch, 850);
  EXPECT_EQ(Output().dmPrivate.CustomPaperWidthMm, 2159) << "850 x 254 / 10 = 21590 hundredths";
  // The public length stays in tenths of a millimetre although the unit is inches: 1100 x 254 / 10
  // is 27940 hundredths, so 2794.
  EXPECT_EQ(Output().dmPublic.dmPaperLength, 2794);
}

// Keeps the duplex memory warning out of the way. Without this setting, checking duplex at the
// default resolution would put a dialog over the page, and the actions after it would meet the
// wrong window.
class PaperDuplex : public PaperPage {
 protected:
  // Written in the constructor so that the setting is there before a test opens its sheet.
  PaperDuplex() { WriteWinIni("[Duplex Memory]\nDisplay=Off\n"); }
  std::vector<BYTE> WithMedia(BYTE media, bool duplex, SHORT source = 7) {
    return Input([=](DriverDevmode& r) {
      r.dmPrivate.PaperMedia = media;
      // The vertical value just means that duplex is on. The sheet writes back DMDUP_HORIZONTAL
      // for the default left binding, so a result of DMDUP_HORIZONTAL shows that the field was
      // written anew and not copied through.
      r.dmPublic.dmDuplex = duplex ? DMDUP_VERTICAL : DMDUP_SIMPLEX;
      r.dmPublic.dmDefaultSource = source;
    });
  }
};

TEST_F(PaperDuplex, DuplexPrintingSendsThickPaperAndTransparenciesBackToTheFirstMedia) {
  // Runs a whole sheet for each media. Output() is checked inside the loop because the next run
  // replaces it.
  for (BYTE media : {2, 3}) {
    const auto input = WithMedia(media, false);
    int64_t before = 0, after = 0;
    RunDocumentSheet(DM_COPY | DM_MODIFY,
                     {[&] {
                        // before proves that the stored media was really selected, so that the
                        // later 1 is a change and not a default.
                        before = SelectedData(PAPER_MEDIA_COMBO);
                        Click(Control(DUPLEX_CHECK));
                        after = SelectedData(PAPER_MEDIA_COMBO);
                      },
                      [] { Click(Control(IDOK)); }},
                     &input);
    EXPECT_EQ(before, media);
    EXPECT_EQ(after, 1) << int{media};
    EXPECT_EQ(Output().dmPrivate.PaperMedia, 1) << int{media};
    EXPECT_EQ(Output().dmPublic.dmDuplex, DMDUP_HORIZONTAL) << "bound on the left";
  }
  // Duplex changes the media without a word; the message box belongs to the opposite direction,
  // where the user picks the media.
  EXPECT_TRUE(platform::ui::MessageBoxes().empty());
}

// Two separate rules meet in the table. Media 2, 3 and 5 switch duplex off from any source listed
// with them, while the warning appears for them just when the source is not 1. So {1, 5} loses
// duplex silently, and {7, 4} keeps it without a warning.
TEST_F(PaperDuplex, MediaThatCannotBePrintedOnBothSidesTurnDuplexOff) {
  struct Case {
    SHORT source;
    BYTE media;
    bool warning;  // thick paper, transparencies and envelopes come from tray 1 only
    bool duplexAfter;
  };
  const Case cases[] = {{7, 5, true, false},  {3, 2, true, false},  {2, 3, true, false},
                        {1, 5, false, false}, {1, 3, false, false}, {7, 4, false, true},
                        {3, 1, false, true}};
  for (const Case& c : cases) {
    // Forgets the message boxes of the previous case, so that the count below belongs to this case
    // alone.
    platform::ui::ClearRecords();
    const auto input = WithMedia(1, true, c.source);
    int duplexShown = -1;
    LONG duplexStored = -1;
    RunDocumentSheet(DM_COPY | DM_MODIFY,
                     {[&] {
                        // The answer has to be queued before the choice, because the box opens and
                        // is answered while Choose is still running.
                        platform::ui::QueueMessageBoxAnswer(IDOK);
                        Choose(PAPER_MEDIA_COMBO, c.media);
                        // The check box and the stored flag are read separately, so a page that
                        // updates just one of them fails.
                        duplexShown = Info(DUPLEX_CHECK).checked;
                        duplexStored = Ui()->Duplex;
                        // The warning informs only: the media stays as chosen.
                        EXPECT_EQ(SelectedData(PAPER_MEDIA_COMBO), c.media);
                      },
                      [] { Click(Control(IDOK)); }},
                     &input);
    const auto boxes = platform::ui::MessageBoxes();
    // Stops here on a wrong count, because boxes[0] is read next.
    ASSERT_EQ(boxes.size(), c.warning ? 1u : 0u) << c.source << "/" << int{c.media};
    if (c.warning) {
      // Finding the text at position 0 makes this a test of how the message begins; the rest of
      // the wording is left open. The type is masked likewise, so that an icon flag would not
      // matter.
      EXPECT_EQ(boxes[0].text.rfind("Thick paper, transparencies and envelopes", 0), 0u);
      EXPECT_EQ(boxes[0].caption, "Paper Source");
      EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_OK);
    }
    EXPECT_EQ(duplexShown, c.duplexAfter ? 1 : 0) << c.source << "/" << int{c.media};
    EXPECT_EQ(duplexStored, c.duplexAfter ? 1 : 0);
    EXPECT_EQ(Output().dmPrivate.PaperMedia, c.media);
    EXPECT_EQ(Output().dmPublic.dmDuplex, c.duplexAfter ? DMDUP_HORIZONTAL : DMDUP_SIMPLEX);
  }
}

// Resolution -4 is 600 dpi, the one case of the table that warns, and the win.ini entry silences
// it. The 300 dpi values -2 and -3 run with an empty win.ini, so their silence comes from the
// resolution.
TEST_F(PaperPage, CheckingDuplexAt600DpiWarnsOfTheMemoryUnlessSwitchedOff) {
  struct Case {
    SHORT resolution;
    const char* winIni;
    bool warning;
  };
  for (const Case& c : {Case{-4, "", true}, Case{-4, "[Duplex Memory]\nDisplay=Off\n", false},
                        Case{-2, "", false}, Case{-3, "", false}}) {
    WriteWinIni(c.winIni);
    const auto input = Input([&](DriverDevmode& r) { r.dmPrivate.Resolution = c.resolution; });
    int shown = 0, shownOnUncheck = 0;
    // The click has an action of its own, since it may open a dialog. The next action looks at
    // what is on top: the warning, which it closes, or the sheet itself, where there is nothing to
    // do.
    RunDocumentSheet(DM_COPY | DM_MODIFY,
                     {[&] { Click(Control(DUPLEX_CHECK)); },
                      [&] {
                        shown = Describe(Top()).templateId;
                        if (shown == DUPLEX_WARNING_TEMPLATE) Click(Control(IDOK));
                      },
                      [&] {
                        Click(Control(DUPLEX_CHECK));  // off again: no warning
                        shownOnUncheck = Describe(Top()).templateId;
                        Click(Control(IDCANCEL));
                      }},
                     &input);
    EXPECT_EQ(shown == DUPLEX_WARNING_TEMPLATE, c.warning) << c.resolution << " " << c.winIni;
    EXPECT_NE(shownOnUncheck, DUPLEX_WARNING_TEMPLATE);
  }
}

// The copies field takes the digits of string 9001, never 0 first, and only what reads as a
// number of copies from 1 to 999.
struct CopiesCase {
  // Names the case in a failure message, as all cases run in one sheet.
  const char* name;
  std::u16string before;
  int selectionStart, selectionEnd;  // -1: caret at the end
  enum { Type, Paste, Cut, Copy } action;
  std::u16string input;
  std::u16string after;
  // Beeps of this case alone, taken as a difference of two counts.
  size_t beeps;
};

// A refusal leaves the text as it was and beeps once. What counts is the text that would result:
// "0" typed over the first digit of "12" would give "02" and is refused, while "0" pasted over the
// last two digits of "999" gives "90" and passes. "000" pasted after "1" would be 1000 and is
// refused as a whole, not cut short.
TEST_F(PaperPage, TheCopiesFieldTakesOnlyANumberOfCopies) {
  const CopiesCase cases[] = {
      {"a first 0", u"", -1, -1, CopiesCase::Type, u"0", u"", 1},
      {"digits", u"", -1, -1, CopiesCase::Type, u"12", u"12", 0},
      {"a 0 after a digit", u"5", -1, -1, CopiesCase::Type, u"0", u"50", 0},
      {"a 0 typed in front", u"12", 0, 0, CopiesCase::Type, u"0", u"12", 1},
      {"a 0 over a selection at the start", u"12", 0, 1, CopiesCase::Type, u"0", u"12", 1},
      {"a digit over the whole text", u"120", 0, 3, CopiesCase::Type, u"7", u"7", 0},
      {"a fourth digit", u"999", -1, -1, CopiesCase::Type, u"9", u"999", 1},
      {"a letter", u"3", -1, -1, CopiesCase::Type, u"a", u"3", 1},
      {"backspace passes", u"12", -1, -1, CopiesCase::Type, u"\b", u"1", 0},
      {"a paste", u"", -1, -1, CopiesCase::Paste, u"25", u"25", 0},
      {"a paste with a 0 first", u"", -1, -1, CopiesCase::Paste, u"05", u"", 1},
      {"a paste beyond 999", u"1", -1, -1, CopiesCase::Paste, u"000", u"1", 1},
      {"a paste of a letter", u"", -1, -1, CopiesCase::Paste, u"1a", u"", 1},
      {"a paste over a selection", u"999", 1, 3, CopiesCase::Paste, u"0", u"90", 0},
      {"cut without a selection", u"12", -1, -1, CopiesCase::Cut, u"", u"12", 1},
      {"copy without a selection", u"12", -1, -1, CopiesCase::Copy, u"", u"12", 1},
      {"cut of a selection", u"123", 1, 2, CopiesCase::Cut, u"", u"13", 0},
  };
  std::vector<std::pair<std::u16string, size_t>> seen;
  Actions actions;
  for (const CopiesCase& c : cases) {
    actions.push_back([&c, &seen] {
      HWND edit = Control(COPIES_EDIT);
      // Sets the starting text directly instead of typing it, so the case begins from a known
      // state without passing through the key checks being tested.
      SetWindowTextW(edit, c.before.c_str());
      if (c.selectionStart >= 0) {
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.selectionStart), c.selectionEnd);
      } else {
        // Equal start and end leave a caret behind the last character and select nothing.
        SendMessageW(edit, EM_SETSEL, c.before.size(), static_cast<LPARAM>(c.before.size()));
      }
      // The record of beeps grows through the whole sheet, so its length is noted before the
      // input.
      const size_t beeps = platform::ui::Beeps().size();
      switch (c.action) {
        case CopiesCase::Type:
          // Each character is sent as WM_CHAR, the message an edit control receives for typed
          // text, backspace included.
          for (char16_t ch : c.input) SendMessageW(edit, WM_CHAR, ch, 1);
          break;
        case CopiesCase::Paste: platform::ui::Paste(edit, c.input); break;
        case CopiesCase::Cut: SendMessageW(edit, WM_CUT, 0, 0); break;
        case CopiesCase::Copy: SendMessageW(edit, WM_COPY, 0, 0); break;
      }
      // GetWindowTextW returns the length without the closing zero. Resizing to it removes the
      // padding, which would otherwise make every comparison fail.
      std::u16string text(16, u'\0');
      text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), 16)));
      seen.emplace_back(text, platform::ui::Beeps().size() - beeps);
    });
  }
  // The last case leaves "13" in the field. Typing 42 gives the stored copies a value that no case
  // produces.
  actions.push_back([] { Retype(COPIES_EDIT, u"42"); });
  actions.push_back([] { Click(Control(IDOK)); });
  RunDocumentSheet(DM_COPY, actions);
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, cases[i].after) << cases[i].name;
    EXPECT_EQ(seen[i].second, cases[i].beeps) << cases[i].name;
  }
  // Goes through the beeps of the whole sheet, so typed, pasted, cut and copied refusals must all
  // sound the same.
  for (UINT beep : platform::ui::Beeps()) EXPECT_EQ(beep, REFUSED_KEY_BEEP);
  EXPECT_EQ(Output().dmPublic.dmCopies, 42);
}

TEST_F(PaperPage, TheCopiesArrowsStepByOneWithinTheRange) {
  const auto input = Input([](DriverDevmode& r) { r.dmPublic.dmCopies = 998; });
  std::vector<std::string> texts;
  std::vector<SHORT> stored;
  // Notes the field and the stored number together, because an arrow has to move both.
  auto note = [&] {
    texts.push_back(Text(COPIES_EDIT));
    stored.push_back(Ui()->Copies);
  };
  auto step = [](WORD code) { platform::ui::Scroll(Control(COPIES_UPDOWN), code); };
  // The steps run 998, 999 and 999 again at the upper end, then from 2 to 1 and 1 again at the
  // lower end. An emptied field goes to 1 on the first step up, not to 2, and to 2 on the next.
  RunDocumentSheet(DM_COPY | DM_MODIFY,
                   {[&] {
                      note();
                      step(SB_LINEUP);
                      note();
                      step(SB_LINEUP);
                      note();
                      Retype(COPIES_EDIT, u"2");
                      step(SB_LINEDOWN);
                      note();
                      step(SB_LINEDOWN);
                      note();
                      platform::ui::ClearText(Control(COPIES_EDIT));
                      step(SB_LINEUP);
                      note();
                      step(SB_LINEUP);
                      note();
                    },
                    [] { Click(Control(IDOK)); }},
                   &input);
  EXPECT_EQ(texts, (std::vector<std::string>{"998", "999", "999", "1", "1", "1", "2"}));
  EXPECT_EQ(stored, (std::vector<SHORT>{998, 999, 999, 1, 1, 1, 2}));
  EXPECT_EQ(Output().dmPublic.dmCopies, 2);
}

TEST_F(PaperPage, ThePaperChangeMessageIsEditedWhileItsSwitchIsOn) {
  std::vector<bool> enabled;
  std::string text;
  size_t beeps = 0;
  // The field is disabled until its box is checked, so the click must come before the typing.
  RunDocumentSheet(DM_COPY, {[&] {
                               enabled.push_back(Info(PAPER_CHANGE_EDIT).enabled);
                               Click(Control(PAPER_CHANGE_CHECK));
                               enabled.push_back(Info(PAPER_CHANGE_EDIT).enabled);
                               platform::ui::TypeText(Control(PAPER_CHANGE_EDIT), u"A~b1-Z");
                               text = Text(PAPER_CHANGE_EDIT);
                               // Counted after the typing, so the beeps for the ~ and the Z are
                               // left out and the difference is that of the paste alone.
                               beeps = platform::ui::Beeps().size();
                               platform::ui::Paste(Control(PAPER_CHANGE_EDIT), u"x");
                               beeps = platform::ui::Beeps().size() - beeps;
                             },
                             [] { Click(Control(IDOK)); }});
  EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
  EXPECT_EQ(text, "Ab1-") << "the ~ is refused, the fifth character too";
  EXPECT_EQ(beeps, 1u) << "a paste into a full field";
  EXPECT_EQ(Output().dmPrivate.PaperChange, 1);
  EXPECT_EQ(std::u16string(Output().dmPrivate.PaperChangeMessage), u"Ab1-");
}

// In the two layouts seen both ways, the landscape picture has a number 7 below the portrait one:
// 516 and 509 for two pages from the right, 514 and 507 for one page.
TEST_F(PaperPage, ThePictureShowsOrientationAndPagesPerSheet) {
  const auto input = Input([](DriverDevmode& r) {
    r.dmPrivate.Layout2Order = 3;
    r.dmPrivate.Layout = 3;
  });
  std::vector<int> icons;
  auto note = [&] { icons.push_back(Info(LAYOUT_ICON).imageId); };
  RunDocumentSheet(DM_COPY | DM_MODIFY,
                   {[&] {
                      note();
                      Click(Control(LANDSCAPE_RADIO));
                      note();
                      Choose(LAYOUT_COMBO, 4);
                      note();
                      Choose(LAYOUT_COMBO, 1);
                      note();
                      Click(Control(PORTRAIT_RADIO));
                      note();
                      // Ends on landscape, so that the orientation in the output differs from the
                      // portrait the sheet last showed a picture for.
                      Click(Control(LANDSCAPE_RADIO));
                    },
                    [] { Click(Control(IDOK)); }},
                   &input);
  EXPECT_EQ(icons, (std::vector<int>{516, 509, 510, 507, 514}));
  EXPECT_EQ(Output().dmPublic.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(Output().dmPrivate.Layout, 1);
}

// The actions write straight into the sheet's record, as the other pages would, then leave the
// paper page and come back. The summary is read after the return, when the page has rebuilt it
// from the record.
TEST_F(PaperPage, TheSummaryListsTheOtherPagesSettings) {
  struct Case {
    const char* name;
    std::function<void(UiInfo*)> change;
    std::vector<std::string> lines;
  };
  const std::vector<std::string> rest = {" Black removal:On", " Smoothing:On", " Toner save:Off",
                                         " Stamp:Off"};
  // Most cases differ in the first lines only; this puts them before the four lines that stay at
  // their defaults.
  auto with = [&rest](std::vector<std::string> first) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
  };
  std::string unregistered;
  const Case cases[] = {
      {"the defaults", [](UiInfo*) {}, with({" Colour:Normal", " Resolution:600 dpi"})},
      {"automatic colour", [](UiInfo* ui) { ui->ColorMode = 0; },
       with({" Colour:Automatic", " Resolution:600 dpi"})},
      {"monochrome at 300 dpi",
       [](UiInfo* ui) {
         ui->ColorMode = 5;
         ui->Resolution = -2;
       },
       with({" Colour:Monochrome", " Resolution:300 dpi"})},
      {"a preset colour, enhanced resolution",
       [](UiInfo* ui) {
         ui->ColorMode = 3;
         ui->Resolution = -3;
       },
       with({" Colour:Photo", " Resolution:300 dpi Enhanced"})},
      {"a colour mode no list names, fine resolution",
       [](UiInfo* ui) {
         // Values without a name leave the part after the colon empty. The line itself stays, so
         // the lines below keep their places.
         ui->ColorMode = 9;
         ui->Resolution = -1;
       },
       with({" Colour:", " Resolution:"})},
      {"a registered custom colour",
       [](UiInfo* ui) {
         // Mode 16 stands for a custom colour, and CustomColorMode then picks the entry of
         // ColorTable whose name is shown. It also brings in the base colour line, so this summary
         // has seven lines instead of six.
         ui->ColorMode = 16;
         ui->CustomColorMode = 6;
         // Copies six letters and the closing zero at two bytes each, 14 in all. The 12 bytes of
         // "DRAFT" below are counted the same way.
         std::memcpy(ui->ColorTable[6].Name, u"Bright", 14);
         ui->WorkColor.BaseColor = 4;
       },
       with({" Colour:Bright", " Base colour:Graphics", " Resolution:600 dpi"})},
      {"switches and the stamp",
       [](UiInfo* ui) {
         ui->BGUCR = 0;
         ui->Smoothing = 0;
         ui->TonerSave = 1;
         ui->Stamp = 1;
         std::memcpy(ui->StampText, u"DRAFT", 12);
       },
       {" Colour:Normal", " Resolution:600 dpi", " Black removal:Off", " Smoothing:Off",
        " Toner save:On", " Stamp:DRAFT"}},
  };
  std::vector<std::vector<std::string>> seen;
  std::vector<std::string> notRegistered;
  Actions actions;
  // Holds the fields that the cases change, taken from the open sheet, so that each case starts
  // from the defaults and not from what the case before it left.
  struct Summarised {
    BYTE colorMode, customColorMode, baseColor;
    SHORT resolution;
    LONG bgucr, smoothing, tonerSave, stamp;
  } defaults{};
  actions.push_back([&defaults] {
    const UiInfo* ui = Ui();
    defaults = {ui->ColorMode, ui->CustomColorMode, ui->WorkColor.BaseColor, ui->Resolution,
                ui->BGUCR,     ui->Smoothing,       ui->TonerSave,           ui->Stamp};
  });
  for (const Case& c : cases) {
    // defaults is captured by reference because it is still all zero when this loop runs; the
    // first action fills it once the sheet is open.
    actions.push_back([&c, &defaults] {
      UiInfo* ui = Ui();
      ui->ColorMode = defaults.colorMode;
      ui->CustomColorMode = defaults.customColorMode;
      ui->WorkColor.BaseColor = defaults.baseColor;
      ui->Resolution = defaults.resolution;
      ui->BGUCR = defaults.bgucr;
      ui->Smoothing = defaults.smoothing;
      ui->TonerSave = defaults.tonerSave;
      ui->Stamp = defaults.stamp;
      // Applied after the defaults are put back, otherwise the reset would wipe out the case's own
      // values.
      c.change(ui);
      ShowPage(ABOUT_PAGE_TEMPLATE);
    });
    actions.push_back([&seen] {
      ShowPage(PAPER_PAGE_TEMPLATE);
      seen.push_back(Lines());
    });
  }
  // The fields set by the last case, such as the stamp, are still in place here. That is why just
  // the colour line is compared at the end.
  actions.push_back([&] {
    UiInfo* ui = Ui();
    ui->ColorMode = 16;
    ui->CustomColorMode = 255;  // not registered: the name of entry 16
    // Stops at the closing zero or after 64 characters, so a name without a zero cannot lead the
    // loop on. Each character is narrowed to one byte, which suits plain ASCII names.
    for (size_t i = 0; i < 64 && ui->ColorTable[16].Name[i] != 0; ++i) {
      unregistered.push_back(static_cast<char>(ui->ColorTable[16].Name[i]));
    }
    ShowPage(ABOUT_PAGE_TEMPLATE);
  });
  actions.push_back([&] {
    ShowPage(PAPER_PAGE_TEMPLATE);
    notRegistered = Lines();
    Click(Control(IDCANCEL));
  });
  RunDocumentSheet(DM_COPY, actions);
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].lines) << cases[i].name;
  ASSERT_FALSE(unregistered.empty()) << "the colour registration file names entry 16";
  ASSERT_GE(notRegistered.size(), 2u);
  EXPECT_EQ(notRegistered[0], " Colour:" + unregistered);
}

TEST_F(PaperPage, TheSummaryDrawsLabelsAndValuesInTwoColumns) {
  platform::ui::Image image;
  LONG labelWidth = 0;
  int itemHeight = 0;
  RunDocumentSheet(DM_COPY, {[&] {
                     // Drawing has to come first: the label width is measured during it and is
                     // read on the next line.
                     image = platform::ui::RenderItems(Control(INFORMATION_LIST));
                     labelWidth = Ui()->InfoLabelWidth;
                     itemHeight = static_cast<int>(
                         SendMessageW(Control(INFORMATION_LIST), LB_GETITEMHEIGHT, 0, 0));
                     Click(Control(IDCANCEL));
                   }});
  ASSERT_GT(labelWidth, 0) << "measured at the first drawing";
  ASSERT_GT(itemHeight, 0);
  // Six lines are the default summary: colour, resolution, black removal, smoothing, toner save
  // and stamp.
  ASSERT_GE(image.height, 6 * itemHeight);
  const COLORREF scrollBar = GetSysColor(COLOR_SCROLLBAR);
  // A COLORREF keeps red in its lowest byte, while the image keeps blue there and an opaque alpha
  // on top. The colour is therefore taken apart and put together in the other order before
  // comparing.
  const uint32_t background = 0xFF000000u | (GetRValue(scrollBar) << 16) |
                              (GetGValue(scrollBar) << 8) | GetBValue(scrollBar);
  EXPECT_EQ(image.At(image.width - 1, 0), background) << "the list's own colour";
  // Every line has ink in the label column and from the value column on.
  for (int line = 0; line < 6; ++line) {
    bool label = false, value = false;
    for (int y = line * itemHeight; y < (line + 1) * itemHeight; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // The mask drops the alpha byte, so pure black counts as ink and the grey edges of
        // smoothed text do not.
        if ((image.At(x, y) & 0xFFFFFF) != 0) continue;
        if (x < labelWidth) label = true;
        // The three columns after the label width are the gap between the columns. Ink there
        // counts for neither side, so a label that runs slightly over cannot pass as a value.
        if (x >= labelWidth + 3) value = true;
      }
    }
    EXPECT_TRUE(label) << "line " << line;
    EXPECT_TRUE(value) << "line " << line;
  }
}

TEST_F(PaperPage, NestedDialogsCancelledPutTheirFieldsBack) {
  UiInfo* ui = nullptr;
  std::vector<int> dialogs;
  std::vector<LONG> afterDetail, afterMode;
  RunDocumentSheet(DM_COPY,
                   {[&] {
                      ui = Ui();
                      Click(Control(PRINT_DETAIL_BUTTON));
                    },
                    [&] {
                      dialogs.push_back(Describe(Top()).templateId);
                      // The record is changed directly, in place of working the dialog's controls.
                      // The dialog must therefore restore the fields it saved on opening, whoever
                      // changed them since.
                      ui->Binding = 3;
                      ui->BindingValue = 12;
                      ui->Layout2Order = 3;
                      ui->Layout4Order = 7;
                      ui->LayoutFrameOn = 1;
                      ui->LayoutFrame = 3;
                      Click(Control(IDCANCEL));
                    },
                    [&] {
                      afterDetail = {ui->Binding,      ui->BindingValue,  ui->Layout2Order,
                                     ui->Layout4Order, ui->LayoutFrameOn, ui->LayoutFrame};
                      Click(Control(PRINT_MODE_BUTTON));
                    },
                    [&] {
                      dialogs.push_back(Describe(Top()).templateId);
                      ui->Resolution = -2;
                      // 77 is just a value that can be recognised. The test does not know the
                      // original number, so it later checks that 77 is gone.
                      ui->DevHTInfo.DevPelsDPI = 77;
                      Click(Control(IDCANCEL));
                    },
                    [&] {
                      afterMode = {ui->Resolution, static_cast<LONG>(ui->DevHTInfo.DevPelsDPI)};
                      Click(Control(IDOK));
                    }});
  EXPECT_EQ(dialogs, (std::vector<int>{3500, 4000}));
  // In the order read above: binding 1 with value 0, page orders 2 and 4, and the frame off with
  // style 1. These are the defaults with which the sheet opened.
  EXPECT_EQ(afterDetail, (std::vector<LONG>{1, 0, 2, 4, 0, 1}));
  EXPECT_EQ(afterMode[0], -4);
  EXPECT_NE(afterMode[1], 77);
  EXPECT_EQ(Output().dmPrivate.Resolution, -4);
  EXPECT_EQ(Output().dmPrivate.Layout2Order, 2);
}

// The counterpart of the cancelled dialogs: OK keeps the changes, and the page has to refill its
// layouts, picture and summary at once, without being left and shown again.
TEST_F(PaperPage, NestedDialogsEndedWithOkRefreshThePage) {
  UiInfo* ui = nullptr;
  std::vector<int64_t> layouts;
  int64_t layout = 0;
  int icon = 0;
  std::vector<std::string> lines;
  RunDocumentSheet(DM_COPY, {[&] {
                               ui = Ui();
                               Click(Control(PRINT_DETAIL_BUTTON));
                             },
                             [&] {
                               // What the dialog's OK leaves: a new two-page order, and the
                               // layout moved to it.
                               ui->Layout2Order = 3;
                               ui->Layout = 3;
                               Click(Control(IDOK));
                             },
                             [&] {
                               layouts = ItemData(LAYOUT_COMBO);
                               layout = SelectedData(LAYOUT_COMBO);
                               icon = Info(LAYOUT_ICON).imageId;
                               Click(Control(PRINT_MODE_BUTTON));
                             },
                             [&] {
                               Click(Control(4002));  // 300 dpi
                               Click(Control(IDOK));
                             },
                             [&] {
                               lines = Lines();
                               Click(Control(IDOK));
                             }});
  // The two-page item now carries order 3 while the four-page item keeps the default 4. Picture
  // 516 is the one the picture test finds for layout 3 in portrait.
  EXPECT_EQ(layouts, (std::vector<int64_t>{1, 3, 4}));
  EXPECT_EQ(layout, 3);
  EXPECT_EQ(icon, 516);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], " Resolution:300 dpi");
  EXPECT_EQ(Output().dmPrivate.Layout, 3);
  EXPECT_EQ(Output().dmPrivate.Layout2Order, 3);
  EXPECT_EQ(Output().dmPrivate.Resolution, -2);
}

// The title of the owner window decides. It has to contain the full words "Microsoft Word", with
// or without a document name after them; one letter less, or "WordPad", leaves the choice
// uncarried.
TEST_F(PaperPage, APaperChosenInASheetOfMicrosoftWordWaitsForWordsNextRequest) {
  struct Case {
    const char16_t* title;
    std::string carried;
  };
  for (const Case& c : {Case{u"Microsoft Word - Letter.doc", "13"}, Case{u"Microsoft Word", "13"},
                        Case{u"Microsoft Wor", "<absent>"}, Case{u"WordPad", "<absent>"}}) {
    // Empties win.ini for each case, so that a "13" written by an earlier case cannot stand in for
    // a missing one.
    WriteWinIni("");
    // A plain window serves as the owner, as just its title matters. It is made before the sheet
    // opens, since WordHost is already read in the first action.
    owner_ = CreateWindowExW(0, u"STATIC", c.title, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    LONG wordHost = -1;
    RunDocumentSheet(DM_COPY, {[&] {
                                 wordHost = Ui()->WordHost;
                                 Choose(PAPER_SIZE_COMBO, 13);
                               },
                               [] { Click(Control(IDOK)); }});
    EXPECT_EQ(wordHost, c.carried == "13" ? 1 : 0);
    // The paper is carried as text under its number, and "<absent>" means that no entry was
    // written at all.
    EXPECT_EQ(WinIniValue("Select Paper", "Paper Type"), c.carried);
    DestroyWindow(owner_);
    // The handle is cleared together with the window, so that owner_ does not keep naming a window
    // that is gone.
    owner_ = nullptr;
  }
}

}  // namespace
}  // namespace qdtest
