// The kernel-mode driver services: engine pool, mapped EPD text and modules beside the
// printer's data file.
#include <gtest/gtest.h>

#include <filesystem>

#include "epd_test_support.h"
#include "files.h"
#include "platform/diagnostics.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winddi.h"
#include "platform/winspool.h"
#include "shared/driver_services.h"
#include "temp_home.h"

namespace {

struct TestDevice {
  TestDevice() {
    // The EPD file and the module must be in place before the printer is saved and opened, since
    // the tests find both through the printer's driver directory. The member directories exist
    // before this body runs.
    qdtest::WriteFileBytes(driver.File("km.epd"),
                           qdtest::Crlf("Module:\nDeviceName Kernel\nEnd:\nLogical:\n"
                                        "List::PaperSize A4 9\nEnd:\n"));
    std::filesystem::copy_file(std::string(QD_TEST_MODULE_DIR) + "/testmodule_b.so",
                               driver.File("testmodule_b.so"));
    platform::SavePrinter({"KM", "QD5293", driver.path(), "km.epd", "", ""}, nullptr);
    std::u16string name = u"KM";
    OpenPrinterW(name.data(), &printer, nullptr);
    device = platform::CreateDevice(printer);
  }
  ~TestDevice() {
    // The device was made from the printer handle, so it is deleted first. The temporary
    // directories are removed only after this body.
    platform::DeleteDevice(device);
    ClosePrinter(printer);
  }
  qdtest::TempHome home;
  qdtest::TempDir driver;
  HANDLE printer = nullptr;
  HDEV device = nullptr;
};

TEST(KernelModeServices, GlobalMemoryComesFromTheEnginePool) {
  // Counts are compared with a starting value, so blocks that other code still holds do not
  // disturb the check.
  size_t live = platform::LivePoolBlocks();
  void* p = AllocateGlobalMemory(10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(platform::LivePoolBlocks(), live + 1);
  FreeGlobalMemory(p);
  EXPECT_EQ(platform::LivePoolBlocks(), live);
}

TEST(KernelModeServices, CreateEpdInfoReadsTheDevicesDataFile) {
  TestDevice t;
  ASSERT_NE(t.device, nullptr);
  // Taken after the device exists, so the final comparison covers only the model: DestroyEpdInfo
  // has to give back the lists too, not just the outer block.
  size_t live = platform::LivePoolBlocks();
  EpdInfo* m = CreateEpdInfo(t.device, u"Device", EPD_READ_ALL);
  ASSERT_NE(m, nullptr);
  // The name comes from the file's Module section, not from the u"Device" argument.
  EXPECT_EQ(qdtest::Utf8(m->DeviceName), "Kernel");
  EXPECT_EQ(qdtest::ListLength(m->PaperSizeList), 1);
  EXPECT_EQ(m->hPrinter, t.device);
  DestroyEpdInfo(m);
  EXPECT_EQ(platform::LivePoolBlocks(), live);
}

TEST(KernelModeServices, MissingDataFileGivesAModelWithNothingRead) {
  qdtest::TempHome home;
  platform::SavePrinter({"Gone", "QD5293", "/nonexistent", "x.epd", "", ""}, nullptr);
  HANDLE printer = nullptr;
  std::u16string name = u"Gone";
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  HDEV device = platform::CreateDevice(printer);
  EpdInfo* m = CreateEpdInfo(device, nullptr, EPD_READ_ALL);
  // An unreadable data file does not make the call fail. Callers get a model with an empty name
  // and null lists, which still has to be destroyed.
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->DeviceName[0], 0);
  EXPECT_EQ(m->PaperSizeList, nullptr);
  DestroyEpdInfo(m);
  platform::DeleteDevice(device);
  ClosePrinter(printer);
}

TEST(KernelModeServices, LoadTarvoModuleLoadsBesideTheDataFile) {
  TestDevice t;
  HANDLE slot = nullptr;
  EXPECT_TRUE(LoadTarvoModule(t.device, &slot, u"testmodule_b.so"));
  ASSERT_NE(slot, nullptr);
  auto id =
      reinterpret_cast<int (*)()>(EngFindImageProcAddress(slot, const_cast<LPSTR>("TestModuleId")));
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id(), 'b');
  EngUnloadImage(slot);
  EXPECT_FALSE(LoadTarvoModule(nullptr, &slot, u"testmodule_b.so")) << "no data file, no path";
}

}  // namespace
