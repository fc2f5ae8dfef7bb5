// How the printer names and shows itself: its IEEE 1284 device ID (what a USB printer reports
// and the PPD declares) and the panel message job that identifies it.
#include <gtest/gtest.h>

#include <string>

#include "printer_access/device_id.h"
#include "printer_status.h"

namespace {

// Checks what identifies the printer: the device ID built from its model name and compared with
// IDs as reported, the job that shows a panel message, and the supplies listed for colour and
// mono. The model name here serves both to build the ID and to match it.
constexpr const char* kModel = "QD5293 Colour Page Printer";

TEST(PrinterIdentity, DeviceIdOfTheModelMatchesItAsPrintersReportIt) {
  const std::string own = qd5293::PrinterDeviceId(kModel);
  EXPECT_EQ(own, "MFG:QD;MDL:QD5293 Colour Page Printer;CMD:QD5293;");
  const struct {
    std::string id;
    bool matches;
  } cases[] = {
      {own, true},
      {"MANUFACTURER:QD;MODEL:QD5293 Colour Page Printer;COMMAND SET:QD5293;", true},
      {"mfg:qd; mdl:qd5293 colour page printer;CLS:PRINTER;", true},
      {"MFG:QD;MDL:QD5293 Colour Page Printer", true},
      {"MFG:QD;MDL:QD5294 Colour Page Printer;", false},
      {"MFG:Other;MDL:QD5293 Colour Page Printer;", false},
      {"MDL:QD5293 Colour Page Printer;", false},
      {"", false},
  };
  // Short and long key names, letter case, a space after a semicolon, extra fields and a missing
  // last semicolon make no difference. Manufacturer and model must both be present and equal; the
  // command set may be absent.
  for (const auto& c : cases) EXPECT_EQ(qd5293::DeviceIdMatches(c.id, kModel), c.matches) << c.id;
}

TEST(PrinterIdentity, PanelMessageJobFillsTheSixteenCharacterField) {
  const struct {
    std::string message;
    std::string field;
  } cases[] = {
      {"Hello", "Hello           "},
      {"Exactly sixteen!", "Exactly sixteen!"},
      {"A message longer than the panel", "A message longer"},
      {"Caf\xc3\xa9", "Caf??           "},
      {"", "                "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qdpappl::PanelMessageJob(c.message), "\x1bVQD5293\x1bR1," + c.field + ",\x1bG")
        << c.message;
  }
}

TEST(PrinterIdentity, SuppliesAreTheTonersOfThePrintedColoursAtUnknownLevels) {
  const auto colour = qdpappl::PrinterSupplies(true);
  // The size is asserted because the entries at 0 and 3 are read next; cyan must come first and
  // black last.
  ASSERT_EQ(colour.size(), 4u);
  EXPECT_EQ(colour[0].color, PAPPL_SUPPLY_COLOR_CYAN);
  EXPECT_EQ(colour[3].color, PAPPL_SUPPLY_COLOR_BLACK);
  const auto mono = qdpappl::PrinterSupplies(false);
  ASSERT_EQ(mono.size(), 1u);
  EXPECT_EQ(mono[0].color, PAPPL_SUPPLY_COLOR_BLACK);
  for (const auto& s : colour) {
    EXPECT_EQ(s.type, PAPPL_SUPPLY_TYPE_TONER);
    EXPECT_LT(s.level, 0) << s.description;  // unknown, never an invented level
  }
}

}  // namespace
