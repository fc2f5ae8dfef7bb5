// Conversion of job settings records between versions, and the driver's default record.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "module/entry_points.h"
#include "platform/kernel32.h"
#include "platform/printer_store.h"
#include "printer_ui_fixture.h"
#include "shared/devmode_conversion.h"
#include "shared/job_settings.h"

namespace {

using qdtest::PrinterOnCopy;
using qdtest::TestPrinter;

// Exercises DrvConvertDevMode in its three modes: into the earlier driver's 192-byte record, into
// the current 1268-byte record, and to the driver's defaults. The size argument goes in as the
// room available and comes back as the size needed or written, so it is set anew before each call.
// Refused calls are checked for the error code and for leaving the destination as it was, which a
// fill of 0xAB makes visible.
std::u16string Name() { return qdtest::Wide(TestPrinter::kName); }

// Zeroing the record first gives the bytes that SetDefaultDEVMODE may leave alone a known value;
// the comparison of whole records by memcmp further down depends on that.
DriverDevmode DriverDefaults(const TestPrinter& printer) {
  DriverDevmode record{};
  SetDefaultDEVMODE(&record, printer.Model().get(), 0);
  return record;
}

TEST(DrvConvertDevMode, ReportsTheSizeEachModeNeeds) {
  TestPrinter printer;
  std::u16string name = Name();
  DriverDevmode source = DriverDefaults(printer);
  struct Case {
    DWORD mode;
    LONG size;
    bool destination;
    DWORD error;
    LONG reported;
  } cases[] = {
      {CDM_DRIVER_DEFAULT, 1000, true, ERROR_INSUFFICIENT_BUFFER, 1268},
      {CDM_DRIVER_DEFAULT, 0, false, ERROR_INSUFFICIENT_BUFFER, 1268},
      {CDM_DRIVER_DEFAULT, -5, true, ERROR_INSUFFICIENT_BUFFER, 1268},
      {CDM_CONVERT351, 191, true, ERROR_INSUFFICIENT_BUFFER, 192},
      {CDM_CONVERT351, 0, false, ERROR_INSUFFICIENT_BUFFER, 192},
      {CDM_CONVERT, 1267, true, ERROR_INVALID_PARAMETER, 1267},
  };
  // For the defaults and the earlier format a size that is too small, zero or negative reports the
  // size needed, with or without a destination. Converting into a current record that is one byte
  // short is an invalid parameter instead, and the size stays at the 1267 passed in.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", size " << c.size);
    // Larger than any size in the table, so that a write past the size given still lands in the
    // buffer and shows up in the comparison.
    std::vector<BYTE> buffer(2000, 0xAB);
    auto* destination = reinterpret_cast<DEVMODEW*>(buffer.data());
    // This mode works on a destination that already holds a record, so a proper one is put there
    // and the size is left as the thing at fault.
    if (c.mode == CDM_CONVERT) *reinterpret_cast<DriverDevmode*>(buffer.data()) = source;
    const std::vector<BYTE> before = buffer;
    LONG size = c.size;
    // Clears what an earlier case left behind, so the code checked below comes from this call.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(DrvConvertDevMode(name.data(), &source.dmPublic,
                                   c.destination ? destination : nullptr, &size, c.mode));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(size, c.reported);
    EXPECT_EQ(buffer, before) << "nothing is written";
  }
  EXPECT_FALSE(
      DrvConvertDevMode(name.data(), &source.dmPublic, &source.dmPublic, nullptr, CDM_CONVERT));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(DrvConvertDevMode, ConvertsBetweenVersions) {
  TestPrinter printer;
  std::u16string name = Name();
  DriverDevmode current = DriverDefaults(printer);
  // Differs from the default of 1, so a 3 on the other side must have been carried over by the
  // conversion.
  current.dmPublic.dmCopies = 3;

  // Into the earlier driver's format.
  std::vector<BYTE> earlier(192, 0);
  LONG size = 192;
  ASSERT_TRUE(DrvConvertDevMode(name.data(), &current.dmPublic,
                                reinterpret_cast<DEVMODEW*>(earlier.data()), &size,
                                CDM_CONVERT351));
  EXPECT_EQ(size, 192);
  const auto* old = reinterpret_cast<const DEVMODEW*>(earlier.data());
  // 188 + 4 makes the 192 bytes of the earlier record; the current one has a public part of 220.
  EXPECT_EQ(old->dmSize, 188);
  EXPECT_EQ(old->dmDriverExtra, 4);
  EXPECT_EQ(old->dmSpecVersion, 0x0320);
  EXPECT_EQ(old->dmDriverVersion, 0x0351);
  EXPECT_EQ(old->dmCopies, 3);

  // And back into a current record, which keeps what the earlier one does not carry.
  DriverDevmode back = DriverDefaults(printer);
  // The first call left 192 here, which would be too small for the 1268 bytes of the current
  // record.
  size = sizeof back;
  ASSERT_TRUE(DrvConvertDevMode(name.data(), reinterpret_cast<DEVMODEW*>(earlier.data()),
                                &back.dmPublic, &size, CDM_CONVERT));
  EXPECT_EQ(size, 1268);
  EXPECT_EQ(back.dmPublic.dmSize, 220);
  EXPECT_EQ(back.dmPublic.dmCopies, 3);
  // The earlier record has just 4 bytes of driver data, so the private part has to remain valid
  // from the defaults placed in the destination.
  EXPECT_TRUE(IsPrivateDevmodeValid(&back.dmPrivate));
}

