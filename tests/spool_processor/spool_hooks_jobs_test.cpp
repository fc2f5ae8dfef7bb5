// Jobs of the spool-side processor: one after the other across threads, released by whichever
// thread closes them, aborted without a trace, and refused when the command module cannot be
// bound.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

#include "files.h"
#include "platform/diagnostics.h"
#include "platform/kernel32.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "spool_hooks_support.h"

namespace {

using namespace std::chrono_literals;
using qdtest::StreamEvent;

struct Started {
  HANDLE job;
  std::string error;
};

// Starts a job on another thread; nothing when it has not started within the time (it is then
// left waiting).
std::optional<Started> StartOnAnotherThread(HANDLE printer,
                                            std::shared_ptr<qdtest::RecordedOutput> output) {
  auto promise = std::make_shared<std::promise<Started>>();
  std::future<Started> started = promise->get_future();
  std::thread([=] {
    Started result;
    result.job =
        platform::StartPrintJob(printer, qdtest::RecordingOutput(output), {}, &result.error);
    promise->set_value(result);
  }).detach();
  if (started.wait_for(10s) != std::future_status::ready) return std::nullopt;
  return started.get();
}

class SpoolJobs : public qdtest::SpoolPrinterTest {
 protected:
  std::vector<StreamEvent> BlankDocument() {
    qdtest::GraphicsStream stream;
    qdtest::WriteBlankDocument(stream, settings, qdtest::A4Paper(), 2);
    return stream.Events();
  }
};

TEST_F(SpoolJobs, JobsStartedFromTwoThreadsPrintOneAfterTheOther) {
  qdtest::StoredPrinter second("Spool Printer 2");
  const std::string expected = qdtest::RunJob(printer.handle(), BlankDocument())->Bytes();
  std::atomic<bool> firstStarted{false};
  std::atomic<bool> firstClosing{false};
  std::atomic<bool> secondStartedBeforeFirstClosed{false};
  std::shared_ptr<qdtest::RecordedOutput> outputs[2];

  std::thread first([&] {
    qdtest::RecordedJob job = qdtest::StartRecordedJob(printer.handle());
    outputs[0] = job.output;
    firstStarted = true;
    // Time for the second job to try its start while this one runs.
    std::this_thread::sleep_for(5ms);
    qdtest::GraphicsStream stream(printer.handle(), job.job);
    stream.Replay(BlankDocument());
    firstClosing = true;
    qdtest::EndRecordedJob(job);
  });
  std::thread secondThread([&] {
    while (!firstStarted) std::this_thread::yield();
    qdtest::RecordedJob job = qdtest::StartRecordedJob(second.handle());
    if (!firstClosing) secondStartedBeforeFirstClosed = true;
    outputs[1] = job.output;
    qdtest::GraphicsStream stream(second.handle(), job.job);
    stream.Replay(BlankDocument());
    qdtest::EndRecordedJob(job);
  });
  first.join();
  secondThread.join();
  EXPECT_FALSE(secondStartedBeforeFirstClosed) << "the second job waits for the first to close";
  for (const auto& output : outputs) {
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->finished);
    EXPECT_EQ(output->Bytes(), expected);
  }
}

TEST_F(SpoolJobs, TheJobLockIsReleasedByWhicheverThreadClosesTheJob) {
  // Kept loaded, so that the job lock lives from one job to the next.
  std::u16string path = platform::ToUtf16(qdtest::DriverDirectory() + "/RB3817um.so");
  HMODULE processor = LoadLibraryW(path.c_str());
  ASSERT_NE(processor, nullptr);
  // The job starts on a thread that stays alive meanwhile, so that no later thread is taken
  // for it.
  HANDLE job = nullptr;
  auto output = std::make_shared<qdtest::RecordedOutput>();
  std::promise<void> jobStarted;
  std::promise<void> done;
  std::thread starter([&] {
    job = platform::StartPrintJob(printer.handle(), qdtest::RecordingOutput(output), {}, nullptr);
    jobStarted.set_value();
    done.get_future().wait();
  });
  jobStarted.get_future().wait();
  struct Finish {
    std::promise<void>& done;
    std::thread& starter;
    ~Finish() {
      done.set_value();
      starter.join();
    }
  } finish{done, starter};
  ASSERT_NE(job, nullptr);
  qdtest::GraphicsStream stream(printer.handle(), job);
  stream.Replay(BlankDocument());
  ASSERT_TRUE(platform::EndPrintJob(job, nullptr));

  auto next = std::make_shared<qdtest::RecordedOutput>();
  std::optional<Started> started = StartOnAnotherThread(printer.handle(), next);
  ASSERT_TRUE(started.has_value()) << "the job lock stayed taken";
  ASSERT_NE(started->job, nullptr) << started->error;
  platform::AbortPrintJob(started->job);
  FreeLibrary(processor);
}

