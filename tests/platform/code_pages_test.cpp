/*
 * Checks conversion between ANSI and wide text under the default code page, and under one read
 * from the home's platform.conf. The setting is shared by the process, so each test makes its own
 * TempHome first, and a changed file takes effect after ReloadHome.
 */
#include <gtest/gtest.h>

#include <string>

#include "files.h"
#include "platform/home.h"
#include "platform/kernel32.h"
#include "temp_home.h"

namespace {

TEST(CodePages, AnsiDefaultsTo1252AndConvertsBothWays) {
  qdtest::TempHome home;
  EXPECT_EQ(GetACP(), 1252u);
  const char text[] = "Caf\xE9 \x80";
  // Six characters and the terminator make 7. A null buffer of size 0 asks for the required
  // length.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 7) << "terminator counted";
  WCHAR wide[8] = {};
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 8), 7);
  EXPECT_EQ(wide[3], u'\u00E9');
  EXPECT_EQ(wide[5], u'\u20AC');
  EXPECT_EQ(wide[6], 0);
  char back[8] = {};
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 8, nullptr, nullptr), 7);
  EXPECT_STREQ(back, text);
}

TEST(CodePages, TooSmallBufferAndUnmappableCharacters) {
  qdtest::TempHome home;
  WCHAR wide[3];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", 4, wide, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  const WCHAR japanese[] = u"a\u65E5b";
  char out[8] = {};
  BOOL used = FALSE;
  ASSERT_EQ(WideCharToMultiByte(1252, 0, japanese, 3, out, 8, nullptr, &used), 3);
  EXPECT_TRUE(used);
  EXPECT_EQ(std::string(out, 3), "a?b");
}

TEST(CodePages, TheHomeConfiguresTheAnsiCodePage) {
  qdtest::TempHome home;
  qdtest::WriteFileBytes(home.path() + "/platform.conf", "# code page\ncodepage = 65001\n");
  platform::ReloadHome();
  EXPECT_EQ(GetACP(), 65001u);
  WCHAR wide[4] = {};
  // The two UTF-8 bytes form one character, and the terminator makes 2.
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xC3\xA9", -1, wide, 4), 2);
  EXPECT_EQ(wide[0], u'\u00E9');
}

}  // namespace
