// The sheet scripts: every line the language has, the malformed ones refused with what is
// wrong, and the runner acting on the topmost window of a dialog that opens message boxes.
#include <gtest/gtest.h>

#include <memory>

#include "files.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "sheet_runner/script.h"
#include "sheet_runner/script_runner.h"

namespace {

using sheet_runner::Action;
using sheet_runner::ActionText;
using sheet_runner::ParseScript;
using sheet_runner::Verb;

// ParseScript and ActionText are held to be inverses: each sample is parsed, written back and
// compared with its source. The samples must therefore use the very spelling ActionText writes,
// single blanks and escapes included; an equivalent line spelled otherwise would fail here
// although it parses.
TEST(SheetScript, EveryKindOfLineReadsBackAsItWasWritten) {
  const char* lines[] = {
      "page 2500",
      "click 2502",
      "select 2507 value=3",
      "select 2507 value=-1",
      "select 2507 text=\"Tray 2\"",
      "type 2512 \"Hello, \\\"world\\\" \\\\ \\u0016\"",
      "clear 2512",
      "paste 2512 \"Größe\"",
      "scroll 2020 up",
      "scroll 2020 down",
      "scroll 2020 pageup",
      "scroll 2020 pagedown",
      "scroll 2022 thumb=7",
      "focus 2512",
      "answer ok",
      "answer cancel",
      "ok",
      "cancel",
      "apply",
      "expect text 2512 \"\"",
      "expect checked 2502 1",
      "expect enabled 2521 0",
      "expect selected 2507 value=1",
      "expect beeps 2",
      "expect messagebox 107",
      "key alt+s",
      "key shift+tab",
      "key ctrl+pagedown",
      "key f1",
      "contexthelp",
      "expect top 6002 3",
      "expect help 1012",
  };
  // All samples go into one script, so sample i sits on line i + 1, which the loop below also
  // checks.
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  const sheet_runner::Script script = ParseScript(text);
  // The message reads errors[0] only when the assertion fails, and then the list has an entry. The
  // count is asserted next because the later checks index actions directly.
  ASSERT_TRUE(script.errors.empty()) << script.errors[0].line << ": " << script.errors[0].message;
  ASSERT_EQ(script.actions.size(), std::size(lines));
  for (size_t i = 0; i < std::size(lines); ++i) {
    EXPECT_EQ(ActionText(script.actions[i]), lines[i]);
    EXPECT_EQ(script.actions[i].line, static_cast<int>(i + 1));
  }
  EXPECT_EQ(script.actions[5].text, u"Hello, \"world\" \\ \x16");
  EXPECT_EQ(script.actions[7].text, u"Größe");
  // Sample 14 is "answer ok"; its word is stored as the button code a message box returns.
  EXPECT_EQ(script.actions[14].value, IDOK);
}

TEST(SheetScript, BlankLinesAndCommentsAreSkippedAndLinesCounted) {
  const sheet_runner::Script script =
      ParseScript("# a comment\n\n   \r\n  # indented\r\nok\r\ntype 2512 \"#1\"  # a note\n");
  ASSERT_TRUE(script.errors.empty());
  ASSERT_EQ(script.actions.size(), 2u);
  EXPECT_EQ(script.actions[0].verb, Verb::Ok);
  EXPECT_EQ(script.actions[0].line, 5);
  EXPECT_EQ(script.actions[1].text, u"#1") << "a # inside a text is part of it";
}

// The malformed lines stand in one script, so this also shows that parsing goes on after an error
// and reports one error for each bad line, in script order.
TEST(SheetScript, MalformedLinesAreRefusedWithTheirNumbersAndWhatIsWrong) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"push 2502", "unknown action 'push'"},
      {"click", "expected a control id"},
      {"click two", "'two' is not a control id"},
      {"click 70000", "'70000' is not a control id"},
      {"click 2502 now", "unexpected words at the end of the line"},
      {"type 2512 hello", "expected a text in double quotes"},
      {"type 2512 \"open", "the text has no closing quote"},
      {"type 2512 \"a\"b", "a closing quote must be followed by a blank"},
      {"type 2512 \"\\q\"", "unknown escape \\q"},
      {"type 2512 \"\\u12\"", "\\u needs four hexadecimal digits"},
      {"type 2512 \"\xff\"", "the text is not UTF-8"},
      {"select 2507 3", "expected value=N or text=\"...\""},
      {"select 2507 value=x", "'x' is not a number"},
      {"scroll 2020 left", "expected up, down, pageup, pagedown or thumb=N"},
      {"answer yes", "expected ok or cancel"},
      {"expect checked 2502 2", "expected 0 or 1"},
      {"expect visible 2502 1", "cannot expect 'visible'"},
      {"expect beeps -1", "'-1' is not a number of beeps"},
      {"expect messagebox", "expected a string id"},
      {"ok please", "unexpected words at the end of the line"},
      {"page =5", "expected a page template"},
      {"key hyper", "unknown key 'hyper'"},
      {"key alt+", "alt+ takes one letter or digit"},
      {"key alt+shift+s", "alt+ takes one letter or digit"},
      {"expect top 6002 x", "'x' is not an item index"},
      {"contexthelp now", "unexpected words at the end of the line"},
  };
  std::string text = "ok\n";
  for (const Case& c : cases) text += std::string(c.line) + "\n";
  const sheet_runner::Script script = ParseScript(text);
  ASSERT_EQ(script.errors.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(script.errors[i].line, static_cast<int>(i + 2)) << cases[i].line;
    // The table holds only the telling part of each message, so wording around it may change
    // without touching the cases.
    EXPECT_NE(script.errors[i].message.find(cases[i].message), std::string::npos)
        << cases[i].line << " gave: " << script.errors[i].message;
  }
}

