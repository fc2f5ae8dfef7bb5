/*
 * Drives the Win32-style file calls against real files in a temporary directory: a write, seek and
 * read round trip, the last-error codes of refused opens, and the read-only attribute mapped onto
 * permission bits. Paths are built as narrow strings and pass through W to become the UTF-16 that
 * the wide calls take. Each test makes its own directory, so none depends on files left by
 * another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "temp_home.h"

namespace {

std::u16string W(const std::string& s) { return platform::ToUtf16(s); }

TEST(Files, WriteSeekAndReadBack) {
  qdtest::TempDir dir;
  auto path = W(dir.File("f.bin"));
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(f, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(SetFilePointer(f, 0, nullptr, FILE_END), 11u);
  EXPECT_EQ(SetFilePointer(f, 6, nullptr, FILE_BEGIN), 6u);
  // Zeroed and larger than the five bytes left after offset 6, so the short read leaves a
  // terminated string for the comparison.
  char buffer[16] = {};
  ASSERT_TRUE(ReadFile(f, buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(n, 5u) << "a short read reports what it read";
  EXPECT_STREQ(buffer, "world");
  EXPECT_TRUE(CloseHandle(f));
  EXPECT_FALSE(CloseHandle(f)) << "a closed handle is refused";
}

TEST(Files, OpenFailuresSetTheLastError) {
  qdtest::TempDir dir;
  auto missing = W(dir.File("missing"));
  EXPECT_EQ(CreateFileW(missing.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  auto directory = W(dir.path());
  // The path exists here, so the refusal has to be told apart from a missing file.
  EXPECT_EQ(CreateFileW(directory.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  auto existing = W(dir.File("e"));
  // CREATE_NEW is refused for an existing name, so the file must be on disk before the open.
  qdtest::WriteFileBytes(dir.File("e"), "x");
  EXPECT_EQ(CreateFileW(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}

TEST(Files, ReadOnlyAttributeIsTheWritePermission) {
  qdtest::TempDir dir;
  qdtest::WriteFileBytes(dir.File("r"), "x");
  auto path = W(dir.File("r"));
  EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
  struct stat st {};
  ASSERT_EQ(stat(dir.File("r").c_str(), &st), 0);
  // Looks past the attribute calls at the file itself: no write bit may remain for owner, group or
  // others.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesW(W(dir.path()).c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(W(dir.File("none")).c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
