// Profile strings in initialisation files, and the Windows directory that holds WIN.INI.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh home with its own WIN.INI. Write and Text touch the file directly by
// full path, while Get and Set go through the profile calls by bare name, so the tests also check
// that a bare name resolves to the Windows directory.
class ProfileStrings : public ::testing::Test {
 protected:
  std::string WindowsDirectory() {
    WCHAR buffer[1024];
    UINT n = GetWindowsDirectoryW(buffer, 1024);
    return platform::ToUtf8(std::u16string_view(buffer, n));
  }
  std::string WinIni() { return WindowsDirectory() + "/WIN.INI"; }
  void Write(const std::string& text) { qdtest::WriteFileBytes(WinIni(), text); }
  std::string Text() { return qdtest::ReadFileBytes(WinIni()); }

  // The value of section/key in WIN.INI (by its bare name), or the default.
  std::string Get(const char16_t* section, const char16_t* key,
                  const char16_t* fallback = u"<none>", DWORD size = 256,
                  DWORD* returned = nullptr) {
    std::vector<WCHAR> buffer(size + 1, u'#');
    DWORD n = GetPrivateProfileStringW(section, key, fallback, buffer.data(), size, u"WIN.INI");
    if (returned != nullptr) *returned = n;
    // The text is cut at the returned count, not at a terminator, so a wrong count shows up as a
    // wrong value.
    return platform::ToUtf8(std::u16string_view(buffer.data(), n));
  }
  bool Set(const char16_t* section, const char16_t* key, const char16_t* value) {
    // A null value removes the key, and a null key removes the whole section.
    return WritePrivateProfileStringW(section, key, value, u"WIN.INI");
  }

  qdtest::TempHome home_;
};

TEST_F(ProfileStrings, TheWindowsDirectoryIsBelowThePlatformHome) {
  EXPECT_EQ(WindowsDirectory(), home_.path() + "/windows");
  EXPECT_TRUE(fs::is_directory(WindowsDirectory()));
  const UINT length = static_cast<UINT>(WindowsDirectory().size());
  WCHAR small[4] = {u'x', u'x', u'x', u'x'};
  // A buffer that is too small gets the length plus one for the terminator, whereas a successful
  // call returns the length without it.
  EXPECT_EQ(GetWindowsDirectoryW(small, 4), length + 1) << "the size needed";
  EXPECT_EQ(small[0], u'x') << "nothing written";
  EXPECT_EQ(GetWindowsDirectoryW(nullptr, 0), length + 1);
}

