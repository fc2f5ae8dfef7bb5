// Context help: one table of (control, context) pairs for every dialog, and the help requests
// of the pages and dialogs carrying the context of the control asked about.
#include "sheets/context_help.h"

#include <map>

#include "files.h"
#include "sheet_fixture.h"
#include "sheets/duplex_warning.h"
#include "small_dialogs_fixture.h"
#include "state/resource_ids.h"

namespace qdtest {
namespace {

// Checks the table that gives each control its help context, and the help requests that come of
// it. The table is read as pairs up to the one whose two numbers are both zero; a control listed
// twice is reported and its later pair kept. The sheet and dialog tests hand over actions that run
// while the modal window is open, then compare the host's log of help requests once it has closed.
// The contexts expected of the windows agree with the table: control 1012 gives 8 in both.
std::map<DWORD, DWORD> TableContents() {
  std::map<DWORD, DWORD> contexts;
  size_t i = 0;
  for (; dwContextHelpIDTable[2 * i] != 0 || dwContextHelpIDTable[2 * i + 1] != 0; ++i) {
    const DWORD id = dwContextHelpIDTable[2 * i];
    EXPECT_EQ(contexts.count(id), 0u) << "control " << id << " is listed twice";
    contexts[id] = dwContextHelpIDTable[2 * i + 1];
  }
  return contexts;
}

TEST(ContextHelpTable, EveryControlHasOneContext) {
  const std::map<DWORD, DWORD> contexts = TableContents();
  // The ends of the ranges and the single controls of each dialog.
  const std::pair<DWORD, DWORD> expected[] = {
      {1001, 1},   {1002, 1},    {1012, 8},    {1020, 5},   {1022, 5},   {1026, 13},  {1501, 401},
      {1508, 414}, {1513, 414},  {1514, 402},  {1521, 405}, {1522, 416}, {1525, 416}, {1527, 409},
      {2001, 901}, {2014, 904},  {2022, 908},  {2501, 801}, {2507, 817}, {2512, 802}, {2520, 818},
      {2522, 819}, {2524, 813},  {3001, 1001}, {3501, 201}, {3515, 201}, {3519, 9},   {3533, 1004},
      {3534, 202}, {4002, 301},  {4004, 301},  {4513, 103}, {4516, 104}, {5025, 506}, {5043, 506},
      {5047, 506}, {5524, 1004}, {6008, 705},  {1, 1002},   {2, 1003},
  };
  // The assertion has to come before at(), which throws for a control that is not in the map; this
  // way the test stops with the control's number instead.
  for (const auto& [id, context] : expected) {
    ASSERT_EQ(contexts.count(id), 1u) << id;
    EXPECT_EQ(contexts.at(id), context) << id;
  }
  for (DWORD absent : {1009u, 1013u, 1529u, 2508u, 2525u, 3002u, 4005u, 9103u}) {
    EXPECT_EQ(contexts.count(absent), 0u) << absent;
  }
  // The total catches a pair added or lost among the controls that neither list above names, so a
  // deliberate change to the table has to change this number too.
  EXPECT_EQ(contexts.size(), 223u);
}

// The last help request: command, control, context, and that the help file names its topic.
struct Request {
  UINT command;
  int control;
  uint32_t context;
};

// Requests are compared in the order they were made. The sizes are asserted first because the loop
// indexes both lists by the length of the expected one.
void ExpectRequests(const std::vector<Request>& expected) {
  const auto requests = platform::ui::HelpRequests();
  ASSERT_EQ(requests.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(requests[i].command, expected[i].command) << expected[i].control;
    EXPECT_EQ(requests[i].controlId, expected[i].control);
    EXPECT_EQ(requests[i].contextId, expected[i].context) << expected[i].control;
    EXPECT_EQ(requests[i].file, DriverDirectory() + "/QD5293help.json");
    EXPECT_FALSE(requests[i].topic.empty()) << "context " << expected[i].context;
  }
}

using SheetHelp = SheetTest;

TEST_F(SheetHelp, ThePagesAskForTheContextOfTheControl) {
  // Control() looks in the topmost window, so a page is shown before its controls are asked about.
  // Cancel comes last because the call returns when the sheet closes.
  RunDocumentSheet(
      DM_COPY,
      {[] { platform::ui::RequestHelp(Control(1021)); },
       [] { platform::ui::RequestContextMenu(Control(1016)); },
       [] { ShowPage(OPTION_PAGE_TEMPLATE); }, [] { platform::ui::RequestHelp(Control(2512)); },
       [] { platform::ui::RequestHelp(Control(2505)); },
       [] { platform::ui::RequestContextMenu(Control(2524)); },
       [] { ShowPage(ABOUT_PAGE_TEMPLATE); }, [] { platform::ui::RequestHelp(Control(3001)); },
       [] { platform::ui::Click(Control(IDCANCEL)); }});
  ExpectRequests({{HELP_WM_HELP, 1021, 5},
                  {HELP_CONTEXTMENU, 1016, 9},
                  {HELP_WM_HELP, 2512, 802},
                  {HELP_WM_HELP, 2505, 816},
                  {HELP_CONTEXTMENU, 2524, 813},
                  {HELP_WM_HELP, 3001, 1001}});
}

// The help button of the sheet's caption and of a dialog's: the control clicked next is the
// one help is asked for, and it is not clicked.
TEST_F(SheetHelp, TheCaptionsHelpButtonAsksForTheControlClickedNext) {
  bool sheetButton = false, dialogButton = false;
  // -1 stands for neither state, so the comparison with 0 fails if the action that reads the
  // button never ran; the two flags start as false for the same reason.
  int checkedAfter = -1;
  // The click on 1012 is used up by the help button, and the next action reads its state to prove
  // that. The click on 2524 then opens a dialog, which becomes Top() for the second press, so two
  // Cancels are needed: one for the dialog, one for the sheet.
  RunDocumentSheet(
      DM_COPY,
      {[&] { sheetButton = platform::ui::PressCaptionHelp(Top()); },
       [] { platform::ui::Click(Control(1012)); },
       [&] { checkedAfter = platform::ui::Describe(Control(1012)).checked; },
       [] { ShowPage(OPTION_PAGE_TEMPLATE); }, [] { platform::ui::Click(Control(2524)); },
       [&] { dialogButton = platform::ui::PressCaptionHelp(Top()); },
       [] { platform::ui::Click(Control(2002)); }, [] { platform::ui::Click(Control(IDCANCEL)); },
       [] { platform::ui::Click(Control(IDCANCEL)); }});
  EXPECT_TRUE(sheetButton);
  EXPECT_TRUE(dialogButton);
  EXPECT_EQ(checkedAfter, 0) << "landscape was not chosen";
  ExpectRequests({{HELP_WM_HELP, 1012, 8}, {HELP_WM_HELP, 2002, 901}});
}

using DialogHelp = DialogTest;

TEST_F(DialogHelp, TheDuplexWarningAsksForTheContextOfItsButtons) {
  // The actions are queued before the call, since the warning stays in its modal loop until the
  // last one clicks Cancel. IDOK is 1 and IDCANCEL is 2, which the table pairs with 1002 and 1003.
  Pump({[] { platform::ui::RequestHelp(Control(IDOK)); },
        [] { platform::ui::RequestContextMenu(Control(IDCANCEL)); },
        [] { platform::ui::Click(Control(IDCANCEL)); }});
  ShowDuplexMemoryWarning(nullptr, ui_.ui.get());
  ExpectRequests({{HELP_WM_HELP, IDOK, 1002}, {HELP_CONTEXTMENU, IDCANCEL, 1003}});
}

}  // namespace
}  // namespace qdtest
