// The kernel-mode flavour of the job settings: no registration files, and the stored record
// through the engine's printer query.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/printer_store.h"
#include "platform/winddi.h"
#include "printer_fixture.h"
#include "shared/job_settings.h"
#include "shared/registration_files.h"

namespace {

using qdtest::TestPrinter;

// The model as the graphics driver builds it: from the engine's device of the printer, with
// hPrinter then set to the printer handle.
qdtest::EpdPtr KernelModel(const TestPrinter& printer) {
  // The engine's device is needed only while the EPD file is located and read, and it is deleted
  // before the model is returned. The printer handle set afterwards is what later calls work with,
  // so the printer must stay open as long as the model is used.
  HDEV device = platform::CreateDevice(printer.handle());
  qdtest::EpdPtr model(CreateEpdInfo(device, u"Kernel", EPD_READ_ALL));
  platform::DeleteDevice(device);
  if (model) model->hPrinter = printer.handle();
  return model;
}

TEST(KernelModeJobSettings, RegistrationFilesAreNotRead) {
  TestPrinter printer;
  auto model = KernelModel(printer);
  ASSERT_TRUE(model);
  DriverDevmode r;
  // The record starts as garbage, so the zero parts checked below must have been cleared by the
  // call and not merely left untouched.
  std::memset(&r, 0xAB, sizeof r);
  ASSERT_EQ(SetDefaultDEVMODE(&r, model.get(), 1), 1);
  StampInfo noStamp{};
  CustomColorData onlyNumber{};
  // The color number 3 comes from the device description, so it is present even though the
  // registration entry it refers to is not loaded.
  onlyNumber.Number = 3;
  CustomColorData none{};
  EXPECT_EQ(std::memcmp(&r.dmPrivate.StampData, &noStamp, sizeof noStamp), 0);
  EXPECT_EQ(std::memcmp(&r.dmPrivate.CustomColor1, &onlyNumber, sizeof onlyNumber), 0);
  EXPECT_EQ(std::memcmp(&r.dmPrivate.CustomColor2, &none, sizeof none), 0);
  EXPECT_EQ(std::memcmp(&r.dmPrivate.CustomColor3, &none, sizeof none), 0);
  EXPECT_EQ(r.dmPublic.dmFields, 0x1B0Fu);
  EXPECT_EQ(r.dmPublic.dmPaperSize, 9) << "the EPD file was read";
  EXPECT_EQ(r.dmPrivate.PrintPaper, 290);
  EXPECT_EQ(r.dmPrivate.CustomColorMode, 255);
  EXPECT_TRUE(IsPrivateDevmodeValid(&r.dmPrivate));

  BYTE buffer[4] = {1, 2, 3, 4};
  // A call with a buffer reports success without filling it, whatever entry is asked for. Only a
  // null buffer gives 0, so the result says nothing about whether data was loaded.
  EXPECT_EQ(ReadWatermarkData(printer.handle(), u"QD5293stamp.dat", buffer, 2), 1);
  EXPECT_EQ(ReadCustomColorData(printer.handle(), u"QD5293color.dat", buffer, 9), 1);
  EXPECT_EQ(buffer[0], 1) << "the buffer is left alone";
  EXPECT_EQ(ReadWatermarkData(printer.handle(), u"QD5293stamp.dat", nullptr, 1), 0);
  EXPECT_EQ(ReadCustomColorData(printer.handle(), u"QD5293color.dat", nullptr, 1), 0);
}

TEST(KernelModeJobSettings, StoredRecordComesThroughTheEngine) {
  TestPrinter printer;
  auto model = KernelModel(printer);
  DriverDevmode stored{};
  SetDefaultDEVMODE(&stored, model.get(), 0);
  // The copies differ from the default of 1, so the 9 at the end can only have come from the
  // stored record.
  stored.dmPublic.dmCopies = 9;
  ASSERT_TRUE(platform::SavePrinterDevmode(TestPrinter::kName, &stored, sizeof stored, nullptr));
  DriverDevmode r{};
  EXPECT_EQ(GetPrinterInfoLevel2(printer.handle(), &r), 1);
  EXPECT_EQ(std::memcmp(&r, &stored, sizeof r), 0);
  // The last argument of 1 asks for the stored record, which is reached through the printer handle
  // placed in the model.
  SetDefaultDEVMODE(&r, model.get(), 1);
  EXPECT_EQ(r.dmPublic.dmCopies, 9);
}

}  // namespace
