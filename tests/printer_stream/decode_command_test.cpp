// qd5293 decode as a user runs it: files in, pictures and report out, exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "files.h"
#include "stream_builder.h"
#include "temp_home.h"

namespace {

using decodertest::EndJob;
using decodertest::EndPage;
using decodertest::RawImage;
using decodertest::Start;
using decodertest::StartCommands;
using nlohmann::json;
namespace fs = std::filesystem;

// The status is the tool's exit code, or -1 if it didn't exit normally, for instance when a signal
// ended it.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// The arguments go through the shell as written, so a test can put an input redirection in them.
// Both output streams land in files in the test's directory, and a second run there overwrites
// them.
Result RunTool(const qdtest::TempDir& dir, const std::string& arguments) {
  std::string command = std::string(QD5293_TOOL) + " decode " + arguments + " >" +
                        dir.File("stdout") + " 2>" + dir.File("stderr");
  int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, qdtest::ReadFileBytes(dir.File("stdout")),
          qdtest::ReadFileBytes(dir.File("stderr"))};
}

// The row is 64 bytes, eight two-colour blocks of 8 bytes, hence 32 pixels wide. The first block
// is solid (0x10, 0x20, 0x30), since its map is zero, and the other seven are white. The explicit
// length 8 keeps the two zero map bytes in the string.
std::string TwoPages() {
  std::string row = std::string("\x10\x20\x30\xFF\xFF\xFF\x00\x00", 8) + std::string(56, '\xFF');
  return StartCommands({}) + RawImage(false, 0, 64, row) + EndPage() + RawImage(false, 8, 64, row) +
         EndPage() + EndJob();
}

// Without -o the output directory is the input's path with .pages appended.
TEST(DecodeCommand, WritesOnePictureAPageAndTheReport) {
  qdtest::TempDir dir;
  qdtest::WriteFileBytes(dir.File("job.prn"), TwoPages());
  Result r = RunTool(dir, dir.File("job.prn"));
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path pages = dir.File("job.prn.pages");
  EXPECT_TRUE(fs::exists(pages / "page-1.png"));
  EXPECT_TRUE(fs::exists(pages / "page-2.png"));
  json report = json::parse(qdtest::ReadFileBytes((pages / "report.json").string()));
  EXPECT_TRUE(report["complete"].get<bool>());
  ASSERT_EQ(report["pages"].size(), 2u);
  EXPECT_EQ(report["pages"][0]["png"], "page-1.png");
  EXPECT_EQ(report["pages"][0]["image_commands"], 1);
  // The paper table of the shipped device description puts the page on an A4 sheet.
  EXPECT_EQ(report["pages"][0]["picture"]["sheet"]["name"], "A4");
  EXPECT_EQ(report["pages"][0]["picture"]["width"], 2480);
  EXPECT_EQ(report["jobs"][0]["settings"]["paper"]["code"], 9);
  // One raw image command on each of the two pages, counted over the whole job.
  EXPECT_EQ(report["jobs"][0]["compression"]["raw_commands"], 2);
  EXPECT_NE(r.out.find("2 pages, complete"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("page-2.png"), std::string::npos) << r.out;
}

TEST(DecodeCommand, JsonOutputAndTheImageAlone) {
  qdtest::TempDir dir;
  qdtest::WriteFileBytes(dir.File("job.prn"), TwoPages());
  // With "-" the job comes from standard input, here redirected by the shell.
  Result r =
      RunTool(dir, "--json --image-only -o " + dir.File("out") + " - <" + dir.File("job.prn"));
  ASSERT_EQ(r.status, 0) << r.err;
  // Parsing the whole of standard output also proves that --json prints nothing but the report
  // there; extra text would make the parse throw.
  json report = json::parse(r.out);
  // 32 is the width of the image itself, against 2480 when the page is placed on its A4 sheet.
  EXPECT_EQ(report["pages"][1]["picture"]["width"], 32);
  EXPECT_TRUE(report["pages"][1]["picture"]["sheet"].is_null());
  EXPECT_EQ(report, json::parse(qdtest::ReadFileBytes(dir.File("out/report.json"))));
}

TEST(DecodeCommand, ABadStreamNamesTheOffsetAndKeepsThePagesSoFar) {
  qdtest::TempDir dir;
  std::string stream = TwoPages();
  stream.resize(stream.size() - 5);  // inside the second page's end-of-page planes command
  qdtest::WriteFileBytes(dir.File("cut.prn"), stream);
  Result r = RunTool(dir, dir.File("cut.prn") + " -o " + dir.File("out"));
  EXPECT_EQ(r.status, 1);
  // After the resize, stream.size() is the cut point: the error names the end of the shortened
  // stream, where the next byte was needed.
  EXPECT_NE(r.err.find("error at offset " + std::to_string(stream.size())), std::string::npos)
      << r.err;
  json report = json::parse(qdtest::ReadFileBytes(dir.File("out/report.json")));
  EXPECT_FALSE(report["complete"].get<bool>());
  EXPECT_EQ(report["error"]["offset"], stream.size());
  ASSERT_EQ(report["pages"].size(), 2u);
  EXPECT_TRUE(report["pages"][0]["complete"].get<bool>());
  // The second page has its image but not its end, so it is still listed and its picture written,
  // marked incomplete; the first keeps its complete mark.
  EXPECT_FALSE(report["pages"][1]["complete"].get<bool>());
  EXPECT_TRUE(fs::exists(dir.File("out/page-2.png")));
  EXPECT_NE(r.out.find("(incomplete)"), std::string::npos) << r.out;
}

TEST(DecodeCommand, HelpAndWrongArguments) {
  qdtest::TempDir dir;
  Result help = RunTool(dir, "--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"-o DIR", "--json", "--epd EPDFILE", "--image-only", "Exit status"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // Status 2 covers an unknown option, no input at all, and empty standard input without -o.
  EXPECT_EQ(RunTool(dir, "--frobnicate x").status, 2);
  EXPECT_EQ(RunTool(dir, "").status, 2);
  EXPECT_EQ(RunTool(dir, "- </dev/null").status, 2);
  // A file that can't be found gives status 1, as a bad stream does, and not the 2 of wrong
  // arguments.
  Result missing = RunTool(dir, dir.File("absent.prn"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("absent.prn"), std::string::npos) << missing.err;
}

}  // namespace