// A dialog procedure is a plain function and cannot reach the fixture, so the SheetRunner
// constructor leaves its module handle here for AskingProcedure.
HMODULE g_resources = nullptr;

// The duplex-memory warning's template with a procedure of the test's: its OK asks a question
// in a message box (string 107 of the resource module) and ends with the answer.
INT_PTR AskingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // FALSE leaves everything except button clicks to the dialog's default handling.
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    WCHAR text[256];
    LoadStringW(g_resources, 107, text, 256);
    // MessageBoxW returns only once the box is answered, so the dialog stays open beneath it
    // meanwhile. Adding 100 tells the two ways of cancelling apart: OK in the box gives 101,
    // Cancel in the box 102, and Cancel in the dialog itself plain 2.
    EndDialog(dialog, 100 + MessageBoxW(dialog, text, u"Paper Source", MB_OKCANCEL));
  } else if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  }
  return TRUE;
}

// Runs a script against dialog 9100, one step at a time from the message pump. The pump, the
// windows and the records belong to the platform layer and outlive a test, so the constructor and
// destructor clear what another test could see.
class SheetRunner : public ::testing::Test {
 protected:
  SheetRunner() {
    std::u16string path = platform::ToUtf16(qdtest::DriverDirectory() + "/RB3817rc.so");
    resources_ = LoadLibraryW(path.c_str());
    g_resources = resources_;
    platform::ui::ClearRecords();
  }
  ~SheetRunner() override {
    // The pump's lambda holds this fixture, so it is taken out before the windows are destroyed
    // and the members go.
    platform::ui::SetPump(nullptr);
    for (HWND w : platform::ui::TopLevelWindows()) DestroyWindow(w);
    platform::ui::ClearRecords();
    FreeLibrary(resources_);
  }
  // Runs the script against the dialog; the dialog's result.
  INT_PTR Run(const std::string& text, sheet_runner::ScriptRunner** runner) {
    // The script, driver and runner are members because callers go on asking the runner after the
    // dialog has ended. A second Run replaces them, and a runner pointer from the first is then no
    // longer valid.
    script_ = ParseScript(text);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(script_.errors.empty());
    driver_ = std::make_unique<sheet_runner::SheetDriver>(resources_);
    runner_ = std::make_unique<sheet_runner::ScriptRunner>(script_.actions, driver_.get());
    *runner = runner_.get();
    // DialogBoxParamW blocks until the dialog ends, so the pump must be set first: it is the one
    // way for the script to advance, also while a message box is open over the dialog.
    platform::ui::SetPump([this] { return runner_->Step(); });
    return DialogBoxParamW(resources_, MAKEINTRESOURCEW(9100), nullptr, AskingProcedure, 0);
  }
  HMODULE resources_ = nullptr;
  sheet_runner::Script script_;
  // Declared before runner_, which is given its raw pointer, so that the runner is destroyed
  // first.
  std::unique_ptr<sheet_runner::SheetDriver> driver_;
  std::unique_ptr<sheet_runner::ScriptRunner> runner_;
};

