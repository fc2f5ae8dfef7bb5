/*
 * Turns EPD text into a model through a real file: the text is written to a temporary directory,
 * opened, parsed and closed, and the returned model outlives the file.
 */
#include "epd_test_support.h"

#include "files.h"
#include "platform/text.h"
#include "shared/driver_services.h"
#include "temp_home.h"

namespace qdtest {

EpdPtr ParseEpdText(const std::string& text, LONG flags) {
  TempDir dir;
  std::string path = dir.File("test.epd");
  WriteFileBytes(path, text);
  std::u16string wide = platform::ToUtf16(path);
  HANDLE file = OpenTextFile(wide.c_str());
  // A file that cannot be opened gives a null model, which the tests check with ASSERT_TRUE before
  // using it.
  if (file == nullptr) return nullptr;
  EpdPtr model(FillEpdInfo(file, flags));
  CloseTextFile(file);
  return model;
}

std::string Utf8(const WCHAR* text) { return platform::ToUtf8(text); }

int ListLength(const ListItem* head) {
  int n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

}  // namespace qdtest
