/*
 * Converts between UTF-8 and UTF-16, with helpers for zero-terminated wide strings. Input that
 * can't be decoded becomes U+FFFD and raises no error, so a caller that must keep the exact units
 * has to convert back and compare.
 */
#include "platform/text.h"

namespace platform {

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // A high and a low surrogate make one character: D83D DE00 gives 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string ToUtf8(const WCHAR* text) {
  if (text == nullptr) return {};
  return ToUtf8(std::u16string_view(text, WideLength(text)));
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    uint32_t c = 0xFFFD;
    size_t extra = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    }
    bool valid = b < 0x80 || extra > 0;
    // A sequence cut off by the end of the text is ruled out here, before the loop reads text[i +
    // k].
    if (i + extra >= text.size() && extra > 0) valid = false;
    for (size_t k = 1; valid && k <= extra; ++k) {
      auto n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) {
        valid = false;
      } else {
        c = (c << 6) | (n & 0x3F);
      }
    }
    if (!valid) {
      out += u'\xFFFD';
      // Moves on by one byte, not by the length the first byte promised, so a good character right
      // after a broken start is still read.
      ++i;
      continue;
    }
    i += extra + 1;
    if (c >= 0x10000) {
      // The reverse of the sum in ToUtf8: 0x1F600 leaves 0xF600, whose upper bits give D83D and
      // whose lower ten give DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

size_t WideLength(const WCHAR* text) {
  size_t n = 0;
  if (text != nullptr) {
    while (text[n] != 0) ++n;
  }
  return n;
}

void CopyWide(WCHAR* destination, size_t capacity, std::u16string_view text) {
  if (capacity == 0) return;
  // One place is kept for the zero: a capacity of 4 takes pap from paper.
  size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  for (size_t i = 0; i < n; ++i) destination[i] = text[i];
  destination[n] = 0;
}

}  // namespace platform
