// Message boxes and beeps (recorded, answered by the host), the clipboard, and help
// requests resolved through the context-help table and the help file.
#include <cstring>

#include "files.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using platform::ui::MessageBoxes;
using platform::ui::TopmostWindow;

TEST_F(UiTest, QueuedAnswersAreTakenWithoutShowingTheBox) {
  platform::ui::QueueMessageBoxAnswer(IDCANCEL);
  platform::ui::QueueMessageBoxAnswer(IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, u"First", u"Caption", MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
  EXPECT_EQ(MessageBoxW(nullptr, u"Second", nullptr, MB_OK), IDOK);
  auto boxes = MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "First");
  EXPECT_EQ(boxes[0].caption, "Caption");
  EXPECT_EQ(boxes[0].type, MB_OKCANCEL | MB_ICONEXCLAMATION);
  EXPECT_EQ(boxes[0].answer, IDCANCEL);
  EXPECT_EQ(boxes[1].caption, "Error") << "a box without caption is titled Error";
  EXPECT_TRUE(platform::ui::TopLevelWindows().empty());
}

TEST_F(UiTest, AnUnansweredBoxIsAModalWindowTheHostClicks) {
  Recorder recorder;
  HWND owner = OpenDialog(4000, &recorder);
  platform::ui::WindowInfo box;
  bool ownerEnabled = true, hasYes = false;
  platform::ui::SetPump([&, step = 0]() mutable {
    if (step++ > 0) return false;
    box = platform::ui::Describe(TopmostWindow());
    hasYes = platform::ui::FindControl(TopmostWindow(), IDYES) != nullptr;
    ownerEnabled = IsWindowEnabled(owner) != FALSE;
    platform::ui::Click(platform::ui::FindControl(TopmostWindow(), IDNO));
    return true;
  });
  EXPECT_EQ(MessageBoxW(owner, u"Replace it?", u"Question", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(box.kind, "messagebox");
  EXPECT_EQ(box.text, "Question");
  EXPECT_TRUE(hasYes);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is enabled again afterwards";
  EXPECT_EQ(MessageBoxes().back().answer, IDNO);
  platform::ui::SetPump(nullptr);
  EXPECT_EQ(MessageBoxW(owner, u"Go on?", u"Question", MB_YESNO | MB_DEFBUTTON2), IDNO)
      << "with nobody to answer the default button is taken";
  EXPECT_EQ(MessageBoxW(owner, u"Done", u"Info", MB_OK), IDOK);
}

TEST_F(UiTest, BeepsAreRecordedInOrder) {
  EXPECT_TRUE(MessageBeep(10));
  EXPECT_TRUE(MessageBeep(MB_ICONHAND));
  EXPECT_EQ(platform::ui::Beeps(), (std::vector<UINT>{10, MB_ICONHAND}));
}

TEST_F(UiTest, ClipboardHoldsUnicodeTextWhileOpen) {
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr) << "not open";
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  // A block without a terminator is read only up to its end.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(WCHAR));
  std::memcpy(GlobalLock(block), u"abc", 3 * sizeof(WCHAR));
  GlobalUnlock(block);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), block);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(platform::ui::ClipboardText(), u"abc");
  platform::ui::SetClipboardText(u"12");
  EXPECT_EQ(platform::ui::ClipboardText(), u"12");
}

// The help table of the printer interface: (control id, context id) pairs ended by (0, 0).
const DWORD kHelpTable[] = {1001, 1, 1002, 1, 9103, 0, 2524, 813, 3001, 1001, 1, 1002, 0, 0};

TEST_F(UiTest, HelpRequestsCarryTheContextOfTheControl) {
  Recorder recorder;
  std::u16string file = platform::ToUtf16(qdtest::DriverDirectory() + "/QD5293help.json");
  recorder.handler = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam,
                         bool* handled) -> INT_PTR {
    if (message == WM_HELP) {
      auto* help = reinterpret_cast<HELPINFO*>(lParam);
      WinHelpW(static_cast<HWND>(help->hItemHandle), file.c_str(), HELP_WM_HELP,
               reinterpret_cast<ULONG_PTR>(kHelpTable));
    } else if (message == WM_CONTEXTMENU) {
      WinHelpW(reinterpret_cast<HWND>(wParam), file.c_str(), HELP_CONTEXTMENU,
               reinterpret_cast<ULONG_PTR>(kHelpTable));
    } else {
      return FALSE;
    }
    *handled = true;
    return TRUE;
  };
  HWND dialog = OpenDialog(3000, &recorder);
  ASSERT_TRUE(platform::ui::RequestHelp(Item(dialog, 3001)));
  ASSERT_TRUE(platform::ui::RequestContextMenu(Item(dialog, 3001)));
  ASSERT_TRUE(platform::ui::RequestHelp(Item(dialog, 3003)));
  auto requests = platform::ui::HelpRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].command, HELP_WM_HELP);
  EXPECT_EQ(requests[0].controlId, 3001);
  EXPECT_EQ(requests[0].contextId, 1001u);
  EXPECT_EQ(requests[0].topic, "Restore Defaults");
  EXPECT_FALSE(requests[0].text.empty());
  EXPECT_EQ(requests[1].command, HELP_CONTEXTMENU);
  EXPECT_EQ(requests[1].contextId, 1001u);
  EXPECT_EQ(requests[2].contextId, 0u) << "a control missing from the table has no context";
  EXPECT_TRUE(requests[2].topic.empty());
  std::string title, text;
  EXPECT_FALSE(platform::ui::HelpTopic("/no/such/help.json", 1, &title, &text));
}

}  // namespace
}  // namespace uitest
