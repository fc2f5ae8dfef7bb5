// Output files a user names: whatever the path is (nothing yet, a regular file, links, a
// FIFO, a device, a directory), both ways of writing one (a whole block at once, and a print
// job's output) leave the path what it was and the output where it belongs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files.h"
#include "platform/output_file.h"
#include "platform/print_job.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;

const std::string kOutput = "printer data\n";

// How the output is written: false with the message when it fails.
using Writer = std::function<bool(const std::string& path, std::string* error)>;

bool WriteWhole(const std::string& path, std::string* error) {
  return platform::WriteOutputFile(path, kOutput.data(), kOutput.size(), error);
}

bool WriteAsJob(const std::string& path, std::string* error) {
  std::unique_ptr<platform::JobOutput> out = platform::FileJobOutput(path);
  const size_t half = kOutput.size() / 2;
  if (!out->Write(kOutput.data(), half) ||
      !out->Write(kOutput.data() + half, kOutput.size() - half)) {
    *error = out->LastError();
    out->Discard();
    return false;
  }
  return out->Finish(error);
}

struct Target {
  const char* what;
  // Makes the target at path in dir; returns what must afterwards be read to see the output
  // ("" when nothing can be read back).
  std::function<std::string(const qdtest::TempDir& dir, const std::string& path)> make;
  // Checks the path (and what it leads to) after a successful write.
  std::function<void(const qdtest::TempDir& dir, const std::string& path)> check;
  bool fails = false;
  // Written through to /dev/null, which is then checked to be the system's null device first.
  bool throughDevNull = false;
};

ino_t Inode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

bool OnlyEntries(const qdtest::TempDir& dir, size_t count) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++n;
  return n == count;
}

const Target kTargets[] = {
    {"nothing there yet", [](const auto&, const std::string& path) { return path; },
     [](const auto& dir, const std::string& path) {
       EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
       EXPECT_TRUE(OnlyEntries(dir, 1)) << "no temporary file is left behind";
     }},
    {"a regular file, replaced whole",
     [](const auto&, const std::string& path) {
       qdtest::WriteFileBytes(path, "an older and longer output");
       return path;
     },
     [](const auto& dir, const std::string& path) {
       EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
       EXPECT_TRUE(OnlyEntries(dir, 1)) << "no temporary file is left behind";
     }},
    {"a link to a regular file elsewhere",
     [](const auto& dir, const std::string& path) {
       fs::create_directory(dir.File("elsewhere"));
       qdtest::WriteFileBytes(dir.File("elsewhere/real"), "old");
       fs::create_symlink(dir.File("elsewhere/real"), path);
       return dir.File("elsewhere/real");
     },
     [](const auto& dir, const std::string& path) {
       ASSERT_TRUE(fs::is_symlink(path));
       EXPECT_EQ(fs::read_symlink(path), dir.File("elsewhere/real"));
     }},
    {"relative links to a file not there yet",
     [](const auto& dir, const std::string& path) {
       fs::create_directory(dir.File("sub"));
       fs::create_symlink("sub/second", path);
       fs::create_symlink("target", dir.File("sub/second"));
       return dir.File("sub/target");
     },
     [](const auto& dir, const std::string& path) {
       EXPECT_TRUE(fs::is_symlink(path));
       EXPECT_TRUE(fs::is_symlink(dir.File("sub/second")));
       EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File("sub/target"))));
     }},
    {"a FIFO, read as it is written",
     [](const auto&, const std::string& path) {
       EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
       return std::string();
     },
     [](const auto&, const std::string& path) {
       EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path)));
     }},
    // Through a link, so that a writer that replaced what it finds would replace the link and
    // never the system's device.
    {"a link to a character device",
     [](const auto&, const std::string& path) {
       fs::create_symlink("/dev/null", path);
       return std::string();
     },
     [](const auto&, const std::string& path) {
       EXPECT_TRUE(fs::is_symlink(path));
       EXPECT_TRUE(fs::is_character_file("/dev/null"));
     },
     false, true},
    {"a directory",
     [](const auto&, const std::string& path) {
       fs::create_directory(path);
       return std::string();
     },
     [](const auto&, const std::string& path) { EXPECT_TRUE(fs::is_directory(path)); }, true},
    {"a loop of links",
     [](const auto& dir, const std::string& path) {
       fs::create_symlink("loop-b", path);
       fs::create_symlink("out", dir.File("loop-b"));
       return std::string();
     },
     [](const auto&, const std::string& path) { EXPECT_TRUE(fs::is_symlink(path)); }, true},
};

TEST(OutputFile, EveryKindOfPathKeepsWhatItIsAndGetsTheOutput) {
  const std::pair<const char*, Writer> writers[] = {{"whole", WriteWhole},
                                                    {"print job", WriteAsJob}};
  for (const auto& [how, write] : writers) {
    for (const Target& t : kTargets) {
      SCOPED_TRACE(std::string(how) + ": " + t.what);
      if (t.throughDevNull && !fs::is_character_file("/dev/null")) {
        ADD_FAILURE() << "/dev/null is no character device on this machine; not written";
        continue;
      }
      qdtest::TempDir dir;
      const std::string path = dir.File("out");
      const std::string readBack = t.make(dir, path);
      const bool isFifo = fs::is_fifo(fs::symlink_status(path));
      const ino_t before = fs::exists(readBack) ? Inode(readBack) : 0;
      // The FIFO's reader is there before the writer, and reads once the writer is done
      // (the output fits the pipe), so that no writer can leave it waiting.
      const int reader = isFifo ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
      if (isFifo) {
        ASSERT_GE(reader, 0);
      }
      std::string error;
      const bool written = write(path, &error);
      if (isFifo) {
        char got[256];
        const ssize_t n = ::read(reader, got, sizeof got);
        ::close(reader);
        EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), kOutput)
            << "the FIFO's reader gets the output";
      }
      if (t.fails) {
        EXPECT_FALSE(written);
        EXPECT_NE(error.find(dir.path()), std::string::npos) << error;
      } else {
        ASSERT_TRUE(written) << error;
        if (!readBack.empty()) {
          EXPECT_EQ(qdtest::ReadFileBytes(readBack), kOutput);
          if (before != 0) {
            EXPECT_NE(Inode(readBack), before) << "replaced, not rewritten in place";
          }
        }
      }
      t.check(dir, path);
    }
  }
}

}  // namespace
