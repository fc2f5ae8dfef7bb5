// Trackbars, up-down controls and scroll bars: ranges, positions, and the order and codes of
// their messages.
#include "ui_test_support.h"

namespace uitest {
namespace {

std::vector<std::pair<UINT, int>> Scrolls(const Recorder& r, UINT message, int id) {
  std::vector<std::pair<UINT, int>> out;
  for (const Event& e : r.Of(message)) {
    if (e.id == id) out.emplace_back(e.code, e.position);
  }
  return out;
}

TEST_F(UiTest, TrackbarMovesItselfThenTellsItsParent) {
  Recorder recorder;
  HWND dialog = OpenDialog(2000, &recorder);
  HWND bar = Item(dialog, 2020);
  SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 15));
  SendMessageW(bar, TBM_SETPOS, TRUE, 20);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 15) << "positions are kept in the range";
  SendMessageW(bar, TBM_SETPAGESIZE, 0, 4);
  struct Case {
    int start;
    WORD code;
    int position;
    bool told;
  };
  const Case cases[] = {
      {5, TB_LINEDOWN, 6, true}, {5, TB_LINEUP, 4, true},  {5, TB_PAGEDOWN, 9, true},
      {2, TB_PAGEUP, 0, true},   {0, TB_LINEUP, 0, false}, {15, TB_LINEDOWN, 15, false},
      {7, TB_TOP, 0, true},      {7, TB_BOTTOM, 15, true},
  };
  for (const Case& c : cases) {
    SendMessageW(bar, TBM_SETPOS, TRUE, c.start);
    recorder.events.clear();
    ASSERT_TRUE(platform::ui::Scroll(bar, c.code));
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), c.position)
        << "code " << c.code << " from " << c.start;
    auto told = Scrolls(recorder, WM_HSCROLL, 2020);
    if (c.told) {
      EXPECT_EQ(told, (std::vector<std::pair<UINT, int>>{{c.code, 0}, {TB_ENDTRACK, 0}}));
    } else {
      EXPECT_TRUE(told.empty()) << "at the end of the range nothing moves and nothing is said";
    }
  }
  recorder.events.clear();
  platform::ui::Scroll(bar, TB_THUMBTRACK, 11);
  EXPECT_EQ(Scrolls(recorder, WM_HSCROLL, 2020),
            (std::vector<std::pair<UINT, int>>{
                {TB_THUMBTRACK, 11}, {TB_THUMBPOSITION, 11}, {TB_ENDTRACK, 0}}));
  recorder.events.clear();
  platform::ui::PressKey(bar, VK_RIGHT);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 12);
  EXPECT_EQ(Scrolls(recorder, WM_HSCROLL, 2020).front().first, TB_LINEDOWN);
}

class UpDownTest : public UiTest {
 protected:
  void Open(int templateId, int upDownId, int buddyId) {
    dialog = OpenDialog(templateId, &recorder);
    ASSERT_NE(dialog, nullptr);
    spin = Item(dialog, upDownId);
    buddy = Item(dialog, buddyId);
  }
  Recorder recorder;
  HWND dialog = nullptr;
  HWND spin = nullptr;
  HWND buddy = nullptr;
};

