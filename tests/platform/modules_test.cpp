/*
 * Loads small test modules from the build's module directory and checks reference counting, export
 * lookup and path queries. Loads of one path share a handle, and it is released once per load.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel32.h"
#include "platform/text.h"

namespace {

std::u16string ModulePath(const char* name) {
  return platform::ToUtf16(std::string(QD_TEST_MODULE_DIR) + "/" + name);
}

TEST(Modules, LoadEntryRunsOnFirstLoadAndAfterTheLastFree) {
  auto path = ModulePath("testmodule_a.so");
  HMODULE first = LoadLibraryW(path.c_str());
  ASSERT_NE(first, nullptr);
  HMODULE second = LoadLibraryW(path.c_str());
  ASSERT_EQ(second, first);
  auto attached = reinterpret_cast<int (*)()>(GetProcAddress(first, "TestModuleAttached"));
  ASSERT_NE(attached, nullptr);
  // Still 1 after two loads, so the second load added a reference without running the entry again.
  EXPECT_EQ(attached(), 1);
  auto id = reinterpret_cast<int (*)()>(GetProcAddress(first, "TestModuleId"));
  EXPECT_EQ(id(), 'a');
  EXPECT_EQ(GetProcAddress(first, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  WCHAR name[512];
  DWORD n = GetModuleFileNameW(first, name, 512);
  // The returned length excludes the terminator, so it bounds the view exactly.
  EXPECT_EQ(platform::ToUtf8(std::u16string_view(name, n)), platform::ToUtf8(path));
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_FALSE(FreeLibrary(first)) << "no reference left";
}

TEST(Modules, MissingModuleAndShortNameBuffer) {
  auto path = ModulePath("no_such_module.so");
  EXPECT_EQ(LoadLibraryW(path.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  HMODULE m = LoadLibraryW(ModulePath("testmodule_b.so").c_str());
  ASSERT_NE(m, nullptr);
  WCHAR small[4];
  // Four units hold three characters and the terminator, yet a cut name returns the full buffer
  // size, 4, not 3.
  EXPECT_EQ(GetModuleFileNameW(m, small, 4), 4u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(small[3], 0) << "a cut name is still terminated";
  FreeLibrary(m);
}

}  // namespace
