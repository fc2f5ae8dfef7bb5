// The spooler library in the system directory and the spooler's own context it switches to.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/kernel32.h"
#include "platform/printer_store.h"
#include "platform/spooler_context.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;

// Returns the directory as UTF-8, using the returned count as the length, so no terminator is
// needed.
std::string SystemDirectory() {
  WCHAR buffer[4096];
  UINT n = GetSystemDirectoryW(buffer, 4096);
  return platform::ToUtf8(std::u16string_view(buffer, n));
}

// Loads the spooler library for each test and looks up its two context functions. A failed load or
// lookup leaves null pointers rather than failing here, so a test must assert on them before
// calling. The module reference is held until destruction, because the function pointers are valid
// just while the library stays loaded.
class SpoolerLibrary : public ::testing::Test {
 protected:
  SpoolerLibrary() {
    std::u16string path =
        platform::ToUtf16(SystemDirectory() + "/" + platform::ToUtf8(SPOOLER_LIBRARY_FILE));
    module_ = LoadLibraryW(path.c_str());
    if (module_ != nullptr) {
      revert_ =
          reinterpret_cast<PFN_RevertToPrinterSelf>(GetProcAddress(module_, "RevertToPrinterSelf"));
      impersonate_ = reinterpret_cast<PFN_ImpersonatePrinterClient>(
          GetProcAddress(module_, "ImpersonatePrinterClient"));
    }
  }
  ~SpoolerLibrary() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  HMODULE module_ = nullptr;
  PFN_RevertToPrinterSelf revert_ = nullptr;
  PFN_ImpersonatePrinterClient impersonate_ = nullptr;
};

TEST_F(SpoolerLibrary, LivesInTheSystemDirectoryBesideThePlatformLibrary) {
  const std::string dir = SystemDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::path(dir).is_absolute());
  EXPECT_TRUE(fs::exists(dir + "/libqdplatform.so"));
  ASSERT_NE(module_, nullptr);
  EXPECT_NE(revert_, nullptr);
  EXPECT_NE(impersonate_, nullptr);
  WCHAR small[2];
  // Two units are too few, so the result is the needed size with the terminator.
  EXPECT_EQ(GetSystemDirectoryW(small, 2), dir.size() + 1);
}

TEST_F(SpoolerLibrary, TheSpoolersOwnContextLastsUntilItsTokenIsGivenBack) {
  ASSERT_NE(revert_, nullptr);
  ASSERT_FALSE(platform::InSpoolerContext());
  HANDLE outer = revert_();
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(platform::InSpoolerContext());
  // Entering again while already inside yields a second token, so the calls can nest.
  HANDLE inner = revert_();
  EXPECT_TRUE(impersonate_(inner));
  EXPECT_TRUE(platform::InSpoolerContext()) << "back to where the inner token was made";

  // Both start as true, so the expected false values must come from the other thread.
  bool otherThread = true;
  bool otherGivesBack = true;
  std::thread([&] {
    otherThread = platform::InSpoolerContext();
    otherGivesBack = impersonate_(outer);
  }).join();
  // The thread was joined at once, while this thread was still inside the context, so false cannot
  // mean that the context had already ended.
  EXPECT_FALSE(otherThread) << "the context is the thread's own";
  EXPECT_FALSE(otherGivesBack) << "another thread's token is refused";

  // The refused attempt by the other thread must not have used up the token: its owner can still
  // give it back.
  EXPECT_TRUE(impersonate_(outer));
  EXPECT_FALSE(platform::InSpoolerContext());
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(impersonate_(outer)) << "a token is given back once";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(impersonate_(nullptr));
}

TEST_F(SpoolerLibrary, APrinterOpenedWithoutRequestInTheSpoolersContextMayBeChanged) {
  ASSERT_NE(revert_, nullptr);
  qdtest::TempHome home;
  ASSERT_TRUE(
      platform::SavePrinter({"P", "QD5293", "/opt", "QD5293.epd", "a.so", "b.so"}, nullptr));
  std::u16string name = u"P";
  std::u16string value = u"Value";
  // One UTF-16 unit in little-endian bytes, the letter x.
  BYTE data[2] = {'x', 0};
  // Opens without requesting access, so the thread's context decides what the handle may do. A new
  // handle for each call keeps the access of an earlier one from deciding the result.
  auto setWithFreshHandle = [&] {
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
    DWORD result = SetPrinterDataW(printer, value.data(), REG_SZ, data, 2);
    ClosePrinter(printer);
    return result;
  };
  EXPECT_EQ(setWithFreshHandle(), ERROR_ACCESS_DENIED);
  HANDLE token = revert_();
  EXPECT_EQ(setWithFreshHandle(), ERROR_SUCCESS);
  EXPECT_TRUE(impersonate_(token));
  // Giving the token back withdraws the right again for handles opened from then on.
  EXPECT_EQ(setWithFreshHandle(), ERROR_ACCESS_DENIED);
  // The value stored by the middle call is still there after the refused one.
  EXPECT_EQ(platform::LoadPrinter("P")->data.count("Value"), 1u);
}

}  // namespace
