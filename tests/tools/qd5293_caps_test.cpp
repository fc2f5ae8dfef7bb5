// qd5293 caps, and the commands that go through the printer interface module: printer add
// (its initialisation event) and devmode defaults --from-driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "files.h"
#include "shared/devmode.h"
#include "temp_home.h"
#include "tool_result.h"

namespace {

using Result = qdtest::ToolResult;

// Runs the qd5293 tool as a separate process and checks its exit status, its output and the record
// files it writes. Each test gets a platform home of its own, so printers added in one test are
// unknown to the others, and a scratch directory for records and captured error text. A typical
// test adds a printer, fetches its job settings record, edits the bytes in memory, hands them back
// through a file and asks the tool again. The add has to come first, because the later commands
// find the printer by its name.
class PrinterInterfaceCommands : public ::testing::Test {
 protected:
  // Runs qd5293 with the arguments (a shell word list) in the test's platform home.
  Result Run(const std::string& arguments) {
    return qdtest::RunTool(home_.path(), arguments, dir_.File("stderr.txt"));
  }
  nlohmann::json Json(const std::string& arguments) {
    Result r = Run(arguments);
    EXPECT_EQ(r.status, 0) << r.err;
    // With exceptions turned off, malformed output becomes a discarded value here instead of an
    // exception; the status check above reports a failed run.
    return nlohmann::json::parse(r.out, nullptr, false);
  }
  DriverDevmode Record(const std::string& arguments) {
    // One file name serves each call, so a second call overwrites the first one's file; callers
    // keep the returned copy.
    const std::string file = dir_.File("record.bin");
    Result r = Run(arguments + " -o " + file);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string bytes = qdtest::ReadFileBytes(file);
    DriverDevmode record{};
    EXPECT_EQ(bytes.size(), sizeof record);
    // The smaller of the two sizes bounds the copy, so a short file leaves the rest of the record
    // zero and a long one cannot overrun it.
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
    return record;
  }
  std::string File(const std::string& name) { return dir_.File(name); }

