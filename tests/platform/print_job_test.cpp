/*
 * Runs print jobs from start to end and compares the file they leave with the bytes written.
 * JobPrinter stores and opens a printer; StartPrintJob then ties a job to that handle and takes
 * its output, and EngWritePrinter finds the job through the same handle. The bytes go to the
 * output directly, or through the spool-side module named in the printer's data. EndPrintJob makes
 * the file appear, while an aborted or failed job leaves none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files.h"
#include "platform/kernel32.h"
#include "platform/print_job.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "temp_home.h"

namespace {

// A stored printer whose driver directory holds the test spool-side module; its printer data
// names moduleName (none when empty).
struct JobPrinter {
  // The module file is copied even when moduleName is empty, so that the printer data alone
  // decides whether a job uses it.
  explicit JobPrinter(const std::string& moduleName) {
    std::filesystem::copy_file(std::string(QD_TEST_MODULE_DIR) + "/test_spool_module.so",
                               driver.File("test_spool_module.so"));
    platform::PrinterRecord record{"Job Printer", "QD5293", driver.path(), "x.epd", "", ""};
    if (!moduleName.empty()) {
      std::u16string wide = platform::ToUtf16(moduleName);
      // REG_SZ data is kept here with its terminating zero, which c_str guarantees is there to
      // copy: 20 characters give (20 + 1) * 2 = 42 bytes.
      const auto* bytes = reinterpret_cast<const BYTE*>(wide.c_str());
      record.data["SPLUserModePrinterDriver"] = {
          REG_SZ, std::vector<BYTE>(bytes, bytes + (wide.size() + 1) * 2)};
    }
    // Saving comes before opening because OpenPrinterW looks the name up in the store.
    platform::SavePrinter(record, nullptr);
    std::u16string name = u"Job Printer";
    OpenPrinterW(name.data(), &handle, nullptr);
  }
  ~JobPrinter() { ClosePrinter(handle); }

  // The ASSERT leaves this helper and not the calling test, which goes on after a failed write.
  // The cast is needed because EngWritePrinter takes a pointer to non-const data.
  void Write(const std::string& text) {
    DWORD written = 0;
    ASSERT_TRUE(EngWritePrinter(handle, const_cast<char*>(text.data()),
                                static_cast<DWORD>(text.size()), &written));
    EXPECT_EQ(written, text.size());
  }

  // The directories are members so that they exist before the constructor's body uses them, and
  // are removed after the destructor's body has closed the printer.
  qdtest::TempHome home;
  qdtest::TempDir driver;
  qdtest::TempDir out;
  HANDLE handle = nullptr;
};

TEST(PrintJob, WithoutSpoolModuleTheWritesAreTheOutput) {
  JobPrinter p("");
  std::string path = p.out.File("job.prn");
  std::string error;
  HANDLE job = platform::StartPrintJob(p.handle, platform::FileJobOutput(path), {}, &error);
  ASSERT_NE(job, nullptr) << error;
  EXPECT_FALSE(platform::PrintJobHasSpoolModule(job));
  EXPECT_EQ(platform::PrintJobOfPrinter(p.handle), job);
  platform::StartJobPage(job);
  p.Write("DEVMODE***");
  p.Write("abc");
  platform::EndJobPage(job);
  EXPECT_FALSE(std::filesystem::exists(path)) << "no output presented before the job ends";
  ASSERT_TRUE(platform::EndPrintJob(job, &error)) << error;
  EXPECT_EQ(qdtest::ReadFileBytes(path), "DEVMODE***abc");
  EXPECT_EQ(platform::PrintJobOfPrinter(p.handle), nullptr);
  // Starts at 1 to show that a refused write sets the count to zero.
  DWORD written = 1;
  EXPECT_FALSE(EngWritePrinter(p.handle, const_cast<char*>("x"), 1, &written)) << "no job";
  EXPECT_EQ(written, 0u);
}

TEST(PrintJob, WritesGoThroughTheSpoolModuleAndItsWritePrinter) {
  JobPrinter p("test_spool_module.so");
  std::string path = p.out.File("job.prn");
  std::string error;
  HANDLE job = platform::StartPrintJob(p.handle, platform::FileJobOutput(path), {}, &error);
  ASSERT_NE(job, nullptr) << error;
  EXPECT_TRUE(platform::PrintJobHasSpoolModule(job));
  platform::StartJobPage(job);
  p.Write("one");
  p.Write("two!");
  platform::EndJobPage(job);
  ASSERT_TRUE(platform::EndPrintJob(job, &error)) << error;
  // Each write reaches the module as one piece with its length, so "one" becomes <3:one>. The
  // brackets and END are in neither write; they show that the module's own output arrives as well.
  EXPECT_EQ(qdtest::ReadFileBytes(path), "[<3:one><4:two!>]END");
}

// A write that the module refuses fails the job, with where it was; the output is discarded.
TEST(PrintJob, AWriteTheModuleRefusesFailsTheJob) {
  JobPrinter p("test_spool_module.so");
  std::string path = p.out.File("job.prn");
  std::string error;
  HANDLE job = platform::StartPrintJob(p.handle, platform::FileJobOutput(path), {}, &error);
  ASSERT_NE(job, nullptr) << error;
  platform::StartJobPage(job);
  p.Write("one");
  DWORD written = 1;
  // Three bytes were accepted before this, so the message must give 7 bytes at byte 3.
  EXPECT_FALSE(EngWritePrinter(p.handle, const_cast<char*>("REFUSED"), 7, &written));
  EXPECT_EQ(written, 0u);
  // A refusal does not stop later writes from being accepted; the failure is reported when the job
  // ends.
  p.Write("two!");
  // Raises the count to 2, while the position in the message stays that of the first refusal.
  EXPECT_FALSE(EngWritePrinter(p.handle, const_cast<char*>("REFUSE"), 6, &written));
  platform::EndJobPage(job);
  EXPECT_FALSE(platform::EndPrintJob(job, &error));
  EXPECT_NE(error.find("the spool-side module refused 2 of the job's writes (the first: 7 bytes "
                       "at byte 3 of the job's data)"),
            std::string::npos)
      << error;
  EXPECT_FALSE(std::filesystem::exists(path)) << "no output presented as complete";
  // A job that fails at its end is over all the same, and the printer is free of it.
  EXPECT_EQ(platform::PrintJobOfPrinter(p.handle), nullptr);
}

TEST(PrintJob, BypassWritesTheRecordStreamAsItIs) {
  JobPrinter p("test_spool_module.so");
  std::string path = p.out.File("raw.prn");
  platform::JobOptions options;
  // The printer does name a module, which would have wrapped the data as <3:raw>; this option
  // alone keeps it out.
  options.bypassSpoolModule = true;
  HANDLE job = platform::StartPrintJob(p.handle, platform::FileJobOutput(path), options, nullptr);
  ASSERT_NE(job, nullptr);
  p.Write("raw");
  ASSERT_TRUE(platform::EndPrintJob(job, nullptr));
  EXPECT_EQ(qdtest::ReadFileBytes(path), "raw");
}

TEST(PrintJob, AbortAndCancellationLeaveNoOutput) {
  JobPrinter p("test_spool_module.so");
  std::string path = p.out.File("job.prn");
  HANDLE job = platform::StartPrintJob(p.handle, platform::FileJobOutput(path), {}, nullptr);
  ASSERT_NE(job, nullptr);
  p.Write("partial");
  EXPECT_FALSE(platform::PrintJobCancelled(job));
  // Cancelling marks the job, which can still be queried afterwards; AbortPrintJob is what ends
  // it.
  platform::CancelPrintJob(job);
  EXPECT_TRUE(platform::PrintJobCancelled(job));
  platform::AbortPrintJob(job);
  EXPECT_FALSE(std::filesystem::exists(path));
  // Looks at the whole directory, since a temporary file could have a name other than path.
  EXPECT_TRUE(std::filesystem::is_empty(p.out.path())) << "no temporary file left";
}

TEST(PrintJob, UnusableSpoolModulesRefuseTheJob) {
  struct Case {
    const char* module;
    // The three ways to fail, in turn: a name with a path in it, a file that is not in the driver
    // directory, and a library that loads but has no spool entry points.
    const char* message;
  } cases[] = {{"../test_spool_module.so", "is not a file name"},
               {"missing.so", "cannot load"},
               {"testmodule_a.so", "lacks a DrvSpl"}};
  for (const Case& c : cases) {
    JobPrinter p(c.module);
    // Each JobPrinter has a driver directory of its own, so the library is copied again for each
    // case, before the job looks for it.
    std::filesystem::copy_file(std::string(QD_TEST_MODULE_DIR) + "/testmodule_a.so",
                               p.driver.File("testmodule_a.so"));
    std::string error;
    EXPECT_EQ(
        platform::StartPrintJob(p.handle, platform::FileJobOutput(p.out.File("j")), {}, &error),
        nullptr)
        << c.module;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(PrintJob, ModuleThatRefusesTheJobStartsNothing) {
  JobPrinter p("test_spool_module.so");
  std::u16string path = platform::ToUtf16(p.driver.File("test_spool_module.so"));
  // Loads the same file that the job will load, so that the switch set here acts on the module
  // instance the job gets.
  HMODULE module = LoadLibraryW(path.c_str());
  ASSERT_NE(module, nullptr);
  auto refuse = reinterpret_cast<void (*)(int)>(GetProcAddress(module, "TestSpoolRefuseJobs"));
  refuse(1);
  std::string error;
  EXPECT_EQ(platform::StartPrintJob(p.handle, platform::FileJobOutput(p.out.File("j")), {}, &error),
            nullptr);
  EXPECT_NE(error.find("refused"), std::string::npos);
  EXPECT_EQ(platform::PrintJobOfPrinter(p.handle), nullptr);
  // Must come before FreeLibrary, because refuse points into the module's code.
  refuse(0);
  FreeLibrary(module);
}

}  // namespace
