// qd5293 sheet, run as a user runs it: scripts of user actions against the property sheets of
// a printer, the job settings they give, and scripts refused with their line numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "files.h"
#include "platform/printer_store.h"
#include "shared/devmode.h"
#include "temp_home.h"
#include "tool_result.h"

namespace {

using Result = qdtest::ToolResult;

using qdtest::Script;

// Runs scripts of user actions against the property sheets and checks the record, the exit status
// and the error text that result. Scripts come from the shared script directory or are written on
// the spot, and tests about stored settings first add a printer and give it an altered record. The
// outcomes fall into three kinds: a sheet ended with OK gives a record, a cancelled one succeeds
// without one, and a refused or failed script gives status 1 and no output.
class SheetCommand : public ::testing::Test {
 protected:
  Result Run(const std::string& arguments) {
    return qdtest::RunTool(home_.path(), arguments, dir_.File("stderr.txt"));
  }
  // The fields of the record a --json run printed.
  static nlohmann::json Fields(const Result& r) {
    // Parsing throws on anything but JSON, so callers check the run's status first.
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["result"], "ok");
    return j["record"]["fields"];
  }
  std::string File(const std::string& name) { return dir_.File(name); }

  qdtest::TempHome home_;
  qdtest::TempDir dir_;
};

TEST_F(SheetCommand, AScriptOfOptionChangesGivesTheirJobSettings) {
  Result r = Run("sheet --script '" + Script("options.sheet") + "' --json -o " + File("out.bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto fields = Fields(r);
  EXPECT_EQ(fields["TagPaper"], 3);
  EXPECT_EQ(fields["TagPaperSource"], 3);
  EXPECT_EQ(fields["TonerSave"], 1);
  EXPECT_EQ(fields["SpecialText"], 0);
  EXPECT_EQ(fields["UserInfomation"], 1);
  // The two spaces before the B must survive both the script and the edit field.
  EXPECT_EQ(fields["UserInfomationMessage"], "Room 4.12  B");
  EXPECT_EQ(fields["Compress"], 0);
  EXPECT_EQ(fields["Smoothing"], 1) << "what the script left alone keeps the defaults";
  const std::string written = qdtest::ReadFileBytes(File("out.bin"));
  // The size must be certain before the copy below, which reads a whole record from the string.
  ASSERT_EQ(written.size(), DRIVER_DEVMODE_SIZE);
  DriverDevmode record{};
  std::memcpy(&record, written.data(), sizeof record);
  // The file and the JSON come from one run, so both must show the same changes.
  EXPECT_EQ(record.dmPrivate.TagPaper, 3);
  EXPECT_EQ(record.dmPrivate.Compress, 0);
}

TEST_F(SheetCommand, MnemonicsScrollingAndTheCaptionsHelpButtonWorkAsAUserUsesThem) {
  Result r = Run("sheet --json --script '" + Script("keyboard.sheet") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto fields = Fields(r);
  EXPECT_EQ(fields["dmOrientation"], 2) << "Landscape, by its mnemonic and Space";
  EXPECT_EQ(fields["dmPaperSize"], 8) << "the paper size focused by its label";
  // Any two-sided value will do; 1 would mean one-sided.
  EXPECT_NE(fields["dmDuplex"], 1) << "duplex, not undone by the help click";
  EXPECT_EQ(fields["DuplexMemoryDisplay"], 0) << "the warning's check box, by its mnemonic";
}

TEST_F(SheetCommand, TheMessageFieldRefusesWhatItCannotHold) {
  // A script name of - reads standard input, which the shell's redirection supplies.
  Result r = Run("sheet --json --script - < '" + Script("message_field.sheet") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // The text that remains is exactly 16 characters long.
  EXPECT_EQ(Fields(r)["UserInfomationMessage"], "Paste of sixteen");
}

TEST_F(SheetCommand, RestoreDefaultsGivesTheDriversOwnDefaultsOverThePrintersStoredOnes) {
  ASSERT_EQ(Run("printer add Office").status, 0);
  ASSERT_EQ(Run("devmode defaults --printer Office -o " + File("defaults.bin")).status, 0);
  std::string bytes = qdtest::ReadFileBytes(File("defaults.bin"));
  DriverDevmode stored{};
  ASSERT_EQ(bytes.size(), sizeof stored);
  std::memcpy(&stored, bytes.data(), sizeof stored);
  // Makes the printer's stored record differ from the driver's defaults; otherwise restoring
  // either would look the same.
  stored.dmPrivate.TonerSave = 1;
  qdtest::WriteFileBytes(File("stored.bin"),
                         std::string(reinterpret_cast<const char*>(&stored), sizeof stored));
  ASSERT_EQ(Run("printer set-devmode Office " + File("stored.bin")).status, 0);

  Result r =
      Run("sheet --printer Office --json --script '" + Script("restore_defaults.sheet") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // The expected values bypass the stored record, so its toner setting must not show up in them.
  Result defaults = Run("devmode defaults --printer Office --from-driver --json");
  ASSERT_EQ(defaults.status, 0) << defaults.err;
  auto expected = nlohmann::json::parse(defaults.out)["record"]["fields"];
  // The colour page shows the EPD's colour mode 1 (Normal) and stores it unchanged.
  EXPECT_EQ(expected["ColorMode"], 1);
  // The whole set of fields is compared, so a setting that the restore misses fails the test,
  // whichever page it is on.
  EXPECT_EQ(Fields(r), expected);
}

TEST_F(SheetCommand, TheColourDefaultsAreTheDriversOwnOverThePrintersStoredOnes) {
  ASSERT_EQ(Run("printer add Office").status, 0);
  ASSERT_EQ(Run("devmode defaults --printer Office -o " + File("defaults.bin")).status, 0);
  std::string bytes = qdtest::ReadFileBytes(File("defaults.bin"));
  DriverDevmode stored{};
  ASSERT_EQ(bytes.size(), sizeof stored);
  std::memcpy(&stored, bytes.data(), sizeof stored);
  // Pointers are listed so that the loop changes the record itself and not copies. All three
  // colour sets get the same values, so what the script resets stands out from what it leaves.
  for (CustomColorData* c : {&stored.dmPrivate.CustomColor1, &stored.dmPrivate.CustomColor2,
                             &stored.dmPrivate.CustomColor3}) {
    c->Lightness = 5;
    c->GammaEnable = 1;
    c->GammaStep = 3;
  }
  qdtest::WriteFileBytes(File("stored.bin"),
                         std::string(reinterpret_cast<const char*>(&stored), sizeof stored));
  ASSERT_EQ(Run("printer set-devmode Office " + File("stored.bin")).status, 0);

  Result r =
      Run("sheet --printer Office --json --script '" + Script("colour_defaults.sheet") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto f = Fields(r);
  EXPECT_EQ(f["ColorMode"], 2);
  // The stored record had 1 here and 3 for the step, so zeros show that the reset reached these
  // two, while the lightness of 5 shows it went no further.
  EXPECT_EQ(f["CustomColor2.GammaEnable"], 0);
  EXPECT_EQ(f["CustomColor2.GammaStep"], 0);
  EXPECT_EQ(f["CustomColor2.Lightness"], 5) << "the colour values stay";
  EXPECT_EQ(f["CustomColor1.GammaStep"], 0) << "the setting in effect";
}

TEST_F(SheetCommand, TheDeviceSheetStoresThePrintersSettingsOnOk) {
  ASSERT_EQ(Run("printer add Office").status, 0);
  // A newly added printer has no record of its own, so one found after the run must come from the
  // sheet. The lookup runs in the test process and has to resolve to the same platform home as the
  // tool.
  ASSERT_FALSE(platform::LoadPrinterDevmode("Office").has_value());
  Result r =
      Run("sheet --printer Office --device --json --script '" + Script("device.sheet") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["sheet"], "device");
  EXPECT_EQ(j["stored"], true);
  auto stored = platform::LoadPrinterDevmode("Office");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->size(), DRIVER_DEVMODE_SIZE);

  // On the device sheet this control is hidden, and a script cannot use what a user could not see,
  // so the run fails at the script's first line.
  r = Run("sheet --printer Office --device --script '" + Script("device_restore.sheet") + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("device_restore.sheet:1: control 3001 is hidden"), std::string::npos)
      << r.err;
}

TEST_F(SheetCommand, MalformedLinesAreAllRefusedBeforeTheSheetOpens) {
  Result r = Run("sheet --script '" + Script("malformed.sheet") + "' -o " + File("out.bin"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  for (const char* line :
       {"malformed.sheet:2: unknown action 'push'",
        "malformed.sheet:4: the text has no closing quote", "malformed.sheet:5: expected 0 or 1"}) {
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
  }
  EXPECT_EQ(r.err.find("malformed.sheet:3"), std::string::npos) << "line 3 is well formed";
  // The syntax is checked before anything is run, so no output is written.
  EXPECT_EQ(qdtest::ReadFileBytes(File("out.bin")), "");
}

TEST_F(SheetCommand, AFailedCheckOrAnUnknownControlNamesItsLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  for (const Case& c :
       {Case{"failed_check.sheet", "failed_check.sheet:3: control 2515 is checked"},
        Case{"unknown_control.sheet",
             "unknown_control.sheet:2: no control 2599 on the topmost window "
             "(property sheet \"QD5293 Colour Page Printer Properties\", page 2500)"},
        Case{"after_ok.sheet", "after_ok.sheet:2: the sheet had ended before 'click 2502'"}}) {
    Result r =
        Run(std::string("sheet --json --script '") + Script(c.script) + "' -o " + File("out.bin"));
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_EQ(r.out, "") << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(qdtest::ReadFileBytes(File("out.bin")), "") << c.script;
  }
}

TEST_F(SheetCommand, ACancelledSheetWritesNothing) {
  qdtest::WriteFileBytes(File("cancel.sheet"), "page 2500\nclick 2515\ncancel\n");
  Result r = Run("sheet --script " + File("cancel.sheet") + " -o " + File("out.bin"));
  // Cancelling is a valid outcome, so the status is 0 and the notice goes to the error stream,
  // leaving standard output empty.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("cancelled"), std::string::npos);
  EXPECT_EQ(qdtest::ReadFileBytes(File("out.bin")), "");
  // A script that ends with the sheet open cancels it.
  qdtest::WriteFileBytes(File("open.sheet"), "page 2500\nclick 2515\n");
  r = Run("sheet --json --script " + File("open.sheet"));
  EXPECT_EQ(r.status, 0) << r.err;
  // With --json the cancellation is reported on standard output as a result, unlike the plain run
  // above.
  EXPECT_EQ(nlohmann::json::parse(r.out)["result"], "cancel");
}

}  // namespace
