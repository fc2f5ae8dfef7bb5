// The option page's stamp button: the stamp dialog chosen on it reaches the job settings on
// OK, and leaves them as they were when it is cancelled.
#include "sheet_fixture.h"
#include "state/resource_ids.h"

namespace qdtest {
namespace {

using platform::ui::Click;

// Searches the topmost window at the time of the call, so it must run inside an action while the
// wanted dialog is open. Returns -1 if no item has that value.
int IndexOfData(int id, uint64_t data) {
  const auto items =
      platform::ui::Describe(platform::ui::FindControl(platform::ui::TopmostWindow(), id)).items;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].data == data) return static_cast<int>(i);
  }
  return -1;
}

using StampButton = SheetTest;

TEST_F(StampButton, TheStampChosenInTheDialogIsTheJobsOnOk) {
  struct Case {
    int dialogButton;
    LONG stamp;
    BYTE number;
  };
  // Both rounds do the same things in the dialog and differ only in the button that closes it. The
  // sheet itself is closed with OK each time, so a cancelled stamp is not hidden by a cancelled
  // sheet.
  for (const Case& c : {Case{IDOK, 1, 3}, Case{IDCANCEL, 0, 0}}) {
    std::string dialogTitle;
    RunDocumentSheet(DM_COPY,
                     {
                         [] { ShowPage(OPTION_PAGE_TEMPLATE); },
                         [] { Click(Control(2524)); },
                         [&] {
                           // The click of the previous action opened the dialog, so Top() and
                           // Control() now mean the dialog. Once its closing button is pressed,
                           // they mean the sheet again.
                           dialogTitle = platform::ui::Describe(Top()).text;
                           Click(Control(2002));
                         },
                         [] { platform::ui::SelectItem(Control(2004), IndexOfData(2004, 3)); },
                         [] { platform::ui::Scroll(Control(2022), 4, 7); },
                         [&] { Click(Control(c.dialogButton)); },
                         [] { Click(Control(IDOK)); },
                     });
    EXPECT_EQ(dialogTitle, "Stamp");
    const PrivateDevmode& p = Output().dmPrivate;
    EXPECT_EQ(p.Stamp, c.stamp) << c.dialogButton;
    if (c.dialogButton == IDOK) {
      EXPECT_EQ(p.StampText, 255) << "entry 3 turned by the angle trackbar is an edited stamp";
      EXPECT_EQ(p.StampBaseNumber, 3);
      // Thumb position 7 at five degrees a step gives 35. The number 255 marks the edited stamp,
      // while the base number still tells that it came from entry 3.
      EXPECT_EQ(p.StampData.Angle, 35);
      EXPECT_EQ(p.StampData.Number, 255);
      EXPECT_EQ(std::u16string(p.StampData.Text), u"URGENT");
    } else {
      EXPECT_EQ(p.StampText, 0) << "cancelling puts the stamp back";
      EXPECT_EQ(p.StampBaseNumber, 0);
      // 45 degrees and this text belong to entry 0, the stamp the job had before the dialog was
      // opened.
      EXPECT_EQ(p.StampData.Angle, 45);
      EXPECT_EQ(std::u16string(p.StampData.Text), u"CONFIDENTIAL");
    }
  }
}

}  // namespace
}  // namespace qdtest
