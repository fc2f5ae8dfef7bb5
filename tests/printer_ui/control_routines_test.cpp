// The control routines every page uses: the text checks of the key filters, and the control
// helpers on a dialog of the resource module.
#include "sheets/control_routines.h"

#include <gtest/gtest.h>

#include "files.h"
#include "platform/commctrl.h"
#include "platform/kernel32.h"
#include "platform/ui_host.h"
#include "printer_ui_fixture.h"

namespace qdtest {
namespace {

// Tests the helpers that the pages share, in two groups. The text routines are pure functions run
// over tables of cases, where a length of -1 means the whole string. The control helpers act on
// real dialogs created from the resource module by the DialogControls fixture; these are modeless,
// so a test calls a helper and reads the control's state back at once, without a modal loop.
TEST(ControlRoutines, ConfirmWideStringChecksEachCharacterAgainstTheAllowedOnes) {
  struct Case {
    const char16_t* text;
    const char16_t* allowed;
    int textLength, allowedCount;
    BOOL result;
  };
  // The explicit lengths narrow what is looked at: "12a" passes with length 2 because the letter
  // is never reached, and "9" fails with 9 allowed characters because they end at 8. An empty text
  // passes even when nothing is allowed.
  for (const Case& c :
       {Case{u"123", u"0123456789", -1, -1, 1}, Case{u"12a", u"0123456789", -1, -1, 0},
        Case{u"12a", u"0123456789", 2, -1, 1}, Case{u"9", u"0123456789", -1, 9, 0},
        Case{u"", u"", -1, -1, 1}, Case{u"x", u"", -1, -1, 0}}) {
    EXPECT_EQ(ConfirmWideString(c.text, c.allowed, c.textLength, c.allowedCount), c.result)
        << std::u16string(c.text).size() << " " << c.textLength << " " << c.allowedCount;
  }
}

TEST(ControlRoutines, InsertWideStringReplacesTheSelectionWhenItFits) {
  struct Case {
    const char16_t* text;
    int start, end;
    const char16_t* insert;
    int insertLength;
    size_t units;
    BOOL result;
    const char16_t* out;
  };
  // The text from start up to but not including end is replaced: "abcd" with 1 and 3 keeps "a" and
  // "d" round "XY". The size counts the terminator, so 4 + 2 + 1 fits in 7 units while 4 + 3 + 1
  // does not. A start after the end, or an end beyond the text, is refused.
  const Case cases[] = {
      {u"abcd", 1, 3, u"XY", -1, 16, 1, u"aXYd"},  {u"abcd", 4, 4, u"ef", -1, 16, 1, u"abcdef"},
      {u"abcd", 0, 4, u"", -1, 16, 1, u""},        {u"abcd", 2, 2, u"XYZ", 1, 16, 1, u"abXcd"},
      {u"abcd", 2, 2, u"XY", -1, 7, 1, u"abXYcd"},  // exactly fits with its terminator
      {u"abcd", 2, 2, u"XYZ", -1, 7, 0, u""},      {u"abcd", 3, 2, u"X", -1, 16, 0, u""},
      {u"abcd", 2, 5, u"X", -1, 16, 0, u""},
  };
  for (const Case& c : cases) {
    // Left uninitialised on purpose of the check below: a refused insertion has to leave an empty,
    // terminated string here, not just return 0.
    WCHAR out[16];
    EXPECT_EQ(InsertWideString(out, c.units, c.text, c.start, c.end, c.insert, c.insertLength),
              c.result)
        << c.start << "-" << c.end;
    EXPECT_EQ(std::u16string(out), c.out) << c.start << "-" << c.end;
  }
}

class DialogControls : public ::testing::Test {
 protected:
  DialogControls() {
    std::u16string path = Wide(DriverDirectory() + "/RB3817rc.so");
    resources_ = LoadLibraryW(path.c_str());
  }
  // The windows go first, while the module they were created from is still loaded.
  ~DialogControls() override {
    for (HWND w : platform::ui::TopLevelWindows()) DestroyWindow(w);
    FreeLibrary(resources_);
  }
  // The dialog procedure returns FALSE for each message, which leaves the handling to the dialog
  // defaults, so what the tests see is the work of the helpers.
  HWND Open(WORD templateId) {
    return CreateDialogParamW(
        resources_, MAKEINTRESOURCEW(templateId), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  }
  HMODULE resources_ = nullptr;
};

TEST_F(DialogControls, CheckAndRadioButtons) {
  HWND dialog = Open(4000);  // the print-mode dialog: radio buttons 4002..4005
  ASSERT_NE(dialog, nullptr);
  CheckRadioButton(dialog, 4002, 4005, 4005);
  // With no button of the range checked the answer is 4005, one past the last one asked about, so
  // a caller has to compare against the range and not against zero.
  EXPECT_EQ(GetCheckRadioButtonID(dialog, 4002, 4004), 4005) << "none of 4002..4004 is checked";
  CheckRadioButton(dialog, 4002, 4005, 4003);
  EXPECT_EQ(GetCheckRadioButtonID(dialog, 4002, 4004), 4003);
  // Only 1 reads back as checked; 2 ends up as 0 and not as a third state.
  for (LONG value : {0, 1, 2}) {
    SetCheckButton(dialog, 4002, value);
    EXPECT_EQ(GetCheckButton(dialog, 4002), value == 1 ? 1 : 0) << value;
  }
  // Both ends of the range are included: 4003 is disabled and 4004 is not.
  DisableControl(dialog, 4001, 4003);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 4002)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 4003)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 4004)));
}

