// The two text fields go out in the system's ANSI code page, cut to their width at whole
// characters.
#include <gtest/gtest.h>

#include "command_module_support.h"
#include "files.h"
#include "platform/home.h"
#include "temp_home.h"

namespace {

using qdtest::Esc;

class TextFields : public ::testing::Test {
 protected:
  void UseCodePage(const char* codePage) {
    qdtest::WriteFileBytes(home.path() + "/platform.conf",
                           std::string("codepage=") + codePage + "\n");
    platform::ReloadHome();
  }
  // The "\eQ" and "\eR" commands for the two messages.
  std::pair<std::string, std::string> Fields(const std::u16string& change,
                                             const std::u16string& user) {
    DriverDevmode s = qdtest::BaseSettings();
    s.dmPrivate.PaperChange = 1;
    s.dmPrivate.UserInfomation = 1;
    std::copy_n(change.begin(), std::min<size_t>(change.size(), 5), s.dmPrivate.PaperChangeMessage);
    std::copy_n(user.begin(), std::min<size_t>(user.size(), 17), s.dmPrivate.UserInfomationMessage);
    PaperInfo paper = qdtest::BasePaper();
    std::string doc = qdtest::Commands(
        [&](BYTE* buffer, DWORD* length) { return cm.StartDoc(&s, &paper, buffer, 0, length); });
    auto commands = qdtest::SplitStartCommands(doc, false, true);
    return {commands[6].second, commands[7].second};
  }
  qdtest::TempHome home;
  qdtest::LoadedCommandModule cm;
};

TEST_F(TextFields, ConvertToWindows1252) {
  UseCodePage("1252");
  auto [change, user] = Fields(u"Zo\u00eb", u"M\u00fcller \u20ac5");
  EXPECT_EQ(change, Esc("~Q1,Zo\xeb ,"));
  EXPECT_EQ(user, Esc("~R1,M\xfcller \x80"
                      "5       ,"));
}

TEST_F(TextFields, CharacterWithoutAnAnsiFormBecomesAQuestionMark) {
  UseCodePage("1252");
  auto [change, user] = Fields(u"a\u4e00b", u"\U0001F600x");
  EXPECT_EQ(change, Esc("~Q1,a?b ,"));
  EXPECT_EQ(user, Esc("~R1,?x              ,")) << "a surrogate pair is one character";
}

TEST_F(TextFields, DoubleByteCharactersAreNeverCutInHalf) {
  UseCodePage("932");
  // Three characters of two bytes each: only two fit the four positions.
  auto [change, user] =
      Fields(u"\u65e5\u672c\u8a9e", u"a\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e\u65e5\u672c");
  EXPECT_EQ(change, Esc("~Q1,\x93\xfa\x96{,"));
  // 'a' and seven double-byte characters make 15 bytes; the eighth does not fit.
  EXPECT_EQ(user, Esc("~R1,a\x93\xfa\x96{\x8c\xea\x93\xfa\x96{\x8c\xea\x93\xfa ,"));
}

TEST_F(TextFields, ControlCharactersAreSentAsBlanks) {
  UseCodePage("1252");
  auto [change, user] = Fields(
      u"A\x1b"
      u"B\r",
      u"\x1b"
      u"E001\x0c");
  EXPECT_EQ(change, Esc("~Q1,A B ,"));
  EXPECT_EQ(user, Esc("~R1, E001           ,"));
}

}  // namespace
