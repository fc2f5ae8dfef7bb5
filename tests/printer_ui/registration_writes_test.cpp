// Writing the registration files: whole, in place of the existing file only, never half.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "files.h"
#include "module/registration_files.h"
#include "platform/kernel32.h"
#include "printer_ui_fixture.h"

namespace {

namespace fs = std::filesystem;
using qdtest::PrinterOnCopy;

// Puts WriteWatermarkData and WriteCustomColorData through the same cases, using the kKinds table,
// and compares file contents and directory listings with what they should be. Each case makes a
// fresh PrinterOnCopy, so that a changed mode or content cannot carry over into the next one. The
// last test uses the stamp file alone.
constexpr const WCHAR* kStampFile = u"QD5293stamp.dat";
constexpr const WCHAR* kColorFile = u"QD5293color.dat";

// A set makes the listing independent of the directory's order, and comparing two of them shows
// added files as well as lost ones.
std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// True only if no write bit is left for owner, group or others; a file that cannot be examined
// gives false.
bool ReadOnly(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

// One registration file: its name for paths on disk, the same name as the writer takes it, the
// exact size of its table and the writer itself.
struct Kind {
  const char* file;
  const WCHAR* name;
  size_t bytes;
  BOOL (*write)(HANDLE, LPCWSTR, const void*);
};
const Kind kKinds[] = {{"QD5293stamp.dat", kStampFile, STAMP_FILE_SIZE, WriteWatermarkData},
                       {"QD5293color.dat", kColorFile, COLOR_FILE_SIZE, WriteCustomColorData}};

TEST(RegistrationFileWrites, ReplaceTheWholeFileAndLeaveNothingBeside) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.file);
    PrinterOnCopy p;
    const std::string path = p.copy.File(k.file);
    // A longer file than the table comes out exactly the table's size.
    qdtest::WriteFileBytes(path, std::string(k.bytes + 100, 'x'));
    const std::set<std::string> before = FilesIn(p.copy.path());
    std::string table(k.bytes, '\0');
    // The pattern repeats only after 256 bytes (byte 36 is 252, byte 37 wraps to 3), so shifted or
    // missing data would show, which a uniform fill could hide.
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<char>(i * 7);
    EXPECT_EQ(k.write(p.printer.handle(), k.name, table.data()), 1);
    EXPECT_EQ(qdtest::ReadFileBytes(path), table);
    EXPECT_EQ(FilesIn(p.copy.path()), before);
  }
}

TEST(RegistrationFileWrites, AreRefusedWithoutBufferForAMissingFileAndForAReadOnlyOne) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.file);
    const std::string table(k.bytes, 'n');
    {
      PrinterOnCopy p;
      EXPECT_EQ(k.write(p.printer.handle(), k.name, nullptr), 0);
      EXPECT_EQ(k.write(p.printer.handle(), nullptr, table.data()), 0);
      EXPECT_EQ(k.write(p.printer.handle(), u"", table.data()), 0);
    }
    {
      // With false, the directory starts with the EPD file alone, which the listing below relies
      // on.
      PrinterOnCopy missing("", false);
      EXPECT_EQ(k.write(missing.printer.handle(), k.name, table.data()), 0);
      EXPECT_FALSE(fs::exists(missing.copy.File(k.file))) << "no file is created";
      EXPECT_EQ(FilesIn(missing.copy.path()), std::set<std::string>{"QD5293.epd"});
    }
    {
      PrinterOnCopy p;
      const std::string path = p.copy.File(k.file);
      const std::string original = qdtest::ReadFileBytes(path);
      ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
      EXPECT_EQ(k.write(p.printer.handle(), k.name, table.data()), 0);
      EXPECT_EQ(qdtest::ReadFileBytes(path), original);
      EXPECT_TRUE(ReadOnly(path));
      // Reading the file makes it writable again, as the sheets read before they write.
      std::vector<BYTE> buffer(k.bytes);
      // The two readers are separate functions with their own read-all constants, so the writer in
      // the table row decides which one is called.
      BOOL read =
          k.write == WriteWatermarkData
              ? ReadWatermarkData(p.printer.handle(), k.name, buffer.data(), STAMP_READ_ALL)
              : ReadCustomColorData(p.printer.handle(), k.name, buffer.data(), COLOR_READ_ALL);
      EXPECT_EQ(read, 1);
      EXPECT_FALSE(ReadOnly(path));
      // The same call was refused a moment ago; only the read in between has changed the outcome.
      EXPECT_EQ(k.write(p.printer.handle(), k.name, table.data()), 1);
      EXPECT_EQ(qdtest::ReadFileBytes(path), table);
    }
  }
}

TEST(RegistrationFileWrites, PassOverAFileLeftBesideByAnInterruptedWrite) {
  PrinterOnCopy p;
  const std::string path = p.copy.File("QD5293stamp.dat");
  const std::string leftOver = path + ".aa.tmp";
  qdtest::WriteFileBytes(leftOver, "half a table");
  const std::string table(STAMP_FILE_SIZE, 's');
  EXPECT_EQ(WriteWatermarkData(p.printer.handle(), kStampFile, table.data()), 1);
  EXPECT_EQ(qdtest::ReadFileBytes(path), table);
  // The left-over must be neither reused nor tidied away, so its old text has to survive the
  // successful write.
  EXPECT_EQ(qdtest::ReadFileBytes(leftOver), "half a table");
}

}  // namespace
