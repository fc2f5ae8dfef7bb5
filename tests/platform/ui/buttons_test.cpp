// Buttons: auto radio groups, check boxes, disabled buttons, keyboard in a group, and the
// dialog manager's keys.
#include "ui_test_support.h"

namespace uitest {
namespace {

// Each test starts with dialog 1500 freshly open and an empty event list, so whatever recorder
// holds afterwards was caused by the test's own actions.
class ButtonsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dialog = OpenDialog(1500, &recorder);
    ASSERT_NE(dialog, nullptr);
    // Opening the dialog already sends messages to the recorder; without this, tests that count
    // notifications or expect none would see them too.
    recorder.events.clear();
  }
  // Collects ids in ascending order. Comparing the result with a one-element list proves both that
  // this radio is set and that the rest of the range is clear.
  std::vector<int> Checked(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) {
      if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) ids.push_back(id);
    }
    return ids;
  }
  Recorder recorder;
  HWND dialog = nullptr;
};

TEST_F(ButtonsTest, ClickingAnAutoRadioClearsTheRestOfItsGroupOnly) {
  CheckDlgButton(dialog, 1518, BST_CHECKED);  // another group
  struct Step {
    int click;
    std::vector<int> checked;
  };
  // The last step repeats 1507: the checked set stays the same, yet a notification is still due,
  // which makes four for four clicks.
  const Step steps[] = {{1503, {1503}}, {1506, {1506}}, {1507, {1507}}, {1507, {1507}}};
  for (const Step& s : steps) {
    ASSERT_TRUE(platform::ui::Click(Item(dialog, s.click)));
    EXPECT_EQ(Checked(1502, 1507), s.checked) << "after clicking " << s.click;
  }
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1518), BST_CHECKED) << "a radio of the next group stays";
  auto clicks = recorder.Of(WM_COMMAND);
  int notified = 0;
  // WM_COMMAND carries other notification codes as well, so clicks are picked out by code.
  for (const Event& e : clicks) notified += e.code == BN_CLICKED ? 1 : 0;
  EXPECT_EQ(notified, 4) << "every click notifies, even on the checked radio";
}

TEST_F(ButtonsTest, CheckBoxTogglesWhileSettingTheCheckIsSilent) {
  HWND box = Item(dialog, 1527);
  SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_TRUE(recorder.Of(WM_COMMAND).empty());
  // The box is already checked by BM_SETCHECK, so the click clears it and the space key sets it
  // again: two BN_CLICKED in all.
  platform::ui::Click(box);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  platform::ui::PressKey(box, VK_SPACE);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(recorder.CommandCodes(1527), (std::vector<UINT>{BN_CLICKED, BN_CLICKED}));
}

TEST_F(ButtonsTest, DisabledOrHiddenButtonsCannotBeClicked) {
  HWND box = Item(dialog, 1515);
  EnableWindow(box, FALSE);
  EXPECT_FALSE(platform::ui::Click(box));
  // BM_CLICK goes straight to the button, without the check that made Click return false, so the
  // control itself has to ignore it while disabled.
  SendMessageW(box, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1515), BST_UNCHECKED);
  EXPECT_TRUE(recorder.CommandCodes(1515).empty());
  EnableWindow(box, TRUE);
  ShowWindow(box, SW_HIDE);
  EXPECT_FALSE(platform::ui::Click(box));
  ShowWindow(box, SW_SHOW);
  EXPECT_TRUE(platform::ui::Click(box));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1515), BST_CHECKED);
}

TEST_F(ButtonsTest, ArrowKeysMoveThroughTheRadioGroup) {
  platform::ui::Click(Item(dialog, 1502));
  platform::ui::PressKey(Item(dialog, 1502), VK_DOWN);
  EXPECT_EQ(GetFocus(), Item(dialog, 1503));
  EXPECT_EQ(Checked(1502, 1507), std::vector<int>{1503});
  EnableWindow(Item(dialog, 1504), FALSE);
  // With no window given, the key goes to the focused control, here 1503. Since 1504 is disabled,
  // Down lands on 1505, and Up returns from there to 1503.
  platform::ui::PressKey(nullptr, VK_DOWN);
  EXPECT_EQ(Checked(1502, 1507), std::vector<int>{1505}) << "a disabled radio is skipped";
  platform::ui::PressKey(nullptr, VK_UP);
  EXPECT_EQ(Checked(1502, 1507), std::vector<int>{1503});
}

TEST_F(ButtonsTest, CheckRadioButtonAndTheTabOrder) {
  CheckRadioButton(dialog, 1502, 1507, 1505);
  EXPECT_EQ(Checked(1502, 1507), std::vector<int>{1505});
  SetFocus(Item(dialog, 1507));
  platform::ui::PressKey(nullptr, VK_TAB);
  EXPECT_EQ(GetFocus(), Item(dialog, 1508)) << "the next tab stop after the group's first radio";
  // The third argument holds Shift down, so Tab walks backwards.
  platform::ui::PressKey(nullptr, VK_TAB, true);
  EXPECT_EQ(GetFocus(), Item(dialog, 1507));
}

}  // namespace
}  // namespace uitest
