// Combo boxes (drop-down list with item data, with an edit field, owner-drawn) and list
// boxes (owner-drawn with the owner's background brush).
#include <string>

#include "platform/text.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// Attaches the data at the index CB_ADDSTRING returns rather than at the end, since a sorted combo
// box may place the text elsewhere. Returns that index.
LRESULT AddItem(HWND combo, const char16_t* text, ULONG_PTR data) {
  LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(data));
  return at;
}

std::u16string ItemText(HWND combo, int index) {
  WCHAR buffer[128];
  LRESULT n = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(buffer));
  return n < 0 ? u"<none>" : std::u16string(buffer, static_cast<size_t>(n));
}

// Opens dialog 2000 for each test with an owner that answers WM_MEASUREITEM. The handler has to be
// in place before OpenDialog, because the question comes while the controls are being created.
class ComboTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    recorder.handler = [](HWND, UINT message, WPARAM, LPARAM lParam, bool* handled) -> INT_PTR {
      if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Combo 2004 gets a height of 15, which later tests rely on; other controls keep the
        // height already in the structure.
        if (measure->CtlID == 2004) measure->itemHeight = 15;
        *handled = true;
        return TRUE;
      }
      return FALSE;
    };
    dialog = OpenDialog(2000, &recorder);
    ASSERT_NE(dialog, nullptr);
  }
  Recorder recorder;
  HWND dialog = nullptr;
};

TEST_F(ComboTest, OwnerDrawnComboAsksItsItemHeightBeforeTheDialogStarts) {
  HWND stampList = Item(dialog, 2004);
  EXPECT_EQ(SendMessageW(stampList, CB_GETITEMHEIGHT, 0, 0), 15);
  // Positions are stored as index + 1, so 0 means that the message was not seen. If WM_INITDIALOG
  // were missing, started would stay 0 and the comparison below would fail.
  size_t measured = 0, started = 0;
  for (size_t i = 0; i < recorder.events.size(); ++i) {
    if (recorder.events[i].message == WM_MEASUREITEM && recorder.events[i].id == 2004)
      measured = i + 1;
    if (recorder.events[i].message == WM_INITDIALOG) started = i + 1;
  }
  ASSERT_NE(measured, 0u);
  EXPECT_LT(measured, started);
}

TEST_F(ComboTest, ItemsKeepTheirDataThroughInsertsAndDeletes) {
  HWND combo = Item(dialog, 2011);
  AddItem(combo, u"Regular", 1);
  AddItem(combo, u"Bold", 2);
  AddItem(combo, u"Italic", 3);
  SendMessageW(combo, CB_SETCURSEL, 2, 0);
  // The list becomes Regular, Bold Italic, Bold, Italic. The selected Italic moves from 2 to 3,
  // and Bold takes its data 2 along to index 2.
  LRESULT at = SendMessageW(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"Bold Italic"));
  EXPECT_EQ(at, 1);
  SendMessageW(combo, CB_SETITEMDATA, 1, 4);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3) << "the selection moves with its item";
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 2, 0), 2);
  // Starting at -1 searches from the first item. The exact search ignores case but needs the whole
  // text, so it passes over "Bold Italic" at 1 and finds "Bold" at 2.
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(u"bold")),
            2);
  // CB_FINDSTRING matches a beginning, and "Bold I" fits just the item at index 1.
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(u"Bold I")),
            1);
  // The return value is the number of items left, which here happens to equal the deleted index.
  EXPECT_EQ(SendMessageW(combo, CB_DELETESTRING, 3, 0), 3) << "three items remain";
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR)
      << "deleting the selected item clears the selection";
  // An index past the end gives CB_ERR, not the data of some other item.
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 5, 0), CB_ERR);
  EXPECT_EQ(ItemText(combo, 0), u"Regular");
  EXPECT_EQ(ItemText(combo, 1), u"Bold Italic");
}

TEST_F(ComboTest, OnlyTheUsersChoiceNotifies) {
  HWND combo = Item(dialog, 2016);
  for (ULONG_PTR v = 1; v <= 3; ++v)
    AddItem(combo, v == 1 ? u"Black" : v == 2 ? u"Red" : u"Green", v);
  // Drops the events of opening and filling, so that the codes below come from the selection
  // alone.
  recorder.events.clear();
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  EXPECT_TRUE(recorder.CommandCodes(2016).empty()) << "the program's own selection is silent";
  // SelectItem acts as the user, so unlike CB_SETCURSEL it must send CBN_SELCHANGE, and exactly
  // once. Index 2 is Green with data 3.
  ASSERT_TRUE(platform::ui::SelectItem(combo, 2));
  auto codes = recorder.CommandCodes(2016);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA,
                         static_cast<WPARAM>(SendMessageW(combo, CB_GETCURSEL, 0, 0)), 0),
            3);
  EXPECT_EQ(TextOf(combo), u"Green");
  recorder.events.clear();
  // The key moves the selection from 2 to 1 and counts as the user's choice, so it notifies too.
  platform::ui::PressKey(combo, VK_UP);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  codes = recorder.CommandCodes(2016);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
  // With three items index 7 does not exist; the call reports failure and leaves Red selected for
  // the next step.
  EXPECT_FALSE(platform::ui::SelectItem(combo, 7));
  platform::ui::TypeText(combo, u"g");
  EXPECT_EQ(TextOf(combo), u"Green") << "typing picks the next item with that first letter";
}