TEST(DrvConvertDevMode, TheDriverDefaultIgnoresTheStoredRecordAndFreesTheRegistrationFiles) {
  // The test stores a record and changes file permissions, hence the printer on its own copy of
  // the driver directory.
  PrinterOnCopy p;
  std::u16string name = Name();
  DriverDevmode stored = DriverDefaults(p.printer);
  // If the stored record were used, 7 copies would come out instead of the 1 checked below.
  stored.dmPublic.dmCopies = 7;
  ASSERT_TRUE(platform::SavePrinterDevmode(TestPrinter::kName, &stored, sizeof stored, nullptr));
  for (const char* file : {"QD5293stamp.dat", "QD5293color.dat"}) {
    ASSERT_EQ(::chmod(p.copy.File(file).c_str(), 0444), 0);
  }
  DriverDevmode result;
  // Any byte the call fails to write keeps this pattern and breaks the memcmp with the zero-based
  // defaults.
  std::memset(&result, 0xAB, sizeof result);
  LONG size = sizeof result;
  ASSERT_TRUE(DrvConvertDevMode(name.data(), nullptr, &result.dmPublic, &size, CDM_DRIVER_DEFAULT));
  EXPECT_EQ(size, 1268);
  DriverDevmode expected = DriverDefaults(p.printer);
  EXPECT_EQ(std::memcmp(&result, &expected, sizeof result), 0);
  EXPECT_EQ(result.dmPublic.dmCopies, 1);
  for (const char* file : {"QD5293stamp.dat", "QD5293color.dat"}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.copy.File(file).c_str(), &st), 0);
    // 0200 is the owner's write bit, which the 0444 set above lacks, so the call itself must have
    // restored it.
    EXPECT_NE(st.st_mode & 0200, 0u) << file;
  }
}

TEST(DrvConvertDevMode, FailsForAPrinterItCannotOpenAndForAnUnknownMode) {
  TestPrinter printer;
  DriverDevmode destination{};
  LONG size = sizeof destination;
  std::u16string nobody = u"Nobody";
  EXPECT_FALSE(
      DrvConvertDevMode(nobody.data(), nullptr, &destination.dmPublic, &size, CDM_DRIVER_DEFAULT));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  EXPECT_FALSE(
      DrvConvertDevMode(nullptr, nullptr, &destination.dmPublic, &size, CDM_DRIVER_DEFAULT));

  std::u16string name = Name();
  DriverDevmode source = DriverDefaults(printer);
  DriverDevmode untouched;
  std::memset(&untouched, 0xAB, sizeof untouched);
  DriverDevmode target = untouched;
  size = sizeof target;
  // The size is that of a full record, so the refusal of mode 8 is not about room.
  EXPECT_FALSE(DrvConvertDevMode(name.data(), &source.dmPublic, &target.dmPublic, &size, 8));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(std::memcmp(&target, &untouched, sizeof target), 0);
}

}  // namespace
