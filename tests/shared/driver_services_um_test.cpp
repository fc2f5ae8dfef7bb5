// The user-mode driver services: global heap, printer-relative files and module loading.
#include <gtest/gtest.h>

#include <filesystem>

#include "epd_test_support.h"
#include "files.h"
#include "platform/diagnostics.h"
#include "platform/kernel32.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "shared/driver_services.h"
#include "temp_home.h"

namespace {
namespace driver_services_um_test {

std::u16string W(const std::string& s) { return platform::ToUtf16(s); }

// A printer whose driver directory is a temporary directory holding a small EPD file.
struct TestPrinter {
  // A constructor cannot use ASSERT, so a failed open just leaves the handle null, and a test that
  // depends on it checks that itself. The file is written before the printer that refers to it is
  // saved.
  TestPrinter() {
    qdtest::WriteFileBytes(driver.File("test.epd"),
                           qdtest::Crlf("Module:\nDeviceName \"From File\"\nEnd:\n"));
    platform::SavePrinter({"Test Printer", "QD5293", driver.path(), "test.epd", "", ""}, nullptr);
    std::u16string name = u"Test Printer";
    OpenPrinterW(name.data(), &handle, nullptr);
  }
  ~TestPrinter() { ClosePrinter(handle); }
  qdtest::TempHome home;
  qdtest::TempDir driver;
  HANDLE handle = nullptr;
};

TEST(UserModeServices, GlobalMemoryIsZeroedAndReturned) {
  size_t live = platform::LiveGlobalBlocks();
  auto* p = static_cast<unsigned char*>(AllocateGlobalMemory(32));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(p[i], 0);
  FreeGlobalMemory(p);
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
}

TEST(UserModeServices, CreateEpdInfoReadsThePrintersDataFile) {
  TestPrinter printer;
  ASSERT_NE(printer.handle, nullptr);
  // The name given by the caller is cut to 31 characters, which leaves room for the terminator.
  // The device name is independent of it and comes from the EPD file.
  std::u16string longName(40, u'x');
  EpdInfo* m = CreateEpdInfo(printer.handle, longName.c_str(), EPD_READ_ALL);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(qdtest::Utf8(m->DeviceName), "From File");
  EXPECT_EQ(m->hPrinter, printer.handle);
  EXPECT_EQ(qdtest::Utf8(m->PrinterName), std::string(31, 'x'));
  DestroyEpdInfo(m);
}

TEST(UserModeServices, CreateFileNamePutsTheNameBesideTheDataFile) {
  TestPrinter printer;
  WCHAR path[FILE_NAME_UNITS];
  path[5] = u'!';
  ASSERT_TRUE(CreateFileName(printer.handle, path, u"QD5293lut.dat"));
  EXPECT_EQ(platform::ToUtf8(path), printer.driver.File("QD5293lut.dat"));
  // With 300 characters the joined path no longer fits. The buffer still holds the path from the
  // call above, so the emptied first unit shows that a failure clears it and leaves no stale or
  // shortened path.
  std::u16string tooLong(300, u'n');
  EXPECT_FALSE(CreateFileName(printer.handle, path, tooLong.c_str()));
  EXPECT_EQ(path[0], 0) << "no cut path is offered";
}

TEST(UserModeServices, CreateFileNameFailsWithoutADirectory) {
  qdtest::TempHome home;
  platform::SavePrinter({"Bare", "QD5293", "", "test.epd", "", ""}, nullptr);
  HANDLE h = nullptr;
  std::u16string name = u"Bare";
  ASSERT_TRUE(OpenPrinterW(name.data(), &h, nullptr));
  WCHAR path[FILE_NAME_UNITS];
  EXPECT_FALSE(CreateFileName(h, path, u"x.dat"));
  ClosePrinter(h);
}

TEST(UserModeServices, LoadTarvoModuleLoadsBesideTheCallingModule) {
  std::string dir = std::string(QD_TEST_MODULE_DIR);
  // In user mode the first argument is a loaded module, and the new one is looked for in that
  // module's directory. The kernel-mode version takes a device instead.
  HMODULE self = LoadLibraryW(W(dir + "/testmodule_a.so").c_str());
  ASSERT_NE(self, nullptr);
  HANDLE slot = nullptr;
  EXPECT_TRUE(LoadTarvoModule(self, &slot, u"testmodule_b.so"));
  ASSERT_NE(slot, nullptr);
  // Both test modules export this function under the same name, so its result tells them apart.
  auto id = reinterpret_cast<int (*)()>(GetProcAddress(static_cast<HMODULE>(slot), "TestModuleId"));
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id(), 'b');
  HANDLE kept = slot;
  // The slot must be null for anything to be loaded. A filled one gives TRUE without a second
  // load, so a single FreeLibrary for it is enough at the end.
  EXPECT_TRUE(LoadTarvoModule(self, &slot, u"testmodule_a.so"));
  EXPECT_EQ(slot, kept) << "a filled slot is left alone";
  HANDLE missing = nullptr;
  // TRUE does not mean that the module was loaded. Callers have to look at the slot, which stays
  // null when the file is missing.
  EXPECT_TRUE(LoadTarvoModule(self, &missing, u"no_such.so")) << "the path was formed";
  EXPECT_EQ(missing, nullptr);
  FreeLibrary(static_cast<HMODULE>(slot));
  FreeLibrary(self);
}

TEST(UserModeServices, AsciiToUnicodeCutsToItsCapacity) {
  qdtest::TempHome home;
  // Starting from nonzero units shows that the terminator is really written. The capacity of 4
  // includes it, so three characters of "abcdef" remain.
  WCHAR out[4] = {1, 1, 1, 1};
  AsciiToUnicode(out, "abcdef", 4);
  EXPECT_EQ(platform::ToUtf8(out), "abc");
  AsciiToUnicode(out, "", 4);
  EXPECT_EQ(out[0], 0);
}

}  // namespace driver_services_um_test
}  // namespace