TEST_F(ProfileStrings, ValuesAreFoundBySectionAndKeyWithoutRegardToCase) {
  // The text covers the parsing rules: blanks around the key and value are dropped, one pair of
  // quotes is removed but the blanks inside stay, the first equals sign splits the line, and a
  // line without one defines no key.
  Write(
      "; settings\r\n[Windows]\r\nDevice = QD5293 \r\n\r\n[Duplex Memory]\r\n"
      "Display=Off\r\nQuoted=\" two words \"\r\nEquals=a=b\r\nNoValue\r\n[Empty]\r\n");
  struct Case {
    const char16_t* section;
    const char16_t* key;
    std::string value;
  } cases[] = {
      {u"Duplex Memory", u"Display", "Off"}, {u"duplex MEMORY", u"display", "Off"},
      {u"Windows", u"Device", "QD5293"},     {u"Duplex Memory", u"Quoted", " two words "},
      {u"Duplex Memory", u"Equals", "a=b"},  {u"Duplex Memory", u"NoValue", "<none>"},
      {u"Windows", u"Display", "<none>"},    {u"Missing", u"Display", "<none>"},
      {u"Empty", u"Display", "<none>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Get(c.section, c.key), c.value) << platform::ToUtf8(c.key);
  }
  // A null default acts as an empty string.
  EXPECT_EQ(Get(u"Missing", u"Display", nullptr), "");
}

TEST_F(ProfileStrings, AMissingFileGivesTheDefault) {
  // Cleared first so that an error left by an earlier call cannot satisfy the check.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(Get(u"Duplex Memory", u"Display", u"On"), "On");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(fs::exists(WinIni())) << "reading creates nothing";
}

TEST_F(ProfileStrings, ValuesAndListsAreCutToTheBuffer) {
  Write("[A]\nkey=abcdefgh\nsecond=2\n[B]\n");
  DWORD n = 0;
  SetLastError(ERROR_SUCCESS);
  // Five units hold four characters and the terminator, so the value is cut to "abcd" and the
  // count is 4.
  EXPECT_EQ(Get(u"A", u"key", u"", 5, &n), "abcd");
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
  // The exact fit: eight characters and the terminator need nine units.
  EXPECT_EQ(Get(u"A", u"key", u"", 9, &n), "abcdefgh");
  // The default is cut by the same rule as a stored value.
  EXPECT_EQ(Get(u"A", u"missing", u"long default", 5, &n), "long");

  WCHAR list[32];
  // A null key lists the section's keys, each ended by a null, with one more null closing the
  // list. The count covers the first kind but not the closing one: 4 + 7 = 11.
  n = GetPrivateProfileStringW(u"A", nullptr, u"", list, 32, u"WIN.INI");
  EXPECT_EQ(std::u16string(list, n), std::u16string(u"key\0second\0", 11));
  EXPECT_EQ(list[n], 0);
  n = GetPrivateProfileStringW(nullptr, nullptr, u"", list, 32, u"WIN.INI");
  EXPECT_EQ(std::u16string(list, n), std::u16string(u"A\0B\0", 4));
  EXPECT_EQ(list[n], 0);
  // A cut list must still end in two nulls, so six units leave four for text, which is just "key"
  // and its null. The count is the size minus two, unlike the minus one of a single value.
  n = GetPrivateProfileStringW(u"A", nullptr, u"", list, 6, u"WIN.INI");
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::u16string(list, 6), std::u16string(u"key\0\0\0", 6));
  n = GetPrivateProfileStringW(u"B", nullptr, u"", list, 32, u"WIN.INI");
  EXPECT_EQ(n, 0u);
  // An empty list is two nulls as well, so a caller walking the list stops at once.
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ(list[1], 0);

  EXPECT_EQ(GetPrivateProfileStringW(u"A", u"key", u"", nullptr, 0, u"WIN.INI"), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(ProfileStrings, WritingChangesOnlyItsOwnLines) {
  EXPECT_TRUE(Set(u"Duplex Memory", u"Display", u"On"));
  EXPECT_EQ(Text(), "[Duplex Memory]\nDisplay=On\n") << "a new file";
  Write("; keep me\r\n[Duplex Memory]\r\nDISPLAY = Off\r\n\r\n[Other]\r\nx=1\r\n");
  // The section and key match despite their case. The line is rewritten with the key spelled as in
  // the file and without the blanks around the equals sign.
  EXPECT_TRUE(Set(u"duplex memory", u"Display", u"On"));
  // A new key goes after the section's last entry and before the blank line, so the gap between
  // sections is kept.
  EXPECT_TRUE(Set(u"Duplex Memory", u"Extra", u"yes"));
  // A new section is appended after a separating blank line, using the CRLF endings the file
  // already has.
  EXPECT_TRUE(Set(u"Select Paper", u"Paper Type", u"13"));
  EXPECT_EQ(Text(),
            "; keep me\r\n[Duplex Memory]\r\nDISPLAY=On\r\nExtra=yes\r\n\r\n[Other]\r\nx=1\r\n"
            "\r\n[Select Paper]\r\nPaper Type=13\r\n");
  EXPECT_EQ(Get(u"Select Paper", u"Paper Type"), "13");

  EXPECT_TRUE(Set(u"Duplex Memory", u"Extra", nullptr));
  // Removing the section takes its trailing blank line too, so one blank line, not two, remains
  // before the next section.
  EXPECT_TRUE(Set(u"Other", nullptr, nullptr));
  EXPECT_TRUE(Set(u"Nowhere", u"Extra", nullptr)) << "removing what is not there";
  EXPECT_EQ(Text(),
            "; keep me\r\n[Duplex Memory]\r\nDISPLAY=On\r\n\r\n[Select Paper]\r\n"
            "Paper Type=13\r\n");
  EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, u"WIN.INI"));
}

