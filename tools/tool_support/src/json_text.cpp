#include "tool_support/json_text.h"

#include "platform/text.h"

namespace qd5293 {

std::string FieldText(const WCHAR* text, size_t units) {
  size_t n = 0;
  while (n < units && text[n] != 0) ++n;
  return platform::ToUtf8(std::u16string_view(text, n));
}

}  // namespace qd5293
