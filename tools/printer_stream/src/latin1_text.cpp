/*
 * Converts Latin-1 bytes to UTF-8, the encoding that JSON text needs.
 */
#include "printer_stream/latin1_text.h"

namespace printer_stream {

std::string Latin1ToUtf8(const uint8_t* bytes, size_t count) {
  std::string text;
  text.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    uint8_t b = bytes[i];
    if (b < 0x80) {
      text.push_back(static_cast<char>(b));
    } else {
      // Two bytes carry the value: 0xE9 becomes 0xC3 0xA9.
      text.push_back(static_cast<char>(0xC0 | (b >> 6)));
      text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return text;
}

}  // namespace printer_stream
