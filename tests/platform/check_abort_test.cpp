/*
 * Follows one print job from before its start until after its end and asks EngCheckAbort at each
 * stage. The answer depends on a chain of links: surface to device, device to printer handle,
 * printer handle to current job. The setup therefore opens the printer, creates the device from it
 * and associates the surface before any question is asked.
 */
#include <gtest/gtest.h>

#include "platform/graphics_objects.h"
#include "platform/print_job.h"
#include "platform/printer_store.h"
#include "platform/winddi.h"
#include "platform/winspool.h"
#include "temp_home.h"

namespace {

// A surface of a device reports its printer's job cancelled, and only its own job.
TEST(EngCheckAbort, FollowsTheCancelledFlagOfTheDevicesJob) {
  qdtest::TempHome home;
  qdtest::TempDir out;
  ASSERT_TRUE(
      platform::SavePrinter({"Abort Printer", "QD5293", out.path(), "x.epd", "", ""}, nullptr));
  std::u16string name = u"Abort Printer";
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  HDEV device = platform::CreateDevice(printer);
  HSURF surface = EngCreateDeviceSurface(nullptr, {10, 10}, BMF_24BPP);
  ASSERT_TRUE(EngAssociateSurface(surface, device, 0));
  SURFOBJ* pso = EngLockSurface(surface);
  ASSERT_NE(pso, nullptr);

  EXPECT_FALSE(EngCheckAbort(pso)) << "no job";
  HANDLE job =
      platform::StartPrintJob(printer, platform::FileJobOutput(out.File("job")), {}, nullptr);
  ASSERT_NE(job, nullptr);
  EXPECT_FALSE(EngCheckAbort(pso));
  platform::CancelPrintJob(job);
  EXPECT_TRUE(EngCheckAbort(pso));
  // The copy holds the same field values at another address while the job is still cancelled, so
  // FALSE here can only come from the object not being recognised.
  SURFOBJ foreign = *pso;
  EXPECT_FALSE(EngCheckAbort(&foreign)) << "not a surface of the engine";
  EXPECT_FALSE(EngCheckAbort(nullptr));
  platform::AbortPrintJob(job);
  EXPECT_FALSE(EngCheckAbort(pso)) << "the job is gone";

  EngUnlockSurface(pso);
  EngDeleteSurface(surface);
  platform::DeleteDevice(device);
  ClosePrinter(printer);
}

}  // namespace
