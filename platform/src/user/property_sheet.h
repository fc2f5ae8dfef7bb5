// Property sheet state, for the host's view of a sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "window.h"

struct PropertySheetPage {
  PROPSHEETPAGEW page;
};

namespace platform::user {

struct PropertySheetState {
  struct Entry {
    HPROPSHEETPAGE handle = nullptr;
    PROPSHEETPAGEW page{};  // the copy whose address the page's WM_INITDIALOG gets
    std::u16string title;
    HWND dialog = nullptr;
    bool changed = false;
  };
  std::vector<std::unique_ptr<Entry>> pages;
  int current = -1;
  bool noApply = false;
};

}  // namespace platform::user
