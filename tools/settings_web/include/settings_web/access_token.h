// The secret of one run of the settings server: 32 bytes from the kernel's random source,
// written as 64 lowercase hex digits. Every request must carry it; a request is compared
// with it in constant time, so the time an answer takes tells nothing about the secret.
#pragma once

#include <string>
#include <string_view>

namespace settings_web {

class AccessToken {
 public:
  // A fresh token; false with a message when the random source cannot be read.
  static bool Generate(AccessToken* token, std::string* error);
  // A token of known text (tests).
  explicit AccessToken(std::string text) : text_(std::move(text)) {}
  AccessToken() = default;

  const std::string& text() const { return text_; }
  bool Matches(std::string_view candidate) const;

 private:
  std::string text_;
};

// Equal in length and content; the time taken depends on the lengths only.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace settings_web
