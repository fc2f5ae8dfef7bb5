// The resource compiler refuses a faulty script with the line and the fault, and writes no
// output then; a good script compiles into a blob the loaders read.
#include <cstdio>
#include <filesystem>

#include "files.h"
#include "temp_home.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// Runs the resource compiler as a child process on scripts written to a temporary directory, and
// judges it by its exit status, its messages and the file it leaves. Compile starts the process
// and hands status and text back in a CompilerRun. The test goes through the faulty scripts first
// and ends with a good one, which shows that the compiler does not simply refuse everything.
struct CompilerRun {
  int status;
  std::string output;
};

CompilerRun Compile(const std::string& script, const std::string& out) {
  // Error output is joined to standard output, because the pipe carries only the latter and the
  // messages are wanted from both.
  std::string command = std::string(QDRC_PATH) + " '" + script + "' '" + out + "' 2>&1";
  // The status stays at -1 if the process cannot be started, so that a failed start never passes
  // for success.
  CompilerRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  // pclose gives a wait status and not the plain exit code (on Linux an exit code of 1 arrives as
  // 256), so callers should only tell zero from non-zero.
  run.status = pclose(pipe);
  return run;
}

TEST(ResourceCompiler, FaultyScriptsAreRefusedWithTheirLine) {
  qdtest::TempDir dir;
  const std::string picture =
      qdtest::ReadFileBytes(std::string(QD_RESOURCE_IMAGES) + "/printer.png");
  // The scripts name three pictures: this real one, a text file posing as a picture, and
  // missing.png, which is deliberately never written.
  qdtest::WriteFileBytes(dir.File("printer.png"), picture);
  qdtest::WriteFileBytes(dir.File("broken.png"), "not a picture");
  struct Case {
    const char* script;
    const char* message;
  };
  // Lines count from 1, and a message need only occur somewhere in the output. The button outside
  // its dialog starts at 40 and is 20 wide, so it ends at 60 in a dialog 50 wide.
  const Case cases[] = {
      {"FROB 1\n", "line 1: unknown statement 'FROB'"},
      {"STRINGTABLE\nBEGIN\n  7 \"a\"\n  7 \"b\"\nEND\n", "line 4: string 7 is defined twice"},
      {"STRINGTABLE\nBEGIN\n  7 \"open\nEND\n", "line 3: unterminated text"},
      {"ICON 5 \"missing.png\"\n", "missing.png: cannot be opened"},
      {"ICON 5 \"broken.png\"\n", "broken.png: is neither a PNG nor a BMP file"},
      {"DIALOG 10 0 0 50 50\nBEGIN\n  PUSHBUTTON 1 \"OK\" 40 40 20 14\nEND\n",
       "line 3: control 1 lies outside its dialog"},
      {"DIALOG 10 0 0 50 50\nBEGIN\n  CHECKBOX 3 \"a\" 1 1 9 9\n  CHECKBOX 3 \"b\" 1 12 9 9\nEND\n",
       "line 4: control 3 appears twice in dialog 10"},
      {"DIALOG 10 0 0 50 50\nBEGIN\n  EDITTEXT 3 1 1 9 9 SETBUDDYINT\nEND\n",
       "line 3: unknown flag 'SETBUDDYINT'"},
      {"DIALOG 10 0 0 50 50\nBEGIN\n  ICON 3 77 1 1 9 9\nEND\n",
       "shows icon 77, which is not defined"},
      {"DIALOG 10 0 0 50 50\nBEGIN\n  LTEXT 3 \"a\" 1 1 x 9\nEND\n", "line 3: 'x' is not a number"},
      {"DIALOG 10 0 0 50 50\nBEGIN\n", "the script ends inside a block"},
  };
  for (const Case& c : cases) {
    qdtest::WriteFileBytes(dir.File("bad.rc"), c.script);
    CompilerRun run = Compile(dir.File("bad.rc"), dir.File("bad.res"));
    EXPECT_NE(run.status, 0) << c.script;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << "got: " << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.res"))) << "no output for a faulty script";
  }
  qdtest::WriteFileBytes(
      dir.File("good.rc"),
      "STRINGTABLE\nBEGIN\n  7 \"seven\" // a comment\nEND\nICON 5 \"printer.png\"\n"
      "DIALOG 10 0 0 50 50\nSTYLE POPUP\nCAPTION \"Small\"\nBEGIN\n  ICON 3 5 1 1 21 20\nEND\n");
  CompilerRun good = Compile(dir.File("good.rc"), dir.File("good.res"));
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_GT(qdtest::ReadFileBytes(dir.File("good.res")).size(), 16u);
}

}  // namespace
}  // namespace uitest
