// The duplex-memory warning: its check box switches the warning off in WIN.INI for every later
// sheet, OK without it keeps the warning, cancel changes nothing.
#include "sheets/duplex_warning.h"

#include "module/win_ini.h"
#include "small_dialogs_fixture.h"

namespace qdtest {
namespace {

using platform::ui::Click;

using DuplexWarning = DialogTest;

TEST_F(DuplexWarning, DoNotShowAgainSwitchesTheWarningOffForLaterSheets) {
  struct Case {
    const char* name;
    LONG permission;
    bool check;
    int button;
    INT_PTR result;
    LONG display;        // DuplexMemoryDisplay afterwards (it starts as 5)
    const char* winIni;  // [Duplex Memory] Display afterwards
  };
  const Case cases[] = {
      {"checked, OK", 1, true, IDOK, IDOK, 0, "Off"},
      {"unchecked, OK", 1, false, IDOK, IDOK, 1, "<absent>"},
      {"checked, cancel", 1, true, IDCANCEL, IDCANCEL, 5, "<absent>"},
      {"without permission", 0, false, IDOK, IDOK, 5, "<absent>"},
  };
  for (const Case& c : cases) {
    WriteWinIni("");
    ui_->Permission = c.permission;
    ui_->DuplexMemoryDisplay = 5;
    bool enabled = false;
    Pump({[&] {
            enabled = IsWindowEnabled(Control(9103));
            if (c.check) Click(Control(9103));
          },
          [&] { Click(Control(c.button)); }});
    EXPECT_EQ(ShowDuplexMemoryWarning(nullptr, ui_.ui.get()), c.result) << c.name;
    EXPECT_EQ(enabled, c.permission == 1) << c.name;
    EXPECT_EQ(ui_->DuplexMemoryDisplay, c.display) << c.name;
    EXPECT_EQ(WinIniValue("Duplex Memory", "Display"), c.winIni) << c.name;
    EXPECT_EQ(ReadDuplexMemoryDisplay(), std::string(c.winIni) == "Off" ? 0 : 1) << c.name;
  }
}

}  // namespace
}  // namespace qdtest
