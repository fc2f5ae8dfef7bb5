#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/kernel32.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winddi.h"
#include "platform/winspool.h"
#include "temp_home.h"

namespace {

platform::PrinterRecord Sample(const std::string& name) {
  return {name, "QD5293", "/opt/driver", "QD5293.epd", "QD5293km.so", "RB3817ui.so"};
}

TEST(PrinterStore, SaveLoadListDelete) {
  qdtest::TempHome home;
  std::string error;
  ASSERT_TRUE(platform::SavePrinter(Sample("Office"), &error)) << error;
  ASSERT_TRUE(platform::SavePrinter(Sample("../escape/me"), &error)) << error;
  auto loaded = platform::LoadPrinter("Office");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->driverDirectory, "/opt/driver");
  EXPECT_EQ(platform::ListPrinters(), (std::vector<std::string>{"../escape/me", "Office"}));
  for (const auto& e : std::filesystem::recursive_directory_iterator(home.path())) {
    EXPECT_EQ(e.path().string().rfind(home.path() + "/printers", 0), 0u) << e.path();
    EXPECT_EQ(e.path().string().find(".tmp."), std::string::npos) << "no temporary left";
  }
  EXPECT_TRUE(platform::DeletePrinter("Office"));
  EXPECT_FALSE(platform::LoadPrinter("Office"));
  EXPECT_FALSE(platform::DeletePrinter("Office"));
}

TEST(PrinterStore, DriverInformationIsAskedForItsSizeThenFilled) {
  qdtest::TempHome home;
  ASSERT_TRUE(platform::SavePrinter(Sample("P"), nullptr));
  HANDLE printer = nullptr;
  std::u16string name = u"P";
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_GT(needed, sizeof(DRIVER_INFO_2W));
  std::vector<BYTE> small(needed - 1);
  EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 2, small.data(), needed - 1, &needed));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed));
  auto* info = reinterpret_cast<DRIVER_INFO_2W*>(buffer.data());
  EXPECT_EQ(platform::ToUtf8(info->pDataFile), "/opt/driver/QD5293.epd");
  EXPECT_EQ(platform::ToUtf8(info->pDriverPath), "/opt/driver/QD5293km.so");
  EXPECT_EQ(GetPrinterDriverW(printer, nullptr, 3, buffer.data(), needed, &needed), FALSE);
  HDEV device = platform::CreateDevice(printer);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(platform::ToUtf8(EngGetPrinterDataFileName(device)), "/opt/driver/QD5293.epd");
  EXPECT_EQ(platform::PrinterOfDevice(device), printer);
  platform::DeleteDevice(device);
  EXPECT_EQ(EngGetPrinterDataFileName(device), nullptr);
  EXPECT_TRUE(ClosePrinter(printer));
  EXPECT_FALSE(ClosePrinter(printer));
}

TEST(PrinterStore, UnknownPrinterIsRefused) {
  qdtest::TempHome home;
  HANDLE printer = reinterpret_cast<HANDLE>(1);
  std::u16string name = u"Nobody";
  EXPECT_FALSE(OpenPrinterW(name.data(), &printer, nullptr));
  EXPECT_EQ(printer, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

}  // namespace
