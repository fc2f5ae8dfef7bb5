// How every qd5293 sub-command reads its arguments and reports what does not fit: one parser
// and one error path, so the same mistake reads alike in every command.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "files.h"
#include "temp_home.h"
#include "tool_result.h"

namespace {

using Result = qdtest::ToolResult;

class Qd5293Arguments : public ::testing::Test {
 protected:
  Result Run(const std::string& arguments) {
    return qdtest::RunTool(home_.path(), arguments, dir_.File("stderr.txt"));
  }
  std::string File(const std::string& name) { return dir_.File(name); }

  qdtest::TempHome home_;
  qdtest::TempDir dir_;
};

constexpr const char* kCommands[] = {"epd",   "devmode",    "printer", "decode",  "caps",
                                     "print", "spool-dump", "sheet",   "settings"};

// --help or -h anywhere, before or after other (even wrong) arguments, shows the command's
// help on stdout and nothing else.
TEST_F(Qd5293Arguments, HelpAnywhereShowsTheCommandsUsage) {
  for (const char* command : kCommands) {
    for (const std::string tail : {"--help", "-h", "--frobnicate --help", "x y z -h"}) {
      SCOPED_TRACE(std::string(command) + " " + tail);
      Result r = Run(std::string(command) + " " + tail);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out.rfind(std::string("usage: qd5293 ") + command, 0), 0u) << r.out;
      EXPECT_EQ(r.err, "");
    }
  }
}

// A usage error names the command, says what is wrong in the common wording, shows the usage
// on stderr and gives exit status 2; nothing goes to stdout.
TEST_F(Qd5293Arguments, UsageErrorsReadAlikeInEveryCommand) {
  struct Case {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"epd --frobnicate", "qd5293 epd: unknown option '--frobnicate'"},
      {"decode x.prn --bogus=1", "qd5293 decode: unknown option '--bogus=1'"},
      {"devmode show --frobnicate", "qd5293 devmode: unknown option '--frobnicate'"},
      {"printer add P --frobnicate", "qd5293 printer: unknown option '--frobnicate'"},
      {"print --frobnicate", "qd5293 print: unknown option '--frobnicate'"},
      {"sheet --frobnicate", "qd5293 sheet: unknown option '--frobnicate'"},
      {"settings --frobnicate", "qd5293 settings: unknown option '--frobnicate'"},
      {"epd -", "qd5293 epd: unknown option '-'"},
      {"print --printer", "qd5293 print: --printer needs a value"},
      {"print --test-page -o", "qd5293 print: -o needs a value"},
      {"decode x.prn -o", "qd5293 decode: -o needs a value"},
      {"epd --sections", "qd5293 epd: --sections needs a value"},
      {"caps --devmode", "qd5293 caps: --devmode needs a value"},
      {"devmode convert --mode", "qd5293 devmode: --mode needs a value"},
      {"caps --json=yes", "qd5293 caps: --json takes no value"},
      {"epd a.epd b.epd", "qd5293 epd: only one FILE may be given"},
      {"decode a.prn b.prn", "qd5293 decode: only one FILE may be given"},
      {"spool-dump a.spl b.spl", "qd5293 spool-dump: only one FILE may be given"},
      {"devmode show a.bin b.bin", "qd5293 devmode: only one FILE may be given"},
      {"print a.pdf b.pdf", "qd5293 print: only one FILE may be given"},
      {"caps DC_PAPERS DC_BINS", "qd5293 caps: only one INDEX may be given"},
      {"printer add P Q", "qd5293 printer: only one NAME may be given"},
      {"printer list x", "qd5293 printer: unexpected argument 'x'"},
      {"printer set-devmode P a.bin b.bin", "qd5293 printer: unexpected argument 'b.bin'"},
      {"sheet x", "qd5293 sheet: unexpected argument 'x'"},
      {"decode", "qd5293 decode: a FILE is needed"},
      {"spool-dump --json", "qd5293 spool-dump: a FILE is needed"},
      {"printer remove", "qd5293 printer: a NAME is needed"},
      {"decode -", "qd5293 decode: -o DIR is needed when the stream comes from standard input"},
      {"epd --sections module,bogus", "qd5293 epd: unknown section 'bogus'"},
      {"devmode", "qd5293 devmode: an action is needed"},
      {"printer", "qd5293 printer: an action is needed"},
      {"devmode frobnicate", "qd5293 devmode: unknown action 'frobnicate'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Result r = Run(c.arguments + " </dev/null");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    const std::string command = c.arguments.substr(0, c.arguments.find(' '));
    EXPECT_NE(r.err.find("\nusage: qd5293 " + command), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// A command error names the command and gives exit status 1, without the usage.
TEST_F(Qd5293Arguments, CommandErrorsGiveStatusOne) {
  for (const std::string& arguments :
       {"epd " + File("absent.epd"), "decode " + File("absent.prn"),
        "spool-dump " + File("absent.spl"), "devmode show " + File("absent.bin")}) {
    SCOPED_TRACE(arguments);
    Result r = Run(arguments);
    EXPECT_EQ(r.status, 1);
    const std::string command = arguments.substr(0, arguments.find(' '));
    EXPECT_EQ(r.err.rfind("qd5293 " + command + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("absent."), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("usage:"), std::string::npos) << r.err;
  }
}

// An option's value comes as the next word or after '='; given twice, the last one counts; a
// repeatable option keeps every value in order; options and operands mix in any order.
TEST_F(Qd5293Arguments, ValuesAfterASpaceOrAnEqualsSign) {
  for (const std::string arguments :
       {"epd --json --sections physical", "epd --sections=physical --json",
        "epd --sections module --json --sections=physical"}) {
    SCOPED_TRACE(arguments);
    Result r = Run(arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_TRUE(j.contains("physical"));
    EXPECT_FALSE(j.contains("module"));
  }

  const std::string out = File("copies.prn");
  Result r =
      Run("print --blank=1 --set dmCopies=3 --raw-spool --set=dmOrientation=2 --output=" + out);
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run("spool-dump " + out + " --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json dump = nlohmann::json::parse(r.out);
  bool seen = false;
  for (const auto& record : dump["records"]) {
    if (!record.contains("devmode")) continue;
    seen = true;
    EXPECT_EQ(record["devmode"]["dmCopies"], 3);
    EXPECT_EQ(record["devmode"]["dmOrientation"], 2);
  }
  EXPECT_TRUE(seen) << r.out;

  // The word after an option is its value even when it starts with '-'.
  r = Run("print --blank 1 --name -dashed- --raw-spool -o " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Run("spool-dump " + out).out.find("\"-dashed-\""), std::string::npos);
}

}  // namespace
