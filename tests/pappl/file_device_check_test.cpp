// File devices may write only into directories below their directory, and name each job's
// file by its id and title.
#include "file_device_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "job_output.h"
#include "temp_home.h"

namespace {

// Runs two tables of cases, one through FileDeviceRefusal, which returns an empty string for a
// device URI that may be used and a reason for one that may not, the other through OutputFileName,
// which builds a file name from a job's id, title and outcome. The first needs real directories,
// because its answers depend on what exists on disk and where a link leads; the second works on
// strings alone.
TEST(FileDeviceCheck, OnlyDirectoriesBelowTheDirectoryPass) {
  qdtest::TempDir dir;
  const std::string out = dir.File("out");
  std::filesystem::create_directories(out + "/jobs");
  // The link lies inside the allowed directory but leads out of it, so comparing path text alone
  // would accept it. Without the link that case would be refused merely as missing, hence the
  // ASSERT.
  ASSERT_EQ(::symlink("/etc", (out + "/etc").c_str()), 0);
  const struct {
    std::string uri;
    bool allowed;
  } cases[] = {
      {"file://" + out, true},
      {"file://" + out + "/jobs", true},
      {"file://" + out + "/jobs?ext=prn", true},
      {"file:" + out + "/jobs/", true},
      {"socket://printer.local:9100", true},
      {"usb://Maker/Model?serial=1", true},
      {"file://" + out + "/jobs/new.prn", false},  // not a directory
      {"file://" + dir.path(), false},
      {"file://" + out + "-other", false},
      {"file://" + out + "/../x", false},
      {"file://" + out + "/etc", false},  // out through a symbolic link
      {"file://host" + out, false},
      {"file://" + out + "/%2e%2e/x", false},
      {"file://", false},
  };
  for (const auto& c : cases) {
    const std::string refusal = qdpappl::FileDeviceRefusal(c.uri, out);
    EXPECT_EQ(refusal.empty(), c.allowed) << c.uri << ": " << refusal;
    // The reason names the rule and the directory.
    if (!c.allowed) {
      EXPECT_NE(refusal.find("below " + out), std::string::npos) << refusal;
    }
  }
  // An empty allowed directory permits no file URI, even one naming an existing directory.
  EXPECT_FALSE(qdpappl::FileDeviceRefusal("file://" + out, "").empty());
}

TEST(FileDeviceCheck, JobFilesAreNamedByIdAndSanitisedTitle) {
  using qdpappl::JobEnd;
  const struct {
    int id;
    std::string title;
    JobEnd end;
    std::string name;
  } cases[] = {
      {7, "doc.pdf", JobEnd::kComplete, "7-doc.pdf.prn"},
      {8, "doc.pdf", JobEnd::kCanceled, "8-doc.pdf.canceled.prn"},
      {9, "doc.pdf", JobEnd::kFailed, "9-doc.pdf.failed.prn"},
      {10, "/home/u/My Report (v2).pdf", JobEnd::kComplete, "10-My_Report__v2_.pdf.prn"},
      {11, "../../etc/passwd", JobEnd::kComplete, "11-passwd.prn"},
      {12, "..hidden", JobEnd::kComplete, "12-hidden.prn"},
      {13, "", JobEnd::kComplete, "13.prn"},
      {14, "caf\xc3\xa9\n", JobEnd::kComplete, "14-caf___.prn"},
      {15, std::string(100, 'x'), JobEnd::kComplete, "15-" + std::string(64, 'x') + ".prn"},
  };
  // The title loses its path and leading dots, and unsuitable bytes become underscores one by one:
  // the two bytes of é and the newline give three. An empty title drops the dash too.
  for (const auto& c : cases) {
    EXPECT_EQ(qdpappl::OutputFileName(c.id, c.title, c.end), c.name) << c.title;
  }
}

}  // namespace
