// The single-line edit control: text limit, selection and caret, clipboard commands, undo,
// notifications, and subclassing through CallWindowProc.
#include "platform/kernel32.h"
#include "platform/text.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using platform::ui::ClipboardText;
using platform::ui::SetClipboardText;

// Each test works on edit 4502 of a newly opened dialog 4500; the edit's notifications reach
// recorder through the dialog as WM_COMMAND.
class EditTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dialog = OpenDialog(4500, &recorder);
    ASSERT_NE(dialog, nullptr);
    edit = Item(dialog, 4502);
    ASSERT_NE(edit, nullptr);
    recorder.events.clear();
  }
  // Packs the start into the low word and the end into the high word, so one comparison checks
  // both. Equal halves mean a bare caret. Positions must fit in 16 bits, which these short texts
  // do.
  DWORD Selection() const {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
  }
  Recorder recorder;
  HWND dialog = nullptr;
  HWND edit = nullptr;
};

TEST_F(EditTest, TypingStopsAtTheTextLimitAndReportsItOnce) {
  SendMessageW(edit, EM_LIMITTEXT, 5, 0);
  ASSERT_TRUE(platform::ui::TypeText(edit, u"123456"));
  EXPECT_EQ(TextOf(edit), u"12345");
  std::vector<UINT> codes = recorder.CommandCodes(4502);
  std::vector<UINT> changes;
  for (UINT c : codes) {
    // Focus notifications are left out because they say nothing about the text.
    if (c != EN_SETFOCUS && c != EN_KILLFOCUS) changes.push_back(c);
  }
  std::vector<UINT> expected;
  // Five accepted characters give five pairs of EN_UPDATE and EN_CHANGE; the sixth gives a single
  // EN_MAXTEXT, eleven codes in all.
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {EN_UPDATE, EN_CHANGE});
  expected.push_back(EN_MAXTEXT);
  EXPECT_EQ(changes, expected)
      << "each accepted key updates then changes; the refused one only says so";
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 5);
}

TEST_F(EditTest, TypedCharacterReplacesTheSelection) {
  SetWindowTextW(edit, u"abcdef");
  EXPECT_EQ(Selection(), static_cast<DWORD>(MAKELONG(0, 0)))
      << "setting the text puts the caret first";
  SendMessageW(edit, EM_SETSEL, 1, 3);
  EXPECT_EQ(Selection(), static_cast<DWORD>(MAKELONG(1, 3)));
  // Positions 1 to 3 of "abcdef" cover "bc". The X takes their place and the caret ends up behind
  // it, at 2.
  SendMessageW(edit, WM_CHAR, u'X', 0);
  EXPECT_EQ(TextOf(edit), u"aXdef");
  EXPECT_EQ(Selection(), static_cast<DWORD>(MAKELONG(2, 2)));
  SendMessageW(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(), static_cast<DWORD>(MAKELONG(0, 5))) << "-1 selects to the end";
  // With a selection, Backspace removes all of it and not just one character.
  SendMessageW(edit, WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(TextOf(edit), u"");
}

TEST_F(EditTest, PasteInsertsAtTheSelectionWithinTheLimit) {
  struct Case {
    const char16_t* text;
    int start, end;
    int limit;
    const char16_t* clipboard;
    const char16_t* result;
    int caret;
    bool maxText;
  };
  // Selected text makes room before the limit applies: in the second case all of "abc" goes, so
  // four of the five characters fit and EN_MAXTEXT reports the lost one. In the last case the
  // field is full and nothing is selected, so nothing goes in and the caret stays at 0.
  const Case cases[] = {
      {u"abc", 1, 2, 10, u"XY", u"aXYc", 3, false},
      {u"abc", 0, 3, 4, u"12345", u"1234", 4, true},
      {u"ab", 2, 2, 5, u"x\r\ny", u"abx", 3, false},  // a single-line field stops at a break
      {u"abcd", 0, 0, 4, u"zz", u"abcd", 0, true},
  };
  for (const Case& c : cases) {
    SetWindowTextW(edit, c.text);
    SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    // Setting the text and the limit is preparation; only codes caused by the paste may count.
    recorder.events.clear();
    SetClipboardText(c.clipboard);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), c.result) << "pasting into " << platform::ToUtf8(c.text);
    EXPECT_EQ(Selection(),
              static_cast<DWORD>(MAKELONG(static_cast<WORD>(c.caret), static_cast<WORD>(c.caret))));
    auto codes = recorder.CommandCodes(4502);
    bool sawMax = std::find(codes.begin(), codes.end(), EN_MAXTEXT) != codes.end();
    EXPECT_EQ(sawMax, c.maxText) << platform::ToUtf8(c.clipboard);
  }
}

