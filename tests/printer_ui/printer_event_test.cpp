// Printer events: installing, refreshing and deleting a printer of the set.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "files.h"
#include "module/entry_points.h"
#include "platform/printer_store.h"
#include "platform/spooler_context.h"
#include "platform/winspool.h"
#include "printer_ui_fixture.h"

namespace {
namespace printer_event_test {

using qdtest::PrinterOnCopy;
using qdtest::TestPrinter;

// Sends printer events to DrvPrinterEvent and checks what they leave behind: the printer data
// value named by kValue, the Display key in WIN.INI and the write permission of the registration
// files. The tests first build a home of their own with PrinterOnCopy or TempHome, because the
// WIN.INI text and file modes they prepare must belong to that home. StoredValue then looks into
// the printer store without needing a handle, and its result is compared with SpoolModuleValue or
// with nothing.
constexpr const char* kValue = "SPLUserModePrinterDriver";

std::u16string Name() { return qdtest::Wide(TestPrinter::kName); }

// The printer data value as stored, or nothing.
std::optional<platform::PrinterDataValue> StoredValue() {
  // An unknown printer and a printer without the value both give nullopt, so callers cannot tell
  // the two apart.
  auto record = platform::LoadPrinter(TestPrinter::kName);
  if (!record) return std::nullopt;
  auto it = record->data.find(kValue);
  if (it == record->data.end()) return std::nullopt;
  return it->second;
}

// The type is REG_SZ, yet the bytes are just the 11 characters, 22 bytes; a value stored with its
// terminator would have 24 and compare unequal.
platform::PrinterDataValue SpoolModuleValue() {
  const std::u16string module = u"RB3817um.so";
  platform::PrinterDataValue v{REG_SZ, {}};
  const auto* bytes = reinterpret_cast<const BYTE*>(module.data());
  v.bytes.assign(bytes, bytes + module.size() * sizeof(char16_t));  // no terminator
  return v;
}

// Looks at the owner's write bit only; a file that cannot be examined counts as not writable, so a
// vanished file fails the test too.
bool Writable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0200) != 0;
}

TEST(DrvPrinterEvent, InitialisingNamesTheSpoolModuleAndFreesTheRegistrationFiles) {
  PrinterOnCopy p;
  // Starting from Off makes sure that the On found later was written by the event.
  qdtest::WriteWinIni("[Duplex Memory]\nDisplay=Off\n");
  for (const char* file : {"QD5293stamp.dat", "QD5293color.dat"}) {
    ASSERT_EQ(::chmod(p.copy.File(file).c_str(), 0444), 0);
  }
  std::u16string name = Name();
  EXPECT_EQ(DrvPrinterEvent(name.data(), PRINTER_EVENT_INITIALIZE, 0, 0), 1);
  EXPECT_EQ(StoredValue(), SpoolModuleValue());
  EXPECT_EQ(qdtest::WinIniValue("Duplex Memory", "Display"), "On");
  EXPECT_TRUE(Writable(p.copy.File("QD5293stamp.dat")));
  EXPECT_TRUE(Writable(p.copy.File("QD5293color.dat")));
}

TEST(DrvPrinterEvent, NoSpoolModuleInTheEpdFileMeansNoPrinterData) {
  PrinterOnCopy p(
      qdtest::Crlf("Module:\n  DeviceName \"No Spool Module\"\n"
                   "  GrafixDriver QD5293km.so\n  InterfaceDriver RB3817ui.so\n"
                   "End:\n"));
  std::u16string name = Name();
  // The refresh runs on the same printer after the initialisation, so neither event may add the
  // value.
  for (INT event : {PRINTER_EVENT_INITIALIZE, PRINTER_EVENT_CACHE_REFRESH}) {
    EXPECT_EQ(DrvPrinterEvent(name.data(), event, 0, 0), 1) << event;
    EXPECT_EQ(StoredValue(), std::nullopt) << event;
  }
}

TEST(DrvPrinterEvent, APrinterThatCannotBeOpenedIsSkipped) {
  qdtest::TempHome home;
  std::u16string nobody = u"Nobody";
  EXPECT_EQ(DrvPrinterEvent(nobody.data(), PRINTER_EVENT_INITIALIZE, 0, 0), 1);
  EXPECT_EQ(DrvPrinterEvent(nobody.data(), PRINTER_EVENT_CACHE_REFRESH, 0, 0), 1);
  EXPECT_EQ(DrvPrinterEvent(nullptr, PRINTER_EVENT_INITIALIZE, 0, 0), 1);
  // The test wrote no WIN.INI text, so the key was set by these events although none of them had a
  // printer to open.
  EXPECT_EQ(qdtest::WinIniValue("Duplex Memory", "Display"), "On");
}

// The refresh opens the printer without an access request; in the spooler's own context that
// handle may change the printer. The client's context comes back afterwards.
TEST(DrvPrinterEvent, ACacheRefreshWritesInTheSpoolersOwnContext) {
  PrinterOnCopy p;
  std::u16string name = Name();
  // Without this check, the same one after the event could not show that the context was restored.
  ASSERT_FALSE(platform::InSpoolerContext());
  EXPECT_EQ(DrvPrinterEvent(name.data(), PRINTER_EVENT_CACHE_REFRESH, 0, 0), 1);
  EXPECT_EQ(StoredValue(), SpoolModuleValue());
  EXPECT_FALSE(platform::InSpoolerContext());

  HANDLE later = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &later, nullptr));
  std::u16string valueName = qdtest::Wide(kValue);
  BYTE byte = 0;
  // A one-byte write is enough here: what counts is the refusal, which would not come if the
  // spooler's context were still in force.
  EXPECT_EQ(SetPrinterDataW(later, valueName.data(), REG_SZ, &byte, 1), ERROR_ACCESS_DENIED)
      << "opened without a request in the client's context again";
  ClosePrinter(later);
}

TEST(DrvPrinterEvent, DeletingTurnsTheDuplexWarningBackOnAndOtherEventsDoNothing) {
  PrinterOnCopy p;
  std::u16string name = Name();
  qdtest::WriteWinIni("[Duplex Memory]\nDisplay=Off\n");
  EXPECT_EQ(DrvPrinterEvent(name.data(), PRINTER_EVENT_DELETE, 0, 0), 1);
  EXPECT_EQ(qdtest::WinIniValue("Duplex Memory", "Display"), "On");
  EXPECT_EQ(StoredValue(), std::nullopt);

  // The delete event has just set the key to On, so it goes back to Off to make a change by the
  // events below visible.
  qdtest::WriteWinIni("[Duplex Memory]\nDisplay=Off\n");
  for (INT event : {PRINTER_EVENT_CONFIGURATION_CHANGE, PRINTER_EVENT_ADD_CONNECTION,
                    PRINTER_EVENT_CACHE_DELETE, 99}) {
    EXPECT_EQ(DrvPrinterEvent(name.data(), event, 0, 0), 1) << event;
  }
  EXPECT_EQ(qdtest::WinIniValue("Duplex Memory", "Display"), "Off");
  EXPECT_EQ(StoredValue(), std::nullopt);
}

}  // namespace printer_event_test
}  // namespace
