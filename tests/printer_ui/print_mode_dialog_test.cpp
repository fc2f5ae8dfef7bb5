// The print-mode dialog: the resolution buttons, what monochrome printing adds, the
// duplex-memory warning for 600 dpi duplex, and the halftone adjustment of the system's
// halftone module.
#include <string>

#include "colour/print_mode_dialog.h"
#include "files.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "shared/job_settings.h"
#include "small_dialogs_fixture.h"

namespace qdtest {
namespace {

using platform::ui::Click;
using platform::ui::Describe;
using platform::ui::TopmostWindow;

using PrintModeDialog = DialogTest;

// The resolution buttons have consecutive ids, which the loop from k300 to k300Fine below relies
// on.
enum : int { k300 = 4002, k300Enhanced = 4003, k600 = 4004, k300Fine = 4005, kHalftone = 1524 };

// On success GetSystemDirectoryW returns the length without the terminating zero, which is just
// what the string constructor needs.
std::u16string SystemFile(const std::u16string& name) {
  WCHAR directory[1024];
  const UINT n = GetSystemDirectoryW(directory, 1024);
  return std::u16string(directory, n) + u"/" + name;
}

// A stored value without a button of its own, such as 7, is shown as 300 dpi enhanced and must
// still be 7 after OK. The dialog returns 1 for OK and 2 for Cancel.
TEST_F(PrintModeDialog, TheResolutionButtonsShowAndStoreTheResolution) {
  struct Case {
    SHORT stored;
    int shown;
    // Mode 5 is monochrome, the one mode tried here in which the fine button is enabled.
    BYTE mode = 5;
  };
  // Colour prints the fine screen -1 as 300 dpi enhanced and shows it so; OK after looking
  // keeps whatever was stored.
  for (const Case& c : {Case{-4, k600}, Case{-2, k300}, Case{-1, k300Fine}, Case{-3, k300Enhanced},
                        Case{7, k300Enhanced}, Case{-1, k300Enhanced, 2}, Case{-4, k600, 2}}) {
    for (int end : {IDCANCEL, IDOK}) {
      ui_->Resolution = c.stored;
      ui_->ColorMode = c.mode;
      int checked = 0;
      Pump({[&] {
        for (int id = k300; id <= k300Fine; ++id) {
          if (Describe(Control(id)).checked == 1) checked = id;
        }
        Click(Control(end));
      }});
      EXPECT_EQ(ShowPrintModeDialog(nullptr, ui_.ui.get()), end == IDOK ? 1 : 2);
      EXPECT_EQ(checked, c.shown) << c.stored << " in mode " << int(c.mode);
      EXPECT_EQ(ui_->Resolution, c.stored) << "looking stores nothing";
    }
  }
  // The last case above left mode 2, in which the fine button is disabled and could not store -1.
  ui_->ColorMode = 5;
  struct Store {
    int button;
    SHORT resolution;
  };
  for (const Store& s :
       {Store{k300, -2}, Store{k300Enhanced, -3}, Store{k600, -4}, Store{k300Fine, -1}}) {
    ui_->Resolution = -3;
    // With duplex on, the 600 dpi button could bring up the memory warning, and the second step's
    // OK would then go to the warning instead of the dialog.
    ui_->Duplex = 0;
    Pump({[&] { Click(Control(s.button)); }, [&] { Click(Control(IDOK)); }});
    EXPECT_EQ(ShowPrintModeDialog(nullptr, ui_.ui.get()), 1);
    EXPECT_EQ(ui_->Resolution, s.resolution) << s.button;
  }
}

TEST_F(PrintModeDialog, MonochromeOffersFineResolutionAndTheHalftoneAdjustment) {
  for (BYTE mode : {5, 2, 16, 0}) {
    ui_->ColorMode = mode;
    bool fine = false, halftone = false;
    Pump({[&] {
      fine = IsWindowEnabled(Control(k300Fine));
      halftone = IsWindowEnabled(Control(kHalftone));
      Click(Control(IDCANCEL));
    }});
    ShowPrintModeDialog(nullptr, ui_.ui.get());
    EXPECT_EQ(fine, mode == 5) << int(mode);
    EXPECT_EQ(halftone, mode == 5) << int(mode);
  }
  // Without permission nothing changes the settings, monochrome's own controls included.
  ui_->Permission = 0;
  // Mode 5 is tried as well because it normally enables the fine button and the halftone button;
  // the missing permission has to win over that.
  for (BYTE mode : {2, 5}) {
    ui_->ColorMode = mode;
    ui_->Resolution = -2;
    std::vector<bool> enabled;
    Pump({[&] {
      // The braces turn the enumerators into int, since a list that mixes them with the plain 4001
      // has no single element type to deduce.
      for (int id : {4001, int{k300}, int{k600}, int{k300Fine}, int{kHalftone}}) {
        enabled.push_back(IsWindowEnabled(Control(id)));
      }
      Click(Control(IDOK));
    }});
    EXPECT_EQ(ShowPrintModeDialog(nullptr, ui_.ui.get()), 1);
    EXPECT_EQ(enabled, std::vector<bool>(5, false)) << int(mode);
    EXPECT_EQ(ui_->Resolution, -2);
  }
}

// The warning needs duplex, the display setting and the 600 dpi button together; each of the other
// cases takes away just one of them.
TEST_F(PrintModeDialog, SixHundredDpiDuplexShowsTheMemoryWarningFirst) {
  struct Case {
    LONG duplex;
    LONG display;
    int button;
    bool warning;
  };
  for (const Case& c : {Case{1, 1, k600, true}, Case{0, 1, k600, false}, Case{1, 0, k600, false},
                        Case{1, 1, k300, false}}) {
    ui_->ColorMode = 2;
    ui_->Resolution = -3;
    ui_->Duplex = c.duplex;
    ui_->DuplexMemoryDisplay = c.display;
    int warning = 0;
    Pump({[&] { Click(Control(c.button)); },
          [&] {
            // Template 9100 is the warning and 4000 the print-mode dialog. Without a warning this
            // step finds 4000 and its OK already ends the dialog.
            warning = Describe(TopmostWindow()).templateId;
            Click(Control(IDOK));
          },
          [&] {
            // This is needed only after a warning, when the print-mode dialog is on top again and
            // still open.
            if (Describe(TopmostWindow()).templateId == 4000) Click(Control(IDOK));
          }});
    EXPECT_EQ(ShowPrintModeDialog(nullptr, ui_.ui.get()), 1);
    EXPECT_EQ(warning == 9100, c.warning) << c.duplex << c.display << c.button;
  }
}

// The halftone dialog opens on top of the print-mode dialog, and both are driven by the same list
// of steps. Its OK writes straight into DevHTInfo, so the changes stay although the print-mode
// dialog is cancelled at the end.
TEST_F(PrintModeDialog, TheHalftoneButtonEditsTheSettingsHalftoneDescription) {
  ui_->ColorMode = 5;
  ui_->Resolution = -3;
  ui_->DevHTInfo = DefDevHTInfo2;
  // This differs from the default, so reading "15000" later proves that the dialog shows the
  // settings and not the defaults.
  ui_->DevHTInfo.ColorInfo.RedGamma = 15000;
  platform::ui::WindowInfo dialog, description;
  std::vector<std::string> fields;
  Pump({[&] { Click(Control(kHalftone)); },
        [&] {
          dialog = Describe(TopmostWindow());
          description = Describe(Control(108));
          for (const auto& item : Describe(Control(102)).items) fields.push_back(item.text);
          platform::ui::SelectItem(Control(102), 2);  // the white point's x
        },
        [&] {
          // The new value is typed without pressing OK; choosing another field afterwards must not
          // lose it.
          platform::ui::ClearText(Control(104));
          platform::ui::TypeText(Control(104), u"3500");
          platform::ui::SelectItem(Control(102), 5);  // red gamma
        },
        [&] {
          EXPECT_EQ(Describe(Control(104)).text, "15000");
          platform::ui::ClearText(Control(104));
          platform::ui::TypeText(Control(104), u"99999");  // beyond the range: held to it
          Click(Control(IDOK));
        },
        [&] { Click(Control(IDCANCEL)); }});
  EXPECT_EQ(ShowPrintModeDialog(nullptr, ui_.ui.get()), 2);
  EXPECT_EQ(dialog.text, "RB3817 Test");
  EXPECT_EQ(description.text, "600 x 600 dpi, monochrome device");
  // This stops the test before fields[2] could be read from a list that is too short.
  ASSERT_GE(fields.size(), 6u);
  EXPECT_EQ(fields[2], "White x") << "monochrome: no primaries or dyes";
  EXPECT_EQ(ui_->DevHTInfo.ColorInfo.AlignmentWhite.x, 3500);
  EXPECT_EQ(ui_->DevHTInfo.ColorInfo.RedGamma, 65000);
  EXPECT_EQ(ui_->DevHTInfo.ColorInfo.Red.x, DefDevHTInfo2.ColorInfo.Red.x);
}

// The same resolution can mean different densities: -3 is 600 dpi in mode 5 but 300 dpi in modes 2
// and 16 alike would be wrong to assume, as only mode 2 is tried with it. Flag 1 marks a colour
// device and is absent in mode 5.
TEST_F(PrintModeDialog, TheHalftoneDialogIsGivenThePrintModesDeviceAndTheDefaults) {
  struct Case {
    BYTE mode;
    SHORT resolution;
    DWORD flags;
    DWORD dpi;
  };
  for (const Case& c :
       {Case{5, -3, 0, 600}, Case{5, -4, 0, 600}, Case{5, -2, 0, 300}, Case{5, -1, 0, 300},
        Case{2, -4, 1, 600}, Case{2, -3, 1, 300}, Case{16, -2, 1, 300}}) {
    ui_->ColorMode = c.mode;
    ui_->Resolution = c.resolution;
    DEVHTINFO defaults = DefDevHTInfo2;
    const DEVHTADJDATA data = HalftoneAdjustmentOf(ui_.ui.get(), &defaults);
    EXPECT_EQ(data.DeviceFlags, c.flags) << int(c.mode) << " " << c.resolution;
    EXPECT_EQ(data.DeviceXDPI, c.dpi) << int(c.mode) << " " << c.resolution;
    EXPECT_EQ(data.DeviceYDPI, c.dpi);
    // The result holds pointers and no copies, so both the defaults and the settings must outlive
    // it.
    EXPECT_EQ(data.pDefHTInfo, &defaults);
    EXPECT_EQ(data.pAdjHTInfo, &ui_->DevHTInfo) << "the user's changes land in the settings";
  }
}

TEST(HalftoneModule, AMissingModuleOrEntryOffersNoAdjustment) {
  // The module starts as a made-up handle, so finding null after the failed load proves that the
  // call cleared it.
  HtuiEntries entries{reinterpret_cast<HMODULE>(1), nullptr, nullptr};
  EXPECT_FALSE(LoadHTUIEntries(SystemFile(u"no-such-module.so").c_str(), &entries));
  EXPECT_EQ(entries.module, nullptr);
  EXPECT_FALSE(LoadHTUIEntries(SystemFile(u"spoolss.so").c_str(), &entries))
      << "a module without the two entries";
  EXPECT_EQ(entries.module, nullptr);
  ASSERT_TRUE(GetHTUIAddress(&entries));
  EXPECT_NE(entries.ColorAdjustment, nullptr);
  EXPECT_NE(entries.DeviceColorAdjustment, nullptr);
  FreeHTUIAddress(&entries);
  EXPECT_EQ(entries.module, nullptr);
}

class HalftoneDialogs : public ::testing::Test {
 protected:
  // An ASSERT cannot be used in a constructor because it returns from the function, hence the
  // EXPECT.
  HalftoneDialogs() { EXPECT_TRUE(GetHTUIAddress(&htui_)); }
  ~HalftoneDialogs() override {
    // The pump holds a pointer to this fixture and has to be removed before the fixture is gone.
    platform::ui::SetPump(nullptr);
    FreeHTUIAddress(&htui_);
  }
  void Pump(std::vector<std::function<void()>> actions) {
    actions_ = std::move(actions);
    next_ = 0;
    platform::ui::SetPump([this] {
      if (next_ >= actions_.size()) return false;
      // The index moves on before the action runs, so an action that makes the pump run again gets
      // the next step and not itself once more.
      actions_[next_++]();
      return true;
    });
  }
  static HWND Control(int id) { return platform::ui::FindControl(TopmostWindow(), id); }
  // The size has to be filled in, as the module refuses a record with a wrong one. A gamma of
  // 10000 stands for 1.0, and the remaining fields are zero.
  static COLORADJUSTMENT Standard() {
    COLORADJUSTMENT a{};
    a.caSize = sizeof a;
    a.caRedGamma = a.caGreenGamma = a.caBlueGamma = 10000;
    a.caReferenceWhite = 10000;
    return a;
  }
  HtuiEntries htui_{};
  std::vector<std::function<void()>> actions_;
  size_t next_ = 0;
};

// The call returns 1 when the record was changed by OK, 0 when it was left alone and -1 when the
// arguments are refused. The fifth argument limits the list to the monochrome fields, and the last
// one permits editing.
TEST_F(HalftoneDialogs, ThePictureAdjustmentEditsItsRecordOnOkOnly) {
  COLORADJUSTMENT a = Standard();
  a.caContrast = 40;
  std::vector<std::string> fields;
  std::u16string title = u"Sample";
  Pump({[&] {
          for (const auto& item : Describe(Control(102)).items) fields.push_back(item.text);
          platform::ui::SelectItem(Control(102), 7);  // contrast
        },
        [&] {
          EXPECT_EQ(Describe(Control(104)).text, "40");
          platform::ui::Scroll(Control(105), SB_LINEUP);
        },
        [&] {
          EXPECT_EQ(Describe(Control(104)).text, "41");
          platform::ui::SelectItem(Control(102), 8);  // brightness
        },
        [&] {
          platform::ui::ClearText(Control(104));
          platform::ui::TypeText(Control(104), u"-250");
          Click(Control(IDOK));
        }});
  EXPECT_EQ(htui_.ColorAdjustment(title.data(), nullptr, nullptr, &a, TRUE, TRUE), 1);
  EXPECT_EQ(fields.size(), 9u) << "monochrome: no colourfulness or tint";
  EXPECT_EQ(a.caContrast, 41);
  // The typed -250 is held to the lower end of the range.
  EXPECT_EQ(a.caBrightness, -100);

  COLORADJUSTMENT b = Standard();
  b.caContrast = 12;
  // Control 107 puts the defaults into the dialog only; the record keeps its 12 until OK.
  Pump({[&] { Click(Control(107)); }, [&] { Click(Control(IDCANCEL)); }});
  EXPECT_EQ(htui_.ColorAdjustment(title.data(), nullptr, nullptr, &b, FALSE, TRUE), 0);
  EXPECT_EQ(b.caContrast, 12) << "cancelled";

  Pump({[&] { Click(Control(107)); }, [&] { Click(Control(IDOK)); }});
  EXPECT_EQ(htui_.ColorAdjustment(title.data(), nullptr, nullptr, &b, FALSE, TRUE), 1);
  EXPECT_EQ(b.caContrast, 0) << "the defaults";

  bool editable = true;
  // The run before left 0 here, which could not be told from a reset.
  b.caContrast = 12;
  Pump({[&] {
    editable = IsWindowEnabled(Control(104));
    Click(Control(IDOK));
  }});
  // Without permission even OK returns 0.
  EXPECT_EQ(htui_.ColorAdjustment(title.data(), nullptr, nullptr, &b, FALSE, FALSE), 0);
  EXPECT_FALSE(editable);
  EXPECT_EQ(b.caContrast, 12) << "shown only";

  COLORADJUSTMENT wrong = Standard();
  // The real structure takes 24 bytes, so 20 is refused.
  wrong.caSize = 20;
  EXPECT_EQ(htui_.ColorAdjustment(title.data(), nullptr, nullptr, &wrong, FALSE, TRUE), -1);
  EXPECT_EQ(htui_.DeviceColorAdjustment(title.data(), nullptr), -1);
}

}  // namespace
}  // namespace qdtest