TEST_F(SpoolJobs, AnAbortedJobLeavesNoOutputAndNothingAllocated) {
  const size_t blocks = platform::LiveGlobalBlocks();
  qdtest::RecordedJob job = qdtest::StartRecordedJob(printer.handle());
  ASSERT_NE(job.job, nullptr);
  qdtest::GraphicsStream stream(printer.handle(), job.job);
  PaperInfo paper = qdtest::A4Paper();
  stream.PageStart();
  stream.StartDocument(settings, paper, u"Cancelled");
  stream.ImageSize(3 * 14884, 3);
  stream.Name(SpoolRecord::ColorImage);
  stream.Write(std::string(14884, '\x20'));
  platform::AbortPrintJob(job.job);
  EXPECT_TRUE(stream.Mismatches().empty());
  EXPECT_TRUE(job.output->discarded);
  EXPECT_FALSE(job.output->finished);
  EXPECT_EQ(platform::LiveGlobalBlocks(), blocks);

  auto next = qdtest::RunJob(printer.handle(), BlankDocument());
  EXPECT_TRUE(next->finished) << "the next job prints";
}

// A driver directory of its own with the processor, the EPD file (changed as a case says) and
// the command module a case gives.
class CommandModuleCase {
 public:
  CommandModuleCase(const std::string& commandModule, bool withCommandModuleEntry) {
    const std::string build = qdtest::DriverDirectory();
    std::filesystem::copy_file(build + "/RB3817um.so", directory.File("RB3817um.so"));
    if (!commandModule.empty()) {
      std::filesystem::copy_file(commandModule, directory.File("RB3817cm.so"));
    }
    std::string epd = qdtest::ReadFileBytes(build + "/QD5293.epd");
    if (!withCommandModuleEntry) {
      size_t at = epd.find("    CommandModule");
      epd.erase(at, epd.find('\n', at) + 1 - at);
    }
    qdtest::WriteFileBytes(directory.File("QD5293.epd"), epd);
  }
  qdtest::TempDir directory;
};

TEST_F(SpoolJobs, AJobIsRefusedWhenTheCommandModuleCannotBeBound) {
  struct Case {
    const char* what;
    std::string module;
    bool entry;
  } cases[] = {
      {"no command module file", "", true},
      {"a command module without QuerySpecialCommand", QD_INCOMPLETE_COMMAND_MODULE, true},
      {"no CommandModule entry in the EPD file", qdtest::DriverDirectory() + "/RB3817cm.so", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandModuleCase driver(c.module, c.entry);
    qdtest::StoredPrinter refusing("Refusing Printer", driver.directory.path());
    // Kept loaded, so that its job lock outlives the refused job.
    std::u16string path = platform::ToUtf16(driver.directory.File("RB3817um.so"));
    HMODULE processor = LoadLibraryW(path.c_str());
    ASSERT_NE(processor, nullptr);
    const size_t blocks = platform::LiveGlobalBlocks();
    auto output = std::make_shared<qdtest::RecordedOutput>();
    std::string error;
    EXPECT_EQ(
        platform::StartPrintJob(refusing.handle(), qdtest::RecordingOutput(output), {}, &error),
        nullptr);
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_TRUE(output->pieces.empty());
    EXPECT_EQ(platform::LiveGlobalBlocks(), blocks);
    // The refused start left the job lock: another thread's start is answered at once.
    std::optional<Started> again = StartOnAnotherThread(refusing.handle(), output);
    ASSERT_TRUE(again.has_value()) << "the job lock stayed taken";
    EXPECT_EQ(again->job, nullptr);
    FreeLibrary(processor);
    platform::DeletePrinter("Refusing Printer");
  }
}

}  // namespace