TEST_F(EditTest, CutCopyAndUndo) {
  SetWindowTextW(edit, u"abcd");
  SendMessageW(edit, EM_SETSEL, 1, 3);
  SendMessageW(edit, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), u"bc");
  EXPECT_EQ(TextOf(edit), u"abcd");
  SendMessageW(edit, WM_CUT, 0, 0);
  EXPECT_EQ(TextOf(edit), u"ad");
  EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
  // Ctrl+Z arrives as control character 26. Undo puts back the "bc" that the cut removed.
  SendMessageW(edit, WM_CHAR, 26, 0);  // ^Z
  EXPECT_EQ(TextOf(edit), u"abcd");
  // The cut left "bc" on the clipboard, so another text is placed there to show that copying an
  // empty selection does not overwrite it.
  SetClipboardText(u"keep");
  SendMessageW(edit, EM_SETSEL, 2, 2);
  SendMessageW(edit, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), u"keep") << "copying nothing leaves the clipboard alone";
  SendMessageW(edit, WM_CHAR, 22, 0);  // ^V
  EXPECT_EQ(TextOf(edit), u"abkeepcd");
}

TEST_F(EditTest, KeysMoveTheCaretAndDelete) {
  SetWindowTextW(edit, u"12345");
  ASSERT_TRUE(platform::ui::PressKey(edit, VK_END));
  EXPECT_EQ(Selection(), static_cast<DWORD>(MAKELONG(5, 5)));
  // Shift keeps the anchor at 5 while the caret moves to 3. EM_GETSEL reports the smaller position
  // first, hence 3 and 5, and Delete then removes "45".
  platform::ui::PressKey(edit, VK_LEFT, true);
  platform::ui::PressKey(edit, VK_LEFT, true);
  EXPECT_EQ(Selection(), static_cast<DWORD>(MAKELONG(3, 5)));
  platform::ui::PressKey(edit, VK_DELETE);
  EXPECT_EQ(TextOf(edit), u"123");
  platform::ui::PressKey(edit, VK_HOME);
  platform::ui::PressKey(edit, VK_DELETE);
  EXPECT_EQ(TextOf(edit), u"23");
}

// A subclass that turns away digits with a beep and hands every other message on.
WNDPROC g_previous = nullptr;
// g_previous must hold the replaced procedure before a message is passed on here, as everything
// except digits goes through it.
LRESULT NoDigits(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam >= u'0' && wParam <= u'9') {
    MessageBeep(10);
    // Returning without the call to the previous procedure is what keeps the digit out of the
    // text.
    return 0;
  }
  return CallWindowProcW(g_previous, window, message, wParam, lParam);
}

TEST_F(EditTest, SubclassSeesEveryKeyAndPassesTheRestOn) {
  LONG_PTR original = GetWindowLongPtrW(edit, GWLP_WNDPROC);
  // SetWindowLongPtrW hands back the procedure it replaces, which is the one the subclass must
  // call.
  g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoDigits)));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(g_previous), original);
  EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(NoDigits));
  // The digits 1, 2 and 2 are turned away with one beep each, and the letters pass.
  platform::ui::TypeText(edit, u"a1b22c");
  EXPECT_EQ(TextOf(edit), u"abc");
  EXPECT_EQ(platform::ui::Beeps(), (std::vector<UINT>{10, 10, 10}));
  // With the former procedure back in place a digit is accepted again, which shows that the
  // subclass is fully detached.
  SetWindowLongPtrW(edit, GWLP_WNDPROC, original);
  platform::ui::TypeText(edit, u"9");
  EXPECT_EQ(TextOf(edit), u"abc9");
}

TEST_F(EditTest, FocusChangesNotifyInOrder) {
  HWND other = Item(dialog, 4507);
  // The edit gets the focus first and the list is emptied, so the two remaining commands belong to
  // one focus change: the loser reports before the winner.
  SetFocus(edit);
  recorder.events.clear();
  SetFocus(other);
  std::vector<Event> commands = recorder.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].id, 4502);
  EXPECT_EQ(commands[0].code, EN_KILLFOCUS);
  EXPECT_EQ(commands[1].id, 4507);
  EXPECT_EQ(commands[1].code, EN_SETFOCUS);
  EXPECT_EQ(GetFocus(), other);
}

}  // namespace
}  // namespace uitest