TEST_F(ComboTest, EditFieldTypingLeavesNoItemSelected) {
  HWND combo = Item(dialog, 2004);
  AddItem(combo, u"CONFIDENTIAL", 0);
  AddItem(combo, u"DRAFT", 1);
  // The limit binds what the user types; the 23-character text below is cut by it.
  SendMessageW(combo, CB_LIMITTEXT, 16, 0);
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(TextOf(combo), u"DRAFT");
  recorder.events.clear();
  SetWindowTextW(combo, u"COPY");
  EXPECT_TRUE(recorder.CommandCodes(2004).empty()) << "the program's own text is silent";
  // Clearing is a user's edit and sends one pair of notifications. Of the 23 keys that follow, 16
  // are accepted and 7 refused without a notification, which gives 1 + 16 = 17.
  ASSERT_TRUE(platform::ui::ClearText(combo));
  ASSERT_TRUE(platform::ui::TypeText(combo, u"Top secret copy for you"));
  EXPECT_EQ(TextOf(combo), u"Top secret copy ") << "16 characters at most";
  // Typed text detaches the field from the list, so the earlier choice of DRAFT no longer counts
  // as selected.
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  auto codes = recorder.CommandCodes(2004);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 17)
      << "the clear and each accepted key";
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITUPDATE), 17);
  DWORD start = 0, end = 0;
  // After typing, the selection is empty and sits behind the last character, so both ends are 16.
  SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 16u);
  EXPECT_EQ(end, 16u);
  // Setting packs both ends into lParam, start in the low word and end in the high word, while
  // reading returns them through two pointers.
  SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(4, 10));
  SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 4u);
  EXPECT_EQ(end, 10u);
  recorder.events.clear();
  // Choosing an item replaces the text of the field but is reported as CBN_SELCHANGE, not as an
  // edit.
  platform::ui::SelectItem(combo, 0);
  EXPECT_EQ(TextOf(combo), u"CONFIDENTIAL");
  codes = recorder.CommandCodes(2004);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 0);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
}

