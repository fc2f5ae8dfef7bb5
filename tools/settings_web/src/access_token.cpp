/*
 * Makes the run's random token and compares candidates with it. Generate turns 32 bytes of the
 * kernel's random source into 64 hex digits and touches the token only once all of them are there.
 * Matches compares through ConstantTimeEquals, whose time does not depend on where two texts of
 * equal length differ.
 */
#include "settings_web/access_token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace settings_web {

bool AccessToken::Generate(AccessToken* token, std::string* error) {
  uint8_t bytes[32];
  size_t filled = 0;
  // getrandom may give fewer bytes than asked for or be interrupted by a signal, so the loop goes
  // on from what is filled.
  while (filled < sizeof bytes) {
    const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = std::string("the random source cannot be read: ") + std::strerror(errno);
      return false;
    }
    filled += static_cast<size_t>(n);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * sizeof bytes);
  for (uint8_t b : bytes) {
    // High half first: 0xA7 becomes "a7".
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  token->text_ = std::move(text);
  return true;
}

bool AccessToken::Matches(std::string_view candidate) const {
  // Without the test for empty, a token that was not generated would match an empty candidate.
  return !text_.empty() && ConstantTimeEquals(text_, candidate);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  volatile uint8_t difference = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    difference = difference | static_cast<uint8_t>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace settings_web