TEST_F(ProfileStrings, TextsThatWouldBreakTheFileAreRefused) {
  Write("[A]\nk=v\n");
  // Accepting these would change how the file reads back: a line break in the value starts a new
  // section, an equals sign moves the split, a bracket ends the section name early, and a leading
  // semicolon makes a comment. Empty names and a null section with a key are refused too.
  struct Case {
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
  } cases[] = {{u"A", u"k", u"v\n[Injected]\nx=1"},
               {u"A", u"k=x", u"v"},
               {u"A]x", u"k", u"v"},
               {u"A\r", u"k", u"v"},
               {u"", u"k", u"v"},
               {u"A", u"", u"v"},
               {u"A", u"[B]", u"v"},
               {u"A", u";k", u"v"},
               {nullptr, u"k", u"v"}};
  for (const Case& c : cases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(Set(c.section, c.key, c.value));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(Text(), "[A]\nk=v\n");
}

TEST_F(ProfileStrings, AReadOnlyFileIsNotChangedAndNoWriteLeavesAFileBeside) {
  Write("[A]\nk=v\n");
  // The directory stays writable, so replacing the file by a rename would still succeed; the
  // refusal must come from the file's own permission.
  ASSERT_EQ(::chmod(WinIni().c_str(), 0444), 0);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(Set(u"A", u"k", u"w"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Text(), "[A]\nk=v\n");
  ASSERT_EQ(::chmod(WinIni().c_str(), 0644), 0);
  EXPECT_TRUE(Set(u"A", u"k", u"w"));
  std::set<std::string> files;
  // Lists the whole directory, since a leftover temporary or lock file could have any name.
  for (const auto& e : fs::directory_iterator(WindowsDirectory())) {
    files.insert(e.path().filename().string());
  }
  EXPECT_EQ(files, std::set<std::string>{"WIN.INI"});
}

TEST_F(ProfileStrings, AnAbsolutePathNamesItsOwnFile) {
  qdtest::TempDir dir;
  std::u16string path = platform::ToUtf16(dir.File("printer.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"K", u"V", path.c_str()));
  WCHAR value[8];
  EXPECT_EQ(GetPrivateProfileStringW(u"S", u"K", u"", value, 8, path.c_str()), 1u);
  EXPECT_EQ(value[0], u'V');
  // The absolute path bypasses the Windows directory, so WIN.INI must not appear as a side effect.
  EXPECT_FALSE(fs::exists(WinIni()));
  std::u16string nowhere = platform::ToUtf16(dir.File("no/such/dir.ini"));
  EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"K", u"V", nowhere.c_str()));
}

// Writers of different keys do not lose each other's changes.
TEST_F(ProfileStrings, ConcurrentWritersKeepEveryKey) {
  constexpr int kThreads = 4;
  constexpr int kKeys = 10;
  std::vector<std::thread> threads;
  // Four threads write ten distinct keys each into one section. Every write changes the shared
  // file, so without exclusion a writer could save a text that lacks another's key.
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int k = 0; k < kKeys; ++k) {
        std::u16string key = platform::ToUtf16("t" + std::to_string(t) + "k" + std::to_string(k));
        EXPECT_TRUE(Set(u"Many", key.c_str(), u"1"));
      }
    });
  }
  // All writers must finish before the keys are read back, or a missing key could just be a late
  // one.
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) {
      std::u16string key = platform::ToUtf16("t" + std::to_string(t) + "k" + std::to_string(k));
      EXPECT_EQ(Get(u"Many", key.c_str()), "1") << platform::ToUtf8(key);
    }
  }
}

}  // namespace