TEST_F(ComboTest, OwnerDrawnItemsAreRenderedByTheOwner) {
  HWND combo = Item(dialog, 2004);
  AddItem(combo, u"DRAFT", 1);
  AddItem(combo, u"COPY", 12);
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  std::vector<std::pair<UINT, ULONG_PTR>> drawn;
  // Replaces the fixture's handler. That is possible here because the heights were already
  // measured when the dialog opened.
  recorder.handler = [&](HWND, UINT message, WPARAM, LPARAM lParam, bool* handled) -> INT_PTR {
    if (message != WM_DRAWITEM) return FALSE;
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    EXPECT_EQ(draw->CtlType, ODT_COMBOBOX);
    // Index and data are recorded together to show that the owner receives the data that AddItem
    // attached, in item order and once per item.
    drawn.emplace_back(draw->itemID, draw->itemData);
    // A user entry in blue, on the highlight when selected.
    HBRUSH back =
        GetSysColorBrush((draw->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    FillRect(draw->hDC, &draw->rcItem, back);
    *handled = true;
    return TRUE;
  };
  platform::ui::Image items = platform::ui::RenderItems(combo);
  EXPECT_EQ(drawn, (std::vector<std::pair<UINT, ULONG_PTR>>{{0, 1}, {1, 12}}));
  EXPECT_EQ(items.height, 2 * 15) << "two items of the measured height";
  // Item 0 covers rows 0 to 14 and item 1 rows 15 to 29, so y 2 shows the window colour and y 17
  // the highlight.
  EXPECT_EQ(items.At(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(items.At(2, 17), 0xFF000080u) << "the selected item";
}

TEST_F(UiTest, OwnerDrawnListBoxIsDrawnByItsOwnerOnItsBackgroundBrush) {
  Recorder recorder;
  HBRUSH background = CreateSolidBrush(RGB(192, 192, 192));
  std::vector<UINT> drawn;
  recorder.handler = [&](HWND, UINT message, WPARAM, LPARAM lParam, bool* handled) -> INT_PTR {
    if (message == WM_CTLCOLORLISTBOX) {
      *handled = true;
      // The returned brush stays the owner's property, and the list box uses it for its background
      // as long as it exists.
      return reinterpret_cast<INT_PTR>(background);
    }
    if (message == WM_DRAWITEM) {
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // Requests for other controls are left unhandled, so drawn holds items of this list box
      // alone.
      if (draw->CtlID != 1026) return FALSE;
      drawn.push_back(draw->itemID);
      // Marks just the left 4 pixels of the item, so x 1 shows the owner's drawing and x 20 the
      // background brush beside it.
      RECT mark{draw->rcItem.left, draw->rcItem.top, draw->rcItem.left + 4, draw->rcItem.bottom};
      HBRUSH brush =
          CreateSolidBrush((draw->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255));
      FillRect(draw->hDC, &mark, brush);
      DeleteObject(brush);
      *handled = true;
      return TRUE;
    }
    return FALSE;
  };
  HWND dialog = OpenDialog(1000, &recorder);
  HWND list = Item(dialog, 1026);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Colour:"));
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Stamp:"));
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  platform::ui::Image image = platform::ui::RenderControl(list);
  EXPECT_EQ(drawn, (std::vector<UINT>{0, 1}));
  int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(image.At(1, 1), 0xFF0000FFu) << "item 0 drawn unselected";
  EXPECT_EQ(image.At(1, height + 1), 0xFFFF0000u) << "item 1 drawn selected";
  EXPECT_EQ(image.At(20, 1), 0xFFC0C0C0u) << "the rest is the owner's background";
  // Two items end at 2 * height, so this point lies in the empty part below them, which must get
  // the brush as well.
  EXPECT_EQ(image.At(20, 3 * height), 0xFFC0C0C0u);
  // The window goes first because its list box may still ask for the brush.
  DestroyWindow(dialog);
  DeleteObject(background);
}

// A list box scrolls by whole items, as its scroll bar, the keys and LB_SETTOPINDEX move it,
// never past its last page, and keeps the item chosen by the user or the program in view.
TEST_F(UiTest, AListBoxScrollsByWholeItemsAndKeepsTheSelectionInView) {
  Recorder recorder;
  HWND dialog = OpenDialog(6000, &recorder);
  HWND list = Item(dialog, 6002);
  constexpr int kItems = 20;
  for (int i = 0; i < kItems; ++i) {
    const std::u16string text = u"Item " + platform::ToUtf16(std::to_string(i));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // The page is the number of items visible at once, read from the control so that the
  // expectations do not depend on the font's height.
  const int rows = platform::ui::Describe(list).page;
  // The steps need these bounds: with fewer than 10 rows, a page down from 1 does not reach the
  // end, and a page up from the end does not reach the top.
  ASSERT_GT(rows, 2);
  ASSERT_LT(rows, kItems / 2);
  // The largest allowed top index. With 6 rows it is 14, and items 14 to 19 fill the page.
  const int last = kItems - rows;
  EXPECT_EQ(platform::ui::Describe(list).maximum, last);
  using platform::ui::Scroll;
  // One action and the top index expected after it. The steps run in sequence on the same list
  // box, so each starts where the one before it stopped and their order matters.
  struct Step {
    const char* name;
    std::function<void()> act;
    int top;
  };
  // Page Down moves the selection from 0 to rows - 1, still in view, so the top stays 0; Down then
  // selects item rows and moves the top to 1. Selecting 15 makes it the last visible item: 15 -
  // rows + 1 = 16 - rows.
  const Step steps[] = {
      {"line down", [&] { Scroll(list, SB_LINEDOWN); }, 1},
      {"page down", [&] { Scroll(list, SB_PAGEDOWN); }, 1 + rows},
      {"thumb beyond the end", [&] { Scroll(list, SB_THUMBPOSITION, 50); }, last},
      {"line down at the end", [&] { Scroll(list, SB_LINEDOWN); }, last},
      {"top", [&] { Scroll(list, SB_TOP); }, 0},
      {"line up at the top", [&] { Scroll(list, SB_LINEUP); }, 0},
      {"bottom", [&] { Scroll(list, SB_BOTTOM); }, last},
      {"page up", [&] { Scroll(list, SB_PAGEUP); }, last - rows},
      {"the first item chosen", [&] { platform::ui::SelectItem(list, 0); }, 0},
      {"End", [&] { platform::ui::PressKey(list, VK_END); }, last},
      {"Home", [&] { platform::ui::PressKey(list, VK_HOME); }, 0},
      {"Page Down", [&] { platform::ui::PressKey(list, VK_NEXT); }, 0},
      {"Down past the page", [&] { platform::ui::PressKey(list, VK_DOWN); }, 1},
      {"LB_SETCURSEL of an item below", [&] { SendMessageW(list, LB_SETCURSEL, 15, 0); },
       16 - rows},
      {"LB_SETTOPINDEX past the last page", [&] { SendMessageW(list, LB_SETTOPINDEX, 19, 0); },
       last},
      {"the last item chosen", [&] { platform::ui::SelectItem(list, kItems - 1); }, last},
  };
  for (const Step& step : steps) {
    step.act();
    // The program's message and the host's description must agree on the position after every
    // step.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), step.top) << step.name;
    EXPECT_EQ(platform::ui::Describe(list).position, step.top) << step.name;
  }
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), kItems - 1);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace uitest