TEST_F(SheetRunner, AnAnsweredMessageBoxIsCheckedByItsString) {
  sheet_runner::ScriptRunner* runner = nullptr;
  INT_PTR result = Run("answer cancel\nclick 9103\nexpect checked 9103 1\nok\n", &runner);
  EXPECT_FALSE(runner->failed()) << runner->errorLine() << ": " << runner->error();
  EXPECT_EQ(result, 100 + IDCANCEL);
  // An answered box is not a window: the dialog ends at once, before the check.
  result = Run("answer ok\nok\nexpect messagebox 107\n", &runner);
  EXPECT_FALSE(runner->failed());
  EXPECT_EQ(result, 100 + IDOK);
  // Lines left over when the dialog ends are no failure; firstUnrun gives the first of them, so a
  // caller can tell a script that stopped early from one that ran through.
  ASSERT_NE(runner->firstUnrun(), nullptr);
  EXPECT_EQ(runner->firstUnrun()->line, 3);
}

TEST_F(SheetRunner, AMessageBoxLeftOpenTakesTheLinesThatFollow) {
  sheet_runner::ScriptRunner* runner = nullptr;
  // Without an answer line the box stays open as the topmost window. The first "ok" presses the
  // dialog's button and the last one the box's, so the result is 101 and no line is left over.
  INT_PTR result = Run("ok\nexpect messagebox 107\nexpect beeps 0\nok\n", &runner);
  EXPECT_FALSE(runner->failed()) << runner->errorLine() << ": " << runner->error();
  EXPECT_EQ(result, 100 + IDOK);
  EXPECT_EQ(runner->firstUnrun(), nullptr);
}

TEST_F(SheetRunner, AFailureNamesItsLineAndCancelsTheOpenDialogs) {
  struct Case {
    const char* script;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"click 9103\nexpect checked 9103 0\nok\n", 2, "control 9103 is checked"},
      {"click 4711\n", 1,
       "no control 4711 on the topmost window (dialog 9100 \"Duplex Printing at 600 dpi\")"},
      {"select 9103 value=1\n", 1, "control 9103 is a checkbox, not a list or combo box"},
      {"scroll 9103 up\n", 1, "only trackbars, scroll bars and up-down controls scroll"},
      {"page 2500\n", 1, "is not a property sheet"},
      {"ok\nexpect messagebox 108\n", 2, "expected message box 108 \"Paper Source\""},
      {"ok\nexpect messagebox 4711\n", 2, "the resource module has no string 4711"},
      {"expect messagebox 107\n", 1, "none was shown"},
      {"expect text 9102 \"no\"\n", 1, "control 9102 shows \"Printing both sides"},
      {"apply\n", 1, "is not a property sheet"},
  };
  // The cases share one fixture, but each Run makes a new script, driver and runner, so an earlier
  // failure does not carry over into the next case.
  for (const Case& c : cases) {
    sheet_runner::ScriptRunner* runner = nullptr;
    INT_PTR result = Run(c.script, &runner);
    EXPECT_TRUE(runner->failed()) << c.script;
    EXPECT_EQ(runner->errorLine(), c.line) << c.script;
    EXPECT_NE(runner->error().find(c.message), std::string::npos)
        << c.script << " gave: " << runner->error();
    EXPECT_TRUE(result == IDCANCEL || result == 100 + IDOK) << "every open dialog ended";
    // A window left behind would be there for the next case, whose script acts on whatever is
    // topmost.
    EXPECT_TRUE(platform::ui::TopLevelWindows().empty());
  }
}

}  // namespace
