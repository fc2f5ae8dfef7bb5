// rastertoqd5293 run as the CUPS scheduler runs a filter: job-id user title copies options
// [file], raster on standard input or in the file, printer data on standard output, messages
// on standard error with CUPS' prefixes. The printer data are read back by the decoder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "files.h"
#include "raster_writer.h"
#include "temp_home.h"

namespace {

using qdcupstest::PageHeader;
using qdcupstest::RasterPage;

struct Result {
  // The exit code, or -1 if the shell that ran the filter did not exit normally.
  int status;
  std::string out;
  std::vector<std::string> messages;  // standard error, line by line
};

// Each test works in a temporary directory of its own, which holds the raster, the captured output
// and the decoder's report. A test writes a raster, runs the filter on it and then checks the
// messages, the exit code and the decoded printer data.
class FilterContract : public ::testing::Test {
 protected:
  // Runs the filter with the arguments (already quoted for the shell) and standard input from
  // the file (none: /dev/null).
  Result Run(const std::string& arguments, const std::string& input = "/dev/null") {
    const std::string out = dir_.File("out.prn");
    const std::string err = dir_.File("err.txt");
    // TMPDIR points into the test's directory, so whatever the filter stores temporarily can be
    // inspected after the run. The arguments go to the shell unchanged; a caller must quote blanks
    // and empty strings itself.
    const std::string command = "TMPDIR='" + dir_.path() + "' '" QD_FILTER "' " + arguments +
                                " <'" + input + "' >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, qdtest::ReadFileBytes(out), {}};
    std::istringstream lines(qdtest::ReadFileBytes(err));
    // getline strips the line end, so the messages are compared without it.
    for (std::string line; std::getline(lines, line);) r.messages.push_back(line);
    return r;
  }
  nlohmann::json Decode(const std::string& data) {
    const std::string file = dir_.File("decoded.prn");
    qdtest::WriteFileBytes(file, data);
    const std::string report = dir_.File("report.json");
    const std::string command = "'" QD_TOOL "' decode --json -o '" + dir_.File("pages") + "' '" +
                                file + "' >'" + report + "'";
    // A failure here does not stop the helper. If the report is then not valid JSON, parse throws
    // and the test ends there.
    EXPECT_EQ(std::system(command.c_str()), 0) << "the printer data do not decode";
    return nlohmann::json::parse(qdtest::ReadFileBytes(report));
  }
  std::string Raster(const std::vector<RasterPage>& pages) {
    // The name is the same for each call, so a test can work with only one raster file at a time.
    const std::string file = dir_.File("job.ras");
    EXPECT_TRUE(qdcupstest::WriteRaster(file, pages));
    return file;
  }

