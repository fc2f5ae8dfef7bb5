// A UiInfo on a printer in a temporary home with the resource module loaded, and the user's
// actions for the modal dialogs it opens, for the dialogs that are shown outside a sheet.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui_host.h"
#include "printer_ui_fixture.h"

namespace qdtest {

class DialogTest : public ::testing::Test {
 protected:
  using Actions = std::vector<std::function<void()>>;
  DialogTest();
  ~DialogTest() override;
  // Installs the actions as the pump of the next modal loop.
  void Pump(Actions actions);
  static HWND Control(int id) {
    return platform::ui::FindControl(platform::ui::TopmostWindow(), id);
  }

  TestPrinter printer_;
  UiInfoOf ui_{printer_};

 private:
  Actions actions_;
  size_t next_ = 0;
};

}  // namespace qdtest
