// The run's token and the checks every request must pass before anything is served.
#include <gtest/gtest.h>

#include <set>

#include "settings_web/access_token.h"
#include "settings_web/request_check.h"

namespace settings_web {
namespace {

// Checks how a token is made and compared, and which verdict a request's facts earn. No socket is
// opened: a request is reduced to its host, its origin and its token, and CheckRequest names one
// Refusal or None. The last test gives CheckRequest a token of known text, so its rows depend on
// the comparison that the second test pins down.
TEST(AccessToken, IsFreshHexOfThirtyTwoRandomBytes) {
  std::set<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    AccessToken token;
    std::string error;
    ASSERT_TRUE(AccessToken::Generate(&token, &error)) << error;
    // Each byte becomes two hex digits, so 32 bytes give 64 characters.
    ASSERT_EQ(token.text().size(), 64u);
    EXPECT_EQ(token.text().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(token.Matches(token.text()));
    seen.insert(token.text());
  }
  // The set drops duplicates, so eight entries mean that no two of the tokens were alike.
  EXPECT_EQ(seen.size(), 8u);
}

TEST(AccessToken, MatchesOnlyTheWholeTextExactly) {
  const AccessToken token("00ff" + std::string(60, 'a'));
  const std::string good = token.text();
  // Each wrong candidate breaks one thing: the length, the letter case or a single digit. The last
  // one has the full 64 characters with a NUL as its fifth, which a comparison that stops at a NUL
  // would take for a mere "00ff".
  struct Case {
    std::string candidate;
    bool matches;
  } cases[] = {
      {good, true},
      {"", false},
      {good.substr(0, 63), false},
      {good + "a", false},
      {"00FF" + std::string(60, 'a'), false},
      {"00fe" + std::string(60, 'a'), false},
      {std::string(good.data(), 63) + "b", false},
      {std::string("00ff\0", 5) + std::string(59, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(token.Matches(c.candidate), c.matches) << c.candidate;
  EXPECT_FALSE(AccessToken().Matches("")) << "a token never made matches nothing";
}

TEST(RequestCheck, AnswersOnlyTheLoopbackHostItsOwnOriginAndTheToken) {
  const AccessToken token(std::string(64, 'c'));
  const std::string right = token.text();
  const int port = 40123;
  // The two flags tell a missing value from an empty one: no token gives NoToken, an empty token
  // gives WrongToken. Each refused row breaks a single rule, so the table does not fix the order
  // in which the rules are tested.
  struct Case {
    const char* what;
    std::string host;
    bool hasOrigin;
    std::string origin;
    bool hasToken;
    std::string token;
    Refusal refusal;
  } cases[] = {
      {"the page itself", "127.0.0.1:40123", false, "", true, right, Refusal::None},
      {"a request of the page", "127.0.0.1:40123", true, "http://127.0.0.1:40123", true, right,
       Refusal::None},
      {"no token", "127.0.0.1:40123", false, "", false, "", Refusal::NoToken},
      {"an empty token", "127.0.0.1:40123", false, "", true, "", Refusal::WrongToken},
      {"a wrong token", "127.0.0.1:40123", false, "", true, std::string(64, 'd'),
       Refusal::WrongToken},
      {"a rebound name", "attacker.example:40123", false, "", true, right, Refusal::WrongHost},
      {"another port", "127.0.0.1:40124", false, "", true, right, Refusal::WrongHost},
      {"no port", "127.0.0.1", false, "", true, right, Refusal::WrongHost},
      {"no Host header", "", false, "", true, right, Refusal::WrongHost},
      {"another site's page", "127.0.0.1:40123", true, "http://attacker.example", true, right,
       Refusal::ForeignOrigin},
      {"an opaque origin", "127.0.0.1:40123", true, "null", true, right, Refusal::ForeignOrigin},
      {"the same host over https", "127.0.0.1:40123", true, "https://127.0.0.1:40123", true, right,
       Refusal::ForeignOrigin},
  };
  for (const Case& c : cases) {
    RequestFacts facts{c.host, c.hasOrigin, c.origin, c.hasToken, c.token};
    EXPECT_EQ(CheckRequest(facts, token, port), c.refusal) << c.what;
  }
}

}  // namespace
}  // namespace settings_web