  qdtest::TempDir dir_;
};

bool HasLine(const Result& r, const std::string& start) {
  for (const std::string& line : r.messages) {
    // Matches the start of a line only, so "PAGE: 1 2" would also accept a longer number such as
    // "PAGE: 1 20".
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

// Every line the scheduler reads carries a prefix it knows.
void ExpectOnlyPrefixedLines(const Result& r) {
  for (const std::string& line : r.messages) {
    bool known = false;
    for (const char* prefix : {"ERROR: ", "WARNING: ", "INFO: ", "DEBUG: ", "PAGE: "}) {
      known = known || line.rfind(prefix, 0) == 0;
    }
    EXPECT_TRUE(known) << line;
  }
}

// A6 at 300 dpi: small pages that still go through every module.
cups_page_header2_t A6(bool grey = false) { return PageHeader("A6", 297.64, 419.53, 300, grey); }

TEST_F(FilterContract, PrintsEveryPageWithTheJobsCopiesAndOptions) {
  const std::string raster =
      Raster({{A6(), 200, 30, 30, 0}, {A6(), 20, 20, 200, 0}, {A6(), 255, 255, 255, 0}});
  // The 2 is the copy count. It must come back in the PAGE lines, as in "PAGE: 3 2" for page 3,
  // and in the decoded settings.
  Result r = Run("42 alice 'Quarterly report' 2 'TonerSave=True ImageCompression=False'", raster);
  ASSERT_EQ(r.status, 0) << (r.messages.empty() ? "" : r.messages.back());
  ExpectOnlyPrefixedLines(r);
  EXPECT_TRUE(HasLine(r, "PAGE: 1 2"));
  EXPECT_TRUE(HasLine(r, "PAGE: 3 2"));
  EXPECT_FALSE(HasLine(r, "ERROR:"));

  const nlohmann::json report = Decode(r.out);
  ASSERT_TRUE(report["complete"].get<bool>()) << report["error"];
  EXPECT_EQ(report["pages"].size(), 3u);
  const auto& settings = report["jobs"][0]["settings"];
  EXPECT_EQ(settings["copies"], 2);
  // A6's printable area at 300 dpi.
  EXPECT_EQ(settings["image_size"], (nlohmann::json{{"width", 1152}, {"length", 1648}}));
  EXPECT_EQ(settings["print_mode"]["resolution"], 300);
  EXPECT_EQ(settings["toner_save"], true);
  EXPECT_EQ(report["jobs"][0]["compression"]["compressed_commands"], 0);
  // Guards the check above: no compressed commands means something only if image data were sent at
  // all.
  EXPECT_GT(report["jobs"][0]["compression"]["raw_commands"], 0);
  // The red band reaches the printer in the colour planes: magenta and yellow.
  EXPECT_GT(report["pages"][0]["colour_block_rows"], 0);
  const nlohmann::json& planes = report["pages"][0]["planes"];
  EXPECT_NE(std::find(planes.begin(), planes.end(), "magenta"), planes.end()) << planes;
  EXPECT_NE(std::find(planes.begin(), planes.end(), "yellow"), planes.end()) << planes;
  // The white page is still one of the three pages counted above; only its image data are left
  // out.
  EXPECT_EQ(report["pages"][2]["image_commands"], 0) << "a white page sends no image data";
  // The filter's private printer store is gone with it.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().filename().string().rfind("qd5293-", 0), std::string::npos)
        << entry.path() << " left behind";
  }
}

TEST_F(FilterContract, ReadsTheFileArgumentAndFollowsSettingsFromPageToPage) {
  // Width and height are swapped and the page is grey, so both the orientation and the print mode
  // change between the pages.
  cups_page_header2_t landscape = PageHeader("A6", 419.53, 297.64, 300, true);
  const std::string raster = Raster({{A6(), 200, 30, 30, 0}, {landscape, 0, 0, 0, 0}});
  // Standard input stays at /dev/null, so the pages can only have come from the file argument.
  Result r = Run("7 bob title 1 '' '" + raster + "'");
  ASSERT_EQ(r.status, 0) << (r.messages.empty() ? "" : r.messages.back());
  const nlohmann::json report = Decode(r.out);
  ASSERT_EQ(report["pages"].size(), 2u);
  EXPECT_EQ(report["jobs"][0]["settings"]["orientation"], "portrait");
  // The second page's settings reach the printer before it: landscape, the black mode.
  const nlohmann::json& second = report["pages"][1];
  // Must hold before the lookups below, since operator[] on a const JSON object may not be used
  // with a missing key.
  ASSERT_TRUE(second.contains("settings"));
  EXPECT_EQ(second["settings"]["orientation"], "landscape");
  EXPECT_EQ(second["planes"], nlohmann::json::array({"black"}));
  EXPECT_GT(second["image"]["width"], second["image"]["length"]);
}

TEST_F(FilterContract, RefusesBadArgumentsAndInputWithCupsErrorLines) {
  const std::string text = dir_.File("letter.txt");
  qdtest::WriteFileBytes(text, "Dear printer,\nthis is not raster.\n");
  const std::string raster = Raster({{A6(), 0, 0, 0, 0}});
  struct Case {
    const char* name;
    std::string arguments;
    std::string input;
    const char* message;
  };
  // The filter takes five or six arguments; the first two rows pass four and seven. The rows with
  // a bad copy count come with a valid raster, so the count is the only reason to refuse. An empty
  // input is reported like a file of the wrong type.
  const std::vector<Case> cases = {
      {"too few arguments", "1 user title 1", "/dev/null", "usage"},
      {"too many arguments", "1 user title 1 '' a b", "/dev/null", "usage"},
      {"copies not a count", "1 user title none ''", raster, "copies"},
      {"no copies", "1 user title 0 ''", raster, "copies"},
      {"missing file", "1 user title 1 '' '" + dir_.File("gone.ras") + "'", "/dev/null",
       "cannot open"},
      {"not raster", "1 user title 1 ''", text, "not CUPS raster"},
      {"empty input", "1 user title 1 ''", "/dev/null", "not CUPS raster"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = Run(c.arguments, c.input);
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(r.messages.empty());
    // The error has to be the last message, and the fragment from the table must appear in that
    // same line.
    EXPECT_EQ(r.messages.back().rfind("ERROR: ", 0), 0u) << r.messages.back();
    EXPECT_NE(r.messages.back().find(c.message), std::string::npos) << r.messages.back();
    EXPECT_TRUE(r.out.empty()) << "no printer data for a job that cannot start";
    ExpectOnlyPrefixedLines(r);
  }
}

TEST_F(FilterContract, APageItCannotPrintEndsTheJobWithAnError) {
  const std::string raster =
      Raster({{A6(), 0, 0, 0, 0}, {PageHeader("A6", 297.64, 419.53, 1200), 0, 0, 0, 8}});
  Result r = Run("1 user title 1 ''", raster);
  EXPECT_EQ(r.status, 1);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(r.messages.back().rfind("ERROR: page 2: ", 0), 0u) << r.messages.back();
  // The first page was finished and reported before the 1200 dpi page ended the job.
  EXPECT_TRUE(HasLine(r, "PAGE: 1 1"));
}

TEST_F(FilterContract, ARasterThatEndsInsideAPageIsReported) {
  RasterPage cut{A6(), 200, 30, 30, 0};
  // The header still describes a full A6 page, about 1748 lines at 300 dpi (419.53 / 72 x 300),
  // but only 100 are written.
  cut.lines = 100;
  Result r = Run("1 user title 1 ''", Raster({{A6(), 0, 0, 0, 0}, cut}));
  EXPECT_EQ(r.status, 1);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_NE(r.messages.back().find("ERROR: the raster ends inside page 2"), std::string::npos)
      << r.messages.back();
}

// The scheduler cancels a job with SIGTERM: the page printed so far is ended properly and
// the printer data stay a whole job.
TEST_F(FilterContract, ATerminationRequestEndsTheJobAfterThePageInProgress) {
  // Held in memory so that it can be sent through a pipe that stays open, which a redirected file
  // could not imitate.
  const std::string page = qdtest::ReadFileBytes(Raster({{A6(), 200, 30, 30, 0}}));
  int input[2], errors[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(errors), 0);
  const std::string out = dir_.File("out.prn");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child connects the pipes and the output file to its standard streams and becomes the
  // filter. With five arguments and no file name, the filter reads standard input. Exit code 127
  // means it could not be started.
  if (child == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::close(input[1]);
    ::close(errors[0]);
    ::setenv("TMPDIR", dir_.path().c_str(), 1);
    ::execl(QD_FILTER, "rastertoqd5293", "1", "user", "title", "1", "", nullptr);
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(errors[1]);
  // The first page, then nothing more: the filter waits for the next header.
  ASSERT_EQ(::write(input[1], page.data(), page.size()), static_cast<ssize_t>(page.size()));
  std::string messages;
  char buffer[4096];
  // The signal is sent only after the first page has been reported; an earlier one could arrive
  // before there is a page to keep.
  while (messages.find("PAGE: 1 1\n") == std::string::npos) {
    const ssize_t n = ::read(errors[0], buffer, sizeof buffer);
    // A result of 0 means that the filter closed its messages too early; failing here prevents an
    // endless loop.
    ASSERT_GT(n, 0) << messages;
    messages.append(buffer, static_cast<size_t>(n));
  }
  ::kill(child, SIGTERM);
  // Reads on until the filter ends. That end is seen only because the parent has closed its own
  // copy of the write end, and emptying the pipe keeps the filter from blocking on a full one.
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;) {
    messages.append(buffer, static_cast<size_t>(n));
  }
  int status = 0;
  // The input pipe is closed only after this wait, so the filter cannot have stopped because its
  // input ended.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(input[1]);
  ::close(errors[0]);
  ASSERT_TRUE(WIFEXITED(status)) << messages;
  // A cancelled job is not a failure: the exit code is 0.
  EXPECT_EQ(WEXITSTATUS(status), 0) << messages;
  EXPECT_NE(messages.find("INFO: Job cancelled after 1 pages"), std::string::npos) << messages;
  const nlohmann::json report = Decode(qdtest::ReadFileBytes(out));
  EXPECT_TRUE(report["complete"].get<bool>());
  EXPECT_EQ(report["pages"].size(), 1u);
}

}  // namespace
