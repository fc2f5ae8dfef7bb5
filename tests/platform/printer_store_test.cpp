/*
 * Exercises the printer store and the Windows-style calls that read and change it. Tests save a
 * record in a temporary home, open the printer by name where a handle is needed, and compare what
 * the handle and the store report. Handles do not freeze the settings: a value changed after
 * opening is seen through a handle opened earlier. Calls with variable-sized results are made
 * twice, first to learn the size and then to fill a buffer. The final test covers the atomic file
 * write by itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "files.h"
#include "platform/devmode.h"
#include "platform/kernel32.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winddi.h"
#include "platform/winspool.h"
#include "temp_home.h"

namespace {

// The paths are compared as text, so /opt/driver need not exist. The driver information calls are
// expected to join the directory to the file names, as in /opt/driver/QD5293.epd.
platform::PrinterRecord Sample(const std::string& name) {
  return {name, "QD5293", "/opt/driver", "QD5293.epd", "QD5293km.so", "RB3817ui.so"};
}

// A record of the given sizes whose bytes count up, with its header filled in.
std::vector<BYTE> Record(WORD publicSize, WORD privateSize) {
  // publicSize must reach past dmDriverExtra, which ends at byte 72 of a DEVMODEW, or the header
  // writes below would land in the private part or outside the buffer.
  std::vector<BYTE> bytes(publicSize + privateSize);
  // Steps of 7, cut to a byte: byte 37 is 259 - 256 = 3. The varied pattern makes lost or shifted
  // bytes show up in a comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7);
  auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
  dm->dmSize = publicSize;
  dm->dmDriverExtra = privateSize;
  return bytes;
}

// Without an access value no defaults are passed, which opens the printer for use but not for
// changes. A failure gives null and leaves the reason in GetLastError.
HANDLE Open(const std::string& name, DWORD access = 0) {
  std::u16string wide = platform::ToUtf16(name);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
  HANDLE h = nullptr;
  return OpenPrinterW(wide.data(), &h, access != 0 ? &defaults : nullptr) ? h : nullptr;
}

TEST(PrinterStore, SaveLoadListDelete) {
  qdtest::TempHome home;
  std::string error;
  ASSERT_TRUE(platform::SavePrinter(Sample("Office"), &error)) << error;
  // A name that would climb out of the store if it were used as a path. It has to be accepted and
  // listed unchanged, while its files stay below printers.
  ASSERT_TRUE(platform::SavePrinter(Sample("../escape/me"), &error)) << error;
  auto loaded = platform::LoadPrinter("Office");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->driverDirectory, "/opt/driver");
  // The list comes back sorted by name and not in the order of saving; a dot sorts before a
  // capital letter.
  EXPECT_EQ(platform::ListPrinters(), (std::vector<std::string>{"../escape/me", "Office"}));
  for (const auto& e : std::filesystem::recursive_directory_iterator(home.path())) {
    // rfind with position 0 can match at the start and nowhere else, so this asks whether the path
    // begins with the store's directory.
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
  HANDLE printer = Open("P");
  ASSERT_NE(printer, nullptr);
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // The strings that the structure points to are counted in the size, so it must exceed the bare
  // structure.
  ASSERT_GT(needed, sizeof(DRIVER_INFO_2W));
  // One byte too few must fail like no buffer at all, with no partial result accepted.
  std::vector<BYTE> small(needed - 1);
  EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 2, small.data(), needed - 1, &needed));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed));
  auto* info = reinterpret_cast<DRIVER_INFO_2W*>(buffer.data());
  EXPECT_EQ(platform::ToUtf8(info->pDataFile), "/opt/driver/QD5293.epd");
  EXPECT_EQ(platform::ToUtf8(info->pDriverPath), "/opt/driver/QD5293km.so");
  // The buffer is large enough here, so the refusal is for the level.
  EXPECT_EQ(GetPrinterDriverW(printer, nullptr, 3, buffer.data(), needed, &needed), FALSE);
  HDEV device = platform::CreateDevice(printer);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(platform::ToUtf8(EngGetPrinterDataFileName(device)), "/opt/driver/QD5293.epd");
  EXPECT_EQ(platform::PrinterOfDevice(device), printer);
  platform::DeleteDevice(device);
  // The deleted device's handle is still a value the test can pass; the call has to recognise it
  // as stale and return null. ClosePrinter below is held to the same rule on its second call.
  EXPECT_EQ(EngGetPrinterDataFileName(device), nullptr);
  EXPECT_TRUE(ClosePrinter(printer));
  EXPECT_FALSE(ClosePrinter(printer));
}

TEST(PrinterStore, UnknownPrinterIsRefused) {
  qdtest::TempHome home;
  // Starts as a value other than null, to show that a failed open clears the handle.
  HANDLE printer = reinterpret_cast<HANDLE>(1);
  std::u16string name = u"Nobody";
  EXPECT_FALSE(OpenPrinterW(name.data(), &printer, nullptr));
  EXPECT_EQ(printer, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

// GetPrinterW and EngGetPrinter: asked for the size, then filled, with pDevMode pointing
// into the caller's buffer at the stored record.
TEST(PrinterStore, PrinterInformationCarriesTheStoredJobSettings) {
  qdtest::TempHome home;
  ASSERT_TRUE(platform::SavePrinter(Sample("P"), nullptr));
  // A record of 220 + 1048 = 1268 bytes. The private part is large, so a copy that stopped at
  // dmSize would fail the comparison below.
  std::vector<BYTE> stored = Record(220, 1048);
  std::string error;
  ASSERT_TRUE(platform::SavePrinterDevmode("P", stored.data(), stored.size(), &error)) << error;
  HANDLE printer = Open("P");
  ASSERT_NE(printer, nullptr);
  using Query = BOOL (*)(HANDLE, DWORD, LPBYTE, DWORD, LPDWORD);
  // Both functions must behave alike. The casts give the list a single element type.
  for (Query query : {static_cast<Query>(GetPrinterW), static_cast<Query>(EngGetPrinter)}) {
    DWORD needed = 0;
    EXPECT_FALSE(query(printer, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    ASSERT_GT(needed, sizeof(PRINTER_INFO_2W) + stored.size());
    std::vector<BYTE> small(needed - 1);
    EXPECT_FALSE(query(printer, 2, small.data(), needed - 1, &needed));
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(query(printer, 2, buffer.data(), needed, &needed));
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
    EXPECT_EQ(platform::ToUtf8(info->pPrinterName), "P");
    EXPECT_EQ(platform::ToUtf8(info->pDriverName), "QD5293");
    auto* devmode = reinterpret_cast<BYTE*>(info->pDevMode);
    ASSERT_NE(devmode, nullptr);
    // The record has to lie wholly inside the caller's buffer, behind the structure. Its address
    // must also suit a DEVMODEW, even though strings of any length share the same space.
    EXPECT_GE(devmode, buffer.data() + sizeof(PRINTER_INFO_2W));
    EXPECT_LE(devmode + stored.size(), buffer.data() + buffer.size());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(devmode) % alignof(DEVMODEW), 0u);
    EXPECT_EQ(std::memcmp(devmode, stored.data(), stored.size()), 0);
    EXPECT_FALSE(query(printer, 1, buffer.data(), needed, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  }
  ASSERT_TRUE(platform::ClearPrinterDevmode("P", &error)) << error;
  DWORD needed = 0;
  // Fails by design, as the buffer is null; what matters is the new size, now without a record.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pDevMode, nullptr)
      << "the record is read from the store at each call";
  ClosePrinter(printer);
}

TEST(PrinterStore, OnlyWholeJobSettingsRecordsAreStored) {
  qdtest::TempHome home;
  ASSERT_TRUE(platform::SavePrinter(Sample("P"), nullptr));
  // 188 + 4 = 192 bytes is what the header promises, so 191 is refused.
  std::vector<BYTE> record = Record(188, 4);
  std::string error;
  EXPECT_FALSE(platform::SavePrinterDevmode("P", record.data(), record.size() - 1, &error));
  // 40 bytes end before dmSize, which starts at byte 68, so the sizes cannot even be read.
  EXPECT_FALSE(platform::SavePrinterDevmode("P", record.data(), 40, &error)) << "header cut";
  EXPECT_FALSE(platform::SavePrinterDevmode("Nobody", record.data(), record.size(), &error));
  EXPECT_NE(error.find("Nobody"), std::string::npos);
  ASSERT_TRUE(platform::SavePrinterDevmode("P", record.data(), record.size(), &error));
  EXPECT_EQ(platform::LoadPrinterDevmode("P"), record);
  // A stored file that lost its tail is no record at all.
  std::string path = platform::PrinterStoreDirectory("P") + "/devmode.bin";
  // Written past SavePrinterDevmode, which would refuse it. The 100 bytes include the size fields,
  // so loading must compare the promised 192 with the file's real length.
  qdtest::WriteFileBytes(path, std::string(reinterpret_cast<char*>(record.data()), 100));
  EXPECT_FALSE(platform::LoadPrinterDevmode("P"));
  EXPECT_TRUE(platform::DeletePrinter("P"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PrinterStore, PrinterDataValuesAreKeptWithThePrinter) {
  qdtest::TempHome home;
  ASSERT_TRUE(platform::SavePrinter(Sample("P"), nullptr));
  // Two handles on one printer: changes need the first, and the second shows what an ordinary user
  // may do and see.
  HANDLE admin = Open("P", PRINTER_ALL_ACCESS);
  HANDLE user = Open("P");
  ASSERT_NE(admin, nullptr);
  ASSERT_NE(user, nullptr);
  std::u16string name = u"SPLUserModePrinterDriver";
  std::u16string module = u"RB3817um.so";
  // Four different bytes, so that a changed byte order would be noticed. The blob below holds a
  // zero and 0xFF, which a store that treated values as text could damage.
  DWORD number = 0x12345678;
  BYTE blob[] = {0, 1, 0xFF};
  std::u16string numberName = u"Count";
  std::u16string blobName = u"Blob";
  auto* text = reinterpret_cast<LPBYTE>(module.data());
  // 11 characters make 22 bytes, without a terminating zero. The size read back below must be 22
  // too, so nothing is added to the value.
  const DWORD textBytes = static_cast<DWORD>(module.size() * 2);
  EXPECT_EQ(SetPrinterDataW(user, name.data(), REG_SZ, text, textBytes), ERROR_ACCESS_DENIED)
      << "changing the printer needs administer access";
  ASSERT_EQ(SetPrinterDataW(admin, name.data(), REG_SZ, text, textBytes), ERROR_SUCCESS);
  ASSERT_EQ(
      SetPrinterDataW(admin, numberName.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&number), 4),
      ERROR_SUCCESS);
  ASSERT_EQ(SetPrinterDataW(admin, blobName.data(), REG_BINARY, blob, 3), ERROR_SUCCESS);

  // Read back through the handle opened before the values were set, asked for the size first.
  DWORD type = 0;
  DWORD needed = 0;
  // The printer data calls return their error code directly, and report a short buffer as
  // ERROR_MORE_DATA instead of ERROR_INSUFFICIENT_BUFFER.
  EXPECT_EQ(GetPrinterDataW(user, name.data(), &type, nullptr, 0, &needed), ERROR_MORE_DATA);
  EXPECT_EQ(needed, textBytes);
  std::vector<BYTE> buffer(needed);
  ASSERT_EQ(GetPrinterDataW(user, name.data(), &type, buffer.data(), needed, &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer.data()), needed / 2), module);
  DWORD readNumber = 0;
  ASSERT_EQ(GetPrinterDataW(user, numberName.data(), &type, reinterpret_cast<LPBYTE>(&readNumber),
                            4, &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(readNumber, number);
  std::u16string missing = u"Missing";
  EXPECT_EQ(GetPrinterDataW(user, missing.data(), &type, buffer.data(), 4, &needed),
            ERROR_FILE_NOT_FOUND);
  ClosePrinter(admin);
  ClosePrinter(user);

  // Kept in the store: the text readable, the other values exactly.
  auto record = platform::LoadPrinter("P");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->data.at("Blob").bytes, std::vector<BYTE>(blob, blob + 3));
  EXPECT_EQ(record->data.at("Count").type, REG_DWORD);
  // Finding the name in quotes shows that text values are written as JSON strings and not as
  // encoded bytes.
  std::string json = qdtest::ReadFileBytes(platform::PrinterStoreDirectory("P") + "/printer.json");
  EXPECT_NE(json.find("\"RB3817um.so\""), std::string::npos) << json;
}

TEST(PrinterStore, ConcurrentChangesAreNotLost) {
  qdtest::TempHome home;
  ASSERT_TRUE(platform::SavePrinter(Sample("P"), nullptr));
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The threads change one record under different names, v0_0 to v7_4. If two of them read the
    // same old record and each wrote back its own copy, one value would vanish and the count would
    // fall below 8 * 5 = 40.
    threads.emplace_back([t] {
      for (int i = 0; i < 5; ++i) {
        std::string name = "v" + std::to_string(t) + "_" + std::to_string(i);
        platform::SetPrinterDataValue("P", name, {REG_BINARY, {static_cast<BYTE>(t)}}, nullptr);
      }
    });
  }
  // Loading must wait until all threads are done, or values still to come would look lost.
  for (auto& th : threads) th.join();
  auto record = platform::LoadPrinter("P");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->data.size(), 40u);
}

TEST(PrinterStore, AdministerAccessNeedsAWritableStore) {
  // File permissions do not bind the superuser, so the refusal expected below would not happen.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write anything";
  qdtest::TempHome home;
  ASSERT_TRUE(platform::SavePrinter(Sample("P"), nullptr));
  std::string dir = platform::PrinterStoreDirectory("P");
  // Takes write permission from the record file alone; the directory keeps its own. Opening for
  // administration must notice this at once and not at the first change.
  std::filesystem::permissions(dir + "/printer.json", std::filesystem::perms::owner_read);
  EXPECT_EQ(Open("P", PRINTER_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  HANDLE user = Open("P");
  EXPECT_NE(user, nullptr) << "using the printer needs no write access";
  ClosePrinter(user);
}

TEST(PrinterStore, UnlistedPrinterAnswersButCannotBeChanged) {
  qdtest::TempHome home;
  // The record is given to the handle directly and not saved, so queries are answered from it
  // while the list of printers stays empty.
  HANDLE printer = platform::OpenUnlistedPrinter(Sample("Loose"));
  ASSERT_NE(printer, nullptr);
  DWORD needed = 0;
  // Called for the size; its failure is expected. GetPrinterW below is used the same way, and
  // assign fits the buffer to its different size.
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(platform::ToUtf8(reinterpret_cast<DRIVER_INFO_2W*>(buffer.data())->pDataFile),
            "/opt/driver/QD5293.epd");
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  buffer.assign(needed, 0);
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pDevMode, nullptr);
  std::u16string name = u"X";
  BYTE b = 1;
  // No stored record stands behind this handle, so a change has nowhere to go and is refused.
  EXPECT_EQ(SetPrinterDataW(printer, name.data(), REG_BINARY, &b, 1), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(platform::ListPrinters().empty());
  EXPECT_TRUE(ClosePrinter(printer));
}

TEST(PrinterStore, AtomicWriteReplacesWholeOrNothing) {
  qdtest::TempDir dir;
  std::string path = dir.File("record.bin");
  std::string error;
  ASSERT_TRUE(platform::WriteFileAtomically(path, "first", 5, &error)) << error;
  // Replaces an existing file, and the result must hold the new bytes alone.
  ASSERT_TRUE(platform::WriteFileAtomically(path, "second!", 7, &error)) << error;
  EXPECT_EQ(qdtest::ReadFileBytes(path), "second!");
  // The parent directory is not created on demand: the write fails and names the path in its
  // message.
  EXPECT_FALSE(platform::WriteFileAtomically(dir.File("no/such/dir/x"), "x", 1, &error));
  EXPECT_NE(error.find("no/such/dir"), std::string::npos) << error;
  // Counts entries of any kind, so a directory made by the failed write would be noticed as well.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

}  // namespace
