#include "module/word_host.h"

#include <iterator>

namespace {

constexpr WCHAR kWordTitle[] = u"Microsoft Word";
constexpr int kTitleUnits = 64;

bool StartsWithWordTitle(LPCWSTR title) {
  for (size_t i = 0; i + 1 < std::size(kWordTitle); ++i) {
    if (title[i] != kWordTitle[i]) return false;
  }
  return true;
}

}  // namespace

LONG IsMicrosoftWord(HWND window) {
  for (HWND w = window; w != nullptr; w = GetParent(w)) {
    WCHAR title[kTitleUnits] = {};
    GetWindowTextW(w, title, kTitleUnits);
    if (StartsWithWordTitle(title)) return 1;
  }
  return 0;
}
