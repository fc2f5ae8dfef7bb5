// The qd5293 printer and devmode commands, run as a user runs them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <vector>

#include "files.h"
#include "job_records/devmode_fields.h"
#include "shared/devmode.h"
#include "shared/job_settings.h"
#include "temp_home.h"
#include "tool_result.h"

namespace {

using Result = qdtest::ToolResult;

// Drives the printer, devmode, print, sheet and decode commands through the tool's command line
// and checks status, messages and files. Each test has a fresh platform home and a scratch
// directory, where records are written, altered or cut short and then passed back by path. Several
// tests start from the default record the tool itself produces, so they change just the field or
// length under test. The last test runs the commands repeatedly against the same output path,
// first as a regular file, then as a link and then as a FIFO.
class Qd5293Command : public ::testing::Test {
 protected:
  // Runs qd5293 with the arguments (a shell word list) in the test's platform home.
  Result Run(const std::string& arguments) {
    return qdtest::RunTool(home_.path(), arguments, dir_.File("stderr.txt"));
  }
  std::string File(const std::string& name) { return dir_.File(name); }
  DriverDevmode Defaults() {
    // The file stays in the scratch directory after the call; the conversion test compares against
    // it later.
    EXPECT_EQ(Run("devmode defaults -o " + File("defaults.bin")).status, 0);
    std::string bytes = qdtest::ReadFileBytes(File("defaults.bin"));
    DriverDevmode r{};
    EXPECT_EQ(bytes.size(), sizeof r);
    // Bounded by the smaller size, so a wrong length is reported by the check above without
    // overrunning either buffer.
    std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
    return r;
  }
  void Write(const std::string& name, const void* data, size_t size) {
    // The size may be less than that of the object behind the pointer, which is how truncated
    // records are made; it must not be more.
    qdtest::WriteFileBytes(File(name), std::string(static_cast<const char*>(data), size));
  }

  qdtest::TempHome home_;
  qdtest::TempDir dir_;
};

TEST_F(Qd5293Command, PrintersAreAddedListedAndRemoved) {
  Result r = Run("printer add Office");
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run("printer list --json");
  ASSERT_EQ(r.status, 0) << r.err;
  auto list = nlohmann::json::parse(r.out);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["name"], "Office");
  EXPECT_EQ(list[0]["dataFile"], "QD5293.epd");
  EXPECT_EQ(list[0]["driverFile"], "QD5293km.so");
  EXPECT_EQ(list[0]["configFile"], "RB3817ui.so");
  EXPECT_EQ(list[0]["driverDirectory"], qdtest::DriverDirectory());
  EXPECT_EQ(list[0]["printerData"]["SPLUserModePrinterDriver"]["value"], "RB3817um.so");
  EXPECT_EQ(list[0]["printerData"]["SPLUserModePrinterDriver"]["type"], "REG_SZ");

  r = Run("printer add Office");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("exists already"), std::string::npos) << r.err;
  // 32 characters is the shortest name over the limit of 31.
  r = Run("printer add '" + std::string(32, 'n') + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("longer than 31"), std::string::npos) << r.err;
  r = Run("printer add Other --driver " + File("nowhere"));
  EXPECT_EQ(r.status, 1);
  // The message has to name the EPD file that was looked for, not just the directory given.
  EXPECT_NE(r.err.find(File("nowhere") + "/QD5293.epd"), std::string::npos) << r.err;
  // A refused add must not leave an entry behind.
  EXPECT_EQ(Run("printer list").out.find("Other"), std::string::npos);

  EXPECT_EQ(Run("printer remove Office").status, 0);
  // Removing a printer twice is an error, not a silent success.
  r = Run("printer remove Office");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no printer named 'Office'"), std::string::npos) << r.err;
  EXPECT_EQ(Run("printer list").out, "");
  EXPECT_EQ(Run("printer frobnicate").status, 2);
}

