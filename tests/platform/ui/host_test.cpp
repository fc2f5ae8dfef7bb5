// The host interface: describing controls, painting owner-drawn controls into pixels when
// they are invalidated, PNG pictures, and driving a modal dialog from another thread.
#include <thread>

#include "ui_test_support.h"

namespace uitest {
namespace {

using platform::ui::Describe;

// State is set through ordinary window messages and read back through Describe, so the test ties
// the host's view to what the program itself did.
TEST_F(UiTest, DescribeShowsTheStateOfEachKindOfControl) {
  Recorder recorder;
  HWND dialog = OpenDialog(2000, &recorder);
  HWND combo = Item(dialog, 2016);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Black"));
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Red"));
  // The data belongs to index 1, the item selected next, so the description must report the text
  // "Red" and the data 2 for the same entry.
  SendMessageW(combo, CB_SETITEMDATA, 1, 2);
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  CheckDlgButton(dialog, 2002, BST_CHECKED);
  EnableWindow(Item(dialog, 2005), FALSE);
  SendMessageW(Item(dialog, 2022), TBM_SETRANGE, TRUE, MAKELPARAM(0, 72));
  SendMessageW(Item(dialog, 2022), TBM_SETPOS, TRUE, 7);
  SetWindowTextW(Item(dialog, 2013), u"48");
  SendMessageW(Item(dialog, 2013), EM_LIMITTEXT, 2, 0);
  platform::ui::Focus(Item(dialog, 2013));

  auto info = Describe(dialog);
  EXPECT_EQ(info.kind, "dialog");
  EXPECT_EQ(info.templateId, 2000);
  EXPECT_EQ(info.text, "Stamp");
  auto colour = Describe(combo);
  EXPECT_EQ(colour.selected, 1);
  ASSERT_EQ(colour.items.size(), 2u);
  EXPECT_EQ(colour.items[1].text, "Red");
  EXPECT_EQ(colour.items[1].data, 2u);
  EXPECT_EQ(colour.text, "Red");
  EXPECT_EQ(Describe(Item(dialog, 2002)).checked, 1);
  EXPECT_FALSE(Describe(Item(dialog, 2005)).enabled);
  auto angle = Describe(Item(dialog, 2022));
  EXPECT_EQ(angle.position, 7);
  EXPECT_EQ(angle.maximum, 72);
  auto size = Describe(Item(dialog, 2013));
  EXPECT_TRUE(size.focused);
  EXPECT_EQ(size.textLimit, 2);
  EXPECT_EQ(size.text, "48");
  // The spin control names its edit field as buddy, which lets a host connect the two.
  auto spin = Describe(Item(dialog, 2014));
  EXPECT_EQ(spin.buddy, Item(dialog, 2013));
  EXPECT_GT(Describe(Item(dialog, 2013)).rect.right, Describe(Item(dialog, 2013)).rect.left);
}

TEST_F(UiTest, OwnerDrawnButtonsArePaintedWhenInvalidated) {
  Recorder recorder;
  // The owner paints green or grey depending on ODS_DISABLED, so the pixel read at the end shows
  // which state was passed to it.
  recorder.handler = [](HWND, UINT message, WPARAM, LPARAM lParam, bool* handled) -> INT_PTR {
    if (message != WM_DRAWITEM) return FALSE;
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    EXPECT_EQ(draw->CtlType, ODT_BUTTON);
    EXPECT_EQ(draw->itemAction, ODA_DRAWENTIRE);
    HBRUSH brush =
        CreateSolidBrush((draw->itemState & ODS_DISABLED) ? RGB(128, 128, 128) : RGB(0, 128, 0));
    FillRect(draw->hDC, &draw->rcItem, brush);
    DeleteObject(brush);
    *handled = true;
    return TRUE;
  };
  HWND dialog = OpenDialog(3000, &recorder);
  HWND logo = Item(dialog, 3002);
  // Idle carries out pending painting. The second call must leave the count at 1, since nothing
  // was invalidated in between.
  platform::ui::Idle();
  EXPECT_EQ(Describe(logo).paints, 1) << "shown once";
  platform::ui::Idle();
  EXPECT_EQ(Describe(logo).paints, 1) << "nothing changed";
  InvalidateRect(logo, nullptr, FALSE);
  // UpdateWindow paints the invalid area without waiting for Idle.
  UpdateWindow(logo);
  EXPECT_EQ(Describe(logo).paints, 2) << "updated at once";
  // No InvalidateRect here: the change of the enabled state must itself cause the third paint.
  EnableWindow(logo, FALSE);
  platform::ui::Idle();
  EXPECT_EQ(Describe(logo).paints, 3);
  // Image pixels carry alpha in the top byte, so the opaque grey RGB(128, 128, 128) reads
  // 0xFF808080.
  platform::ui::Image image = platform::ui::RenderControl(logo);
  ASSERT_GT(image.width, 0);
  EXPECT_EQ(image.At(image.width / 2, image.height / 2), 0xFF808080u) << "drawn disabled";
  auto png = platform::ui::EncodePng(image);
  ASSERT_GT(png.size(), 8u);
  // These eight bytes are the fixed signature at the start of a PNG file.
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  auto whole = platform::ui::RenderWindow(dialog);
  RECT r{};
  // A client rectangle starts at 0, 0, so right and bottom are its width and height.
  GetClientRect(dialog, &r);
  EXPECT_EQ(whole.width, r.right);
  EXPECT_EQ(whole.height, r.bottom);
}

TEST_F(UiTest, AHostQueueDrivesTheModalDialogFromAnotherThread) {
  platform::ui::HostQueue queue;
  // The pump holds the queue by reference, so the queue has to outlive the modal loop that calls
  // it.
  platform::ui::SetPump([&queue] { return queue.Pump(); });
  std::thread front([&queue] {
    // The window is looked up inside the posted function, not while posting, because this thread
    // may run before the dialog exists. Control 9103 comes first so that it is already checked
    // when IDOK is handled.
    queue.Post([] {
      platform::ui::Click(platform::ui::FindControl(platform::ui::TopmostWindow(), 9103));
    });
    queue.Post([] {
      platform::ui::Click(platform::ui::FindControl(platform::ui::TopmostWindow(), IDOK));
    });
    queue.Close();
  });
  Recorder recorder;
  recorder.handler = [](HWND dialog, UINT message, WPARAM wParam, LPARAM,
                        bool* handled) -> INT_PTR {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
      // A result of 100 needs both clicks in order; IDOK alone would end the dialog with 1.
      EndDialog(dialog, IsDlgButtonChecked(dialog, 9103) ? 100 : 1);
      *handled = true;
      return TRUE;
    }
    return FALSE;
  };
  // Blocks until EndDialog, so the clicks can arrive solely through the pump.
  INT_PTR result = DialogBoxParamW(Resources(), MAKEINTRESOURCEW(9100), nullptr,
                                   Recorder::Procedure, reinterpret_cast<LPARAM>(&recorder));
  // The thread uses the local queue by reference and must finish before the queue is destroyed.
  front.join();
  EXPECT_EQ(result, 100);
}

}  // namespace
}  // namespace uitest