TEST_F(DialogControls, ComboBoxesFromTheDescriptionsLists) {
  TestPrinter printer;
  EpdPtr model = printer.Model();
  HWND dialog = Open(2500);
  ASSERT_NE(dialog, nullptr);
  // The last argument is the data of the item to select, not its index: 3 is the data of the item
  // at index 2. GetComboBoxItem likewise returns data.
  InsertComboBox(dialog, 2507, model->PrintSourceList, 3);
  auto info = platform::ui::Describe(GetDlgItem(dialog, 2507));
  ASSERT_EQ(info.items.size(), 4u);
  EXPECT_EQ(info.items[0].text, "Auto Select");
  EXPECT_EQ(info.items[2].data, 3u);
  EXPECT_EQ(GetComboBoxItem(dialog, 2507), 3);
  InsertComboBox(dialog, 2507, model->PrintSourceList, 99);
  EXPECT_EQ(platform::ui::Describe(GetDlgItem(dialog, 2507)).items.size(), 4u)
      << "refilled, not added";
  EXPECT_EQ(GetComboBoxItem(dialog, 2507), 7) << "no match selects the first item";
  // Clears the selection, the one case here in which there is no item data to return.
  SendDlgItemMessageW(dialog, 2507, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(GetComboBoxItem(dialog, 2507), CB_ERR);
}

TEST_F(DialogControls, RangesOfTrackbarsUpDownsAndScrollBars) {
  HWND stamp = Open(2000);
  ASSERT_NE(stamp, nullptr);
  SetSlider(stamp, 2022, 0, 72, 7);
  auto slider = platform::ui::Describe(GetDlgItem(stamp, 2022));
  EXPECT_EQ(slider.minimum, 0);
  EXPECT_EQ(slider.maximum, 72);
  EXPECT_EQ(slider.position, 7);
  // -5 lies below the minimum of 6 and still appears in the buddy field, so the starting value is
  // written as given, not clamped.
  SetSpinCtrl(stamp, 2014, 2013, 6, 72, -5);
  auto spin = platform::ui::Describe(GetDlgItem(stamp, 2014));
  EXPECT_EQ(spin.buddy, GetDlgItem(stamp, 2013));
  EXPECT_EQ(spin.minimum, 6);
  EXPECT_EQ(spin.maximum, 72);
  EXPECT_EQ(platform::ui::Describe(GetDlgItem(stamp, 2013)).text, "-5") << "written signed";

  HWND colour = Open(5000);
  ASSERT_NE(colour, nullptr);
  SetScroll(colour, 5008, -10, 10, 4);
  auto bar = platform::ui::Describe(GetDlgItem(colour, 5008));
  EXPECT_EQ(bar.kind, "scrollbar");
  EXPECT_EQ(bar.minimum, -10);
  EXPECT_EQ(bar.maximum, 10);
  EXPECT_EQ(bar.position, 4);

  // The counter is compared without running a message loop in between, so a repaint that was
  // merely queued would not be counted.
  const int paints = platform::ui::Describe(GetDlgItem(stamp, 2023)).paints;
  InvalidateButton(stamp, 2023);
  EXPECT_EQ(platform::ui::Describe(GetDlgItem(stamp, 2023)).paints, paints + 1) << "drawn at once";
}

}  // namespace
}  // namespace qdtest