TEST_F(Qd5293Command, DefaultsNameEveryFieldAndFollowTheStoredRecord) {
  Result r = Run("devmode defaults --json");
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  const auto& fields = j["record"]["fields"];
  // Equal counts together with each name being found mean the output has no unknown fields either,
  // as long as the names in the table are distinct.
  EXPECT_EQ(fields.size(), qd5293::DevmodeFields().size());
  for (const auto& f : qd5293::DevmodeFields()) EXPECT_TRUE(fields.contains(f.name)) << f.name;
  EXPECT_EQ(fields["dmScale"], 100);
  EXPECT_EQ(fields["dmFields"], 0x1B0F);
  EXPECT_EQ(fields["StampData.Text"], "CONFIDENTIAL");
  EXPECT_EQ(fields["DevHTInfo.ColorInfo.Red.x"], 6810);
  EXPECT_EQ(j["record"]["privatePart"], "valid");

  DriverDevmode stored = Defaults();
  stored.dmPublic.dmCopies = 4;
  Write("stored.bin", &stored, sizeof stored);
  ASSERT_EQ(Run("printer add P").status, 0);
  r = Run("printer set-devmode P " + File("stored.bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run("devmode defaults --printer P --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["record"]["fields"]["dmCopies"], 4);
  // The header is consistent, 188 + 4 = 192 bytes, so the record is refused for being of another
  // kind and not for being cut. Storing does not convert; that is left to the convert command.
  std::vector<BYTE> earlier(192);
  reinterpret_cast<DEVMODEW*>(earlier.data())->dmSize = 188;
  reinterpret_cast<DEVMODEW*>(earlier.data())->dmDriverExtra = 4;
  Write("earlier.bin", earlier.data(), earlier.size());
  r = Run("printer set-devmode P " + File("earlier.bin"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not a record of this driver"), std::string::npos) << r.err;
  r = Run("devmode defaults --printer Nobody");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no printer named 'Nobody'"), std::string::npos) << r.err;
}

TEST_F(Qd5293Command, BrokenRecordFilesAreRefusedByName) {
  DriverDevmode d = Defaults();
  // 40 bytes end inside the device name, before dmSize can be read, so no declared length can be
  // quoted. 1000 bytes include the header, whose 220 + 1048 = 1268 exceeds what the file holds.
  struct Case {
    const char* what;
    size_t bytes;
    const char* message;
  } cases[] = {
      {"header cut", 40, "too short for a job settings record"},
      {"tail cut", 1000,
       "declares 1268 bytes (dmSize 220 + dmDriverExtra 1048) but the file holds 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("broken.bin", &d, c.bytes);
    // The convert entry carries its option with it, so the file name can be appended last for all
    // three.
    for (const char* action : {"show", "validate", "convert --mode 351"}) {
      Result r = Run(std::string("devmode ") + action + " " + File("broken.bin"));
      EXPECT_EQ(r.status, 1) << action;
      EXPECT_NE(r.err.find(File("broken.bin") + ": "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
  Result r = Run("devmode show " + File("missing.bin"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missing.bin: cannot be read"), std::string::npos) << r.err;
}

TEST_F(Qd5293Command, ValidateListsWhatItRefuses) {
  DriverDevmode d = Defaults();
  Write("good.bin", &d, sizeof d);
  Result r = Run("devmode validate " + File("good.bin"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("accepted"), std::string::npos);

  // In a DEVMODE a member counts only when its bit in dmFields is set, so the bits are set along
  // with the values.
  d.dmPublic.dmFields |= DM_COPIES | DM_COLOR;
  // More than the 999 copies the driver reports as its limit, so the value is refused and the
  // earlier 1 is kept.
  d.dmPublic.dmCopies = 5000;
  d.dmPublic.dmColor = 1;
  Write("asks.bin", &d, sizeof d);
  r = Run("devmode validate " + File("asks.bin"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("refused: dmCopies 5000 (kept 1)"), std::string::npos) << r.out;
  // An adjusted colour mode is reported but is not a refusal: the JSON list below holds dmCopies
  // alone.
  EXPECT_NE(r.out.find("ColorMode 1 became 5"), std::string::npos) << r.out;
  r = Run("devmode validate " + File("asks.bin") + " --json -o " + File("settled.bin"));
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["accepted"], false);
  ASSERT_EQ(j["refused"].size(), 1u);
  EXPECT_EQ(j["refused"][0]["field"], "dmCopies");
  EXPECT_EQ(j["record"]["fields"]["dmColor"], 1);
  // The settled record is written in full even though the input was not accepted.
  EXPECT_EQ(qdtest::ReadFileBytes(File("settled.bin")).size(), sizeof(DriverDevmode));
}

TEST_F(Qd5293Command, ConvertBetweenVersions) {
  DriverDevmode d = Defaults();
  d.dmPublic.dmCopies = 3;
  Write("current.bin", &d, sizeof d);
  Result r = Run("devmode convert " + File("current.bin") + " --mode 351 -o " + File("old.bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  std::string old = qdtest::ReadFileBytes(File("old.bin"));
  // The older form is 192 bytes against 1268 for the current one, so most private settings cannot
  // survive the trip. The copies can, which is why the way back checks for 3.
  ASSERT_EQ(old.size(), 192u);
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(old.data())->dmSpecVersion, 0x0320);

  r = Run("devmode convert " + File("old.bin") + " --mode convert --json -o " + File("new.bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["record"]["bytes"], 1268);
  EXPECT_EQ(j["record"]["fields"]["dmCopies"], 3);
  EXPECT_EQ(j["record"]["privatePart"], "valid") << "the rest comes from the defaults";

  r = Run("devmode convert " + File("current.bin") + " --mode convert --public 212 -o " +
          File("212.bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  // With a public size of 212 the output stops there, and no private part follows.
  EXPECT_EQ(qdtest::ReadFileBytes(File("212.bin")).size(), 212u);

  // This mode takes no input file. Its result must match the file that the call at the top of this
  // test left behind.
  r = Run("devmode convert --mode default -o " + File("default.bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(qdtest::ReadFileBytes(File("default.bin")),
            qdtest::ReadFileBytes(File("defaults.bin")));
  // The input is a valid record, so status 2 concerns the mode alone.
  EXPECT_EQ(Run("devmode convert " + File("current.bin") + " --mode 3").status, 2);
}

TEST_F(Qd5293Command, FailedRunLeavesTheOutputAlone) {
  qdtest::WriteFileBytes(File("out.bin"), "keep");
  qdtest::WriteFileBytes(File("bad.bin"), "short");
  // The output exists beforehand, so a command that truncated it before checking its input would
  // lose the text.
  Result failed = Run("devmode convert " + File("bad.bin") + " --mode 351 -o " + File("out.bin"));
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(qdtest::ReadFileBytes(File("out.bin")), "keep");
  Result r = Run("devmode defaults -o " + File("no/dir/out.bin"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no/dir/out.bin"), std::string::npos) << r.err;
}

// What a reader of the FIFO at path gets while run() runs. The test holds a writer end of its
// own until then, so the reader never sees the end before the command has opened the FIFO,
// and always sees it afterwards, whether the command wrote there or not.
std::string ReadFifoWhile(const std::string& path, const std::function<void()>& run) {
  // The read end must be opened first: a non-blocking open for writing fails while a FIFO has no
  // reader. Close-on-exec keeps both descriptors out of the commands that run() starts. Blocking
  // mode is restored afterwards so that reads wait for data.
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int keeper = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  EXPECT_GE(reader, 0);
  EXPECT_GE(keeper, 0);
  ::fcntl(reader, F_SETFL, 0);
  // Reading happens on another thread because a pipe holds a limited amount; without it a command
  // with more output than that would block and run() would not return.
  std::future<std::string> got = std::async(std::launch::async, [reader] {
    std::string bytes;
    char buffer[65536];
    // A read of 0 means the last writer has closed; an error ends the loop as well.
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    return bytes;
  });
  run();
  ::close(keeper);
  // This waits for the end of the data, so it has to follow the closing of the test's own writer,
  // or it would wait forever. The read end stays open until the thread is done with it.
  std::string bytes = got.get();
  ::close(reader);
  return bytes;
}

// Every command that writes an output file writes into a FIFO (a reader, a printer port) as
// it finds it, and through a link to the link's target, which keeps the link: both get what a
// regular file gets.
TEST_F(Qd5293Command, OutputFilesMayBeFifosOrLinks) {
  namespace fs = std::filesystem;
  // Serves as the input of the decode case below.
  ASSERT_EQ(Run("print --blank 1 -o " + File("blank.prn")).status, 0);
  ASSERT_TRUE(fs::create_directory(File("pages")));
  struct Output {
    std::string command;  // '@' stands for the output file
    std::string file;
  };
  // The decode command takes a directory, so its entry has no '@' and names the file inside that
  // directory which is swapped for a link and a FIFO.
  const Output outputs[] = {
      {"print --blank 1 -o @", "out"},
      {"devmode defaults -o @", "out"},
      {"sheet --script '" + qdtest::Script("options.sheet") + "' -o @", "out"},
      {"decode " + File("blank.prn") + " -o " + File("pages"), "pages/report.json"},
  };
  for (const Output& o : outputs) {
    SCOPED_TRACE(o.command);
    const std::string path = File(o.file);
    std::string command = o.command;
    if (const size_t at = command.find('@'); at != std::string::npos) command.replace(at, 1, path);
    Result r = Run(command);
    ASSERT_EQ(r.status, 0) << r.err;
    // The first run, into a path with nothing there, sets what the later two must reproduce, so
    // the commands have to give the same bytes on each run.
    const std::string wanted = qdtest::ReadFileBytes(path);
    ASSERT_FALSE(wanted.empty());
    fs::remove(path);

    fs::create_directories(File("elsewhere"));
    // The old content shows that the target is replaced and not appended to.
    qdtest::WriteFileBytes(File("elsewhere/real"), "old");
    fs::create_symlink(File("elsewhere/real"), path);
    r = Run(command);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(path)) << "the link stays";
    EXPECT_EQ(qdtest::ReadFileBytes(File("elsewhere/real")), wanted);
    fs::remove(path);

    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // A command that put a new file in the FIFO's place would leave this reader with nothing.
    const std::string read = ReadFifoWhile(path, [&] { r = Run(command); });
    EXPECT_EQ(r.status, 0) << r.err;
    // The status is taken without following links, so it describes what stands at the path itself.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path))) << "the FIFO stays";
    EXPECT_EQ(read.size(), wanted.size());
    // Comparing inside a boolean keeps a failure from dumping the raw output into the log.
    EXPECT_TRUE(read == wanted) << "the FIFO's reader gets the output";
    // Three of the cases share one path, so it must be free again for the next.
    fs::remove(path);
  }
}

}  // namespace