TEST_F(UpDownTest, AStepAsksThenMovesThenScrolls) {
  Open(4500, 4503, 4502);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), buddy)
      << "the previous control is the buddy";
  SendMessageW(spin, UDM_SETRANGE32, 0, 10);
  SendMessageW(spin, UDM_SETPOS32, 0, 5);
  std::vector<NMUPDOWN> asked;
  LONG_PTR answer = 0;
  int moveTo = -1, addToStep = 0;
  recorder.handler = [&](HWND d, UINT message, WPARAM, LPARAM lParam, bool* handled) -> INT_PTR {
    if (message != WM_NOTIFY) return FALSE;
    auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
    if (change->hdr.code != UDN_DELTAPOS) return FALSE;
    asked.push_back(*change);
    if (moveTo >= 0) {
      // The step starts from what the user typed: the position moves there, the step grows by
      // the difference.
      SendMessageW(change->hdr.hwndFrom, UDM_SETPOS32, 0, moveTo);
      change->iDelta += moveTo - change->iPos;
    }
    change->iDelta += addToStep;
    SetWindowLongPtrW(d, DWLP_MSGRESULT, answer);
    *handled = true;
    return TRUE;
  };
  struct Case {
    WORD code;
    LONG_PTR refuse;
    int moveTo;
    int addToStep;
    int position;
    UINT scrollCode;
  };
  const Case cases[] = {
      {SB_LINEUP, 0, -1, 0, 6, SB_LINEUP},      // one up
      {SB_LINEDOWN, 0, -1, 0, 5, SB_LINEDOWN},  // one down
      {SB_LINEUP, 1, -1, 0, 5, SB_LINEUP},      // refused: no move, still told
      {SB_LINEDOWN, 0, 8, 0, 7, SB_LINEDOWN},   // from the typed 8, one down
      {SB_LINEUP, 0, -1, 2, 10, SB_LINEUP},     // a larger step
      {SB_LINEUP, 0, -1, 0, 10, SB_LINEUP},     // at the upper end
  };
  for (const Case& c : cases) {
    asked.clear();
    recorder.events.clear();
    answer = c.refuse;
    moveTo = c.moveTo;
    addToStep = c.addToStep;
    int before = static_cast<int>(SendMessageW(spin, UDM_GETPOS32, 0, 0));
    ASSERT_TRUE(platform::ui::Scroll(spin, c.code));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].iPos, before);
    EXPECT_EQ(asked[0].iDelta, c.code == SB_LINEUP ? 1 : -1);
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), c.position);
    EXPECT_EQ(Scrolls(recorder, WM_VSCROLL, 4503),
              (std::vector<std::pair<UINT, int>>{{c.scrollCode, c.position}}));
  }
  EXPECT_EQ(TextOf(buddy), u"") << "without UDS_SETBUDDYINT the buddy's text is the owner's";
}

TEST_F(UpDownTest, BuddyIntegerIsReadBeforeAndWrittenAfterAStep) {
  Open(3500, 3518, 3517);
  SendMessageW(spin, UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(30), static_cast<WORD>(-30)));
  EXPECT_EQ(SendMessageW(spin, UDM_GETRANGE, 0, 0), MAKELONG(30, static_cast<WORD>(-30)));
  SendMessageW(spin, UDM_SETPOS, 0, MAKELPARAM(0, 0));
  EXPECT_EQ(TextOf(buddy), u"0");
  SetWindowTextW(buddy, u"-7");
  platform::ui::Scroll(spin, SB_LINEUP);
  EXPECT_EQ(TextOf(buddy), u"-6") << "the step starts from the typed number";
  SetWindowTextW(buddy, u"30");
  platform::ui::Scroll(spin, SB_LINEUP);
  EXPECT_EQ(TextOf(buddy), u"30");
  EXPECT_EQ(static_cast<SHORT>(LOWORD(SendMessageW(spin, UDM_GETPOS, 0, 0))), 30);
  SetWindowTextW(buddy, u"x");
  EXPECT_NE(HIWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 0)
      << "a buddy that is no number is an error";
  platform::ui::Scroll(spin, SB_THUMBPOSITION, -12);
  EXPECT_EQ(TextOf(buddy), u"-12");
}

TEST_F(UiTest, ScrollBarTellsItsParentAndOnlyTheParentMovesIt) {
  Recorder recorder;
  HWND dialog = OpenDialog(5000, &recorder);
  HWND bar = Item(dialog, 5008);
  ASSERT_TRUE(SetScrollRange(bar, SB_CTL, -10, 10, TRUE));
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 20, TRUE), 0) << "the previous position";
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
  SetScrollPos(bar, SB_CTL, -3, TRUE);
  recorder.events.clear();
  platform::ui::Scroll(bar, SB_LINEDOWN);
  platform::ui::Scroll(bar, SB_THUMBTRACK, 4);
  platform::ui::Scroll(bar, SB_THUMBPOSITION, 99);
  EXPECT_EQ(Scrolls(recorder, WM_HSCROLL, 5008),
            (std::vector<std::pair<UINT, int>>{{SB_LINEDOWN, 0},
                                               {SB_ENDSCROLL, 0},
                                               {SB_THUMBTRACK, 4},
                                               {SB_ENDSCROLL, 0},
                                               {SB_THUMBPOSITION, 10},
                                               {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), -3);
  int low = 0, high = 0;
  GetScrollRange(bar, SB_CTL, &low, &high);
  EXPECT_EQ(low, -10);
  EXPECT_EQ(high, 10);
  EXPECT_EQ(GetScrollPos(bar, SB_HORZ), 0) << "only the control itself is a scroll bar here";
}

}  // namespace
}  // namespace uitest