  qdtest::TempHome home_;
  qdtest::TempDir dir_;
};

TEST_F(PrinterInterfaceCommands, CapsAnswersEveryIndexThroughTheModule) {
  auto j = Json("caps --json");
  EXPECT_EQ(j["module"], qdtest::DriverDirectory() + "/RB3817ui.so");
  const auto& caps = j["capabilities"];
  ASSERT_EQ(caps.size(), 22u);
  const char* names[] = {"DC_FIELDS",
                         "DC_PAPERS",
                         "DC_PAPERSIZE",
                         "DC_MINEXTENT",
                         "DC_MAXEXTENT",
                         "DC_BINS",
                         "DC_DUPLEX",
                         "DC_SIZE",
                         "DC_EXTRA",
                         "DC_VERSION",
                         "DC_DRIVER",
                         "DC_BINNAMES",
                         "DC_ENUMRESOLUTIONS",
                         "DC_FILEDEPENDENCIES",
                         "DC_TRUETYPE",
                         "DC_PAPERNAMES",
                         "DC_ORIENTATION",
                         "DC_COPIES",
                         "DC_BINADJUST",
                         "DC_EMF_COMPLIANT",
                         "DC_DATATYPE_PRODUCED",
                         "DC_COLLATE"};
  // Indexes start at 1 and follow the order of the names: DC_BINS is sixth in the list and must
  // answer to index 6, which the numeric query further down relies on.
  int index = 1;
  for (const char* name : names) {
    ASSERT_TRUE(caps.contains(name)) << name;
    EXPECT_EQ(caps[name]["index"], index++) << name;
  }
  EXPECT_EQ(caps["DC_FIELDS"]["answer"], 0x1B0F);
  // DM_ORIENTATION is bit 0 of 0x1B0F, so it heads the list of names.
  EXPECT_EQ(caps["DC_FIELDS"]["fields"][0], "DM_ORIENTATION");
  EXPECT_EQ(caps["DC_PAPERS"]["answer"], 17);
  EXPECT_EQ(caps["DC_PAPERS"]["codes"].size(), 17u);
  // The last of the 17 codes, at position 16, is the custom size; the next test looks for its
  // dimensions at the same position among the sizes.
  EXPECT_EQ(caps["DC_PAPERS"]["codes"][16], 256);
  // Sizes are in tenths of a millimetre, so 2100 x 2970 is A4. A braced list of name and value
  // pairs builds a JSON object, while the plain list used for the bins builds an array.
  EXPECT_EQ(caps["DC_PAPERSIZE"]["sizes"][0], (nlohmann::json{{"width", 2100}, {"length", 2970}}));
  EXPECT_EQ(caps["DC_MAXEXTENT"]["extent"], (nlohmann::json{{"width", 3290}, {"length", 4830}}));
  EXPECT_EQ(caps["DC_BINS"]["codes"], (nlohmann::json{7, 1, 3, 2}));
  EXPECT_EQ(caps["DC_BINNAMES"]["names"][1], "Tray 1");
  EXPECT_EQ(caps["DC_PAPERNAMES"]["names"][7], "Letter");
  EXPECT_EQ(caps["DC_COPIES"]["answer"], 999);
  EXPECT_EQ(caps["DC_FILEDEPENDENCIES"]["answer"], -1);

  Result r = Run("caps DC_BINS");
  ASSERT_EQ(r.status, 0) << r.err;
  // The text form gives the name, the count of 4 and then the four codes.
  EXPECT_EQ(r.out, "DC_BINS               4  7 1 3 2\n");
  // A capability may be given by number or by name in either case, and the answer is filed under
  // the same key.
  EXPECT_EQ(Json("caps 6 --json")["capabilities"], Json("caps dc_bins --json")["capabilities"]);
  // 23 is one past the last name: it is still asked, answered with -1 and filed under its number.
  EXPECT_EQ(Json("caps 23 --json")["capabilities"]["23"]["answer"], -1);
}

TEST_F(PrinterInterfaceCommands, CapsTakesThePrintersSettingsAndTheApplicationsRecord) {
  ASSERT_EQ(Run("printer add Office").status, 0);
  DriverDevmode record = Record("devmode defaults --printer Office");
  // Paper code 256 goes with a width and length of its own, here 150 x 250 mm.
  record.dmPublic.dmPaperSize = 256;
  record.dmPublic.dmPaperWidth = 1500;
  record.dmPublic.dmPaperLength = 2500;
  qdtest::WriteFileBytes(File("custom.bin"),
                         std::string(reinterpret_cast<const char*>(&record), sizeof record));
  auto j = Json("caps --printer Office DC_PAPERSIZE --devmode " + File("custom.bin") + " --json");
  EXPECT_EQ(j["printer"], "printer 'Office'");
  EXPECT_EQ(j["capabilities"]["DC_PAPERSIZE"]["sizes"][16],
            (nlohmann::json{{"width", 1500}, {"length", 2500}}));
}

TEST_F(PrinterInterfaceCommands, CapsRefusesWhatItCannotAsk) {
  // Status 2 marks a command line that makes no sense, 1 a well-formed request that fails. Printer
  // A does not exist either, yet the last case gives 2, so the conflict is found before the
  // lookup.
  struct Case {
    const char* arguments;
    int status;
    const char* message;
  } cases[] = {
      {"caps bogus", 2, "'bogus' is not a capability"},
      {"caps 70000", 2, "'70000' is not a capability"},
      {"caps DC_PAPERS DC_BINS", 2, "only one INDEX"},
      {"caps --printer Nobody", 1, "no printer named 'Nobody'"},
      {"caps --printer A --driver B", 2, "cannot be given together"},
  };
  for (const Case& c : cases) {
    Result r = Run(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << ": " << r.err;
  }
}

TEST_F(PrinterInterfaceCommands, AddingAPrinterRunsTheInterfacesInitialisation) {
  ASSERT_EQ(Run("printer add Office").status, 0);
  // The whole file is compared, so an extra entry written during the add would fail too.
  EXPECT_EQ(qdtest::ReadFileBytes(home_.path() + "/windows/WIN.INI"),
            "[Duplex Memory]\nDisplay=On\n");
  auto list = Json("printer list --json");
  EXPECT_EQ(list[0]["printerData"]["SPLUserModePrinterDriver"]["value"], "RB3817um.so");

  // A driver directory whose EPD file names no printer interface cannot be installed.
  qdtest::TempDir driver;
  qdtest::WriteFileBytes(driver.File("QD5293.epd"),
                         qdtest::Crlf("Module:\n  DeviceName \"Bare\"\n"
                                      "  GrafixDriver QD5293km.so\nEnd:\n"));
  Result r = Run("printer add Bare --driver " + driver.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("has no printer interface"), std::string::npos) << r.err;
  // The one printer left is Office, added at the start of this test.
  EXPECT_EQ(Json("printer list --json").size(), 1u) << "nothing half-installed is left";
}

TEST_F(PrinterInterfaceCommands, DefaultsFromTheDriverIgnoreTheStoredRecord) {
  ASSERT_EQ(Run("printer add Office").status, 0);
  DriverDevmode stored = Record("devmode defaults --printer Office");
  stored.dmPublic.dmCopies = 4;
  qdtest::WriteFileBytes(File("stored.bin"),
                         std::string(reinterpret_cast<const char*>(&stored), sizeof stored));
  ASSERT_EQ(Run("printer set-devmode Office " + File("stored.bin")).status, 0);
  EXPECT_EQ(Record("devmode defaults --printer Office").dmPublic.dmCopies, 4);
  DriverDevmode fromDriver = Record("devmode defaults --printer Office --from-driver");
  EXPECT_EQ(fromDriver.dmPublic.dmCopies, 1);
  stored.dmPublic.dmCopies = 1;
  // Copies are back at 1, so the edited record should equal the original in each byte, including
  // those no field check covers.
  EXPECT_EQ(std::memcmp(&fromDriver, &stored, sizeof stored), 0)
      << "the same record as the printer's before it was changed";

  Result r = Run("devmode defaults --from-driver");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--from-driver needs --printer"), std::string::npos) << r.err;
}

}  // namespace
