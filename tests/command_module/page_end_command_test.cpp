// The end-of-page commands: the planes used and the form feed.
#include <gtest/gtest.h>

#include "command_module_support.h"

namespace {

using qdtest::Esc;

// A set bit in planeFlags means the plane is unused, and the four digits run from bit 3, black,
// down to bit 0, yellow. So 0x05 leaves bits 3 and 1 in use and gives ~U1010. Modes 1, 3 and 5
// force the black digit to 1, while modes 8, 10, 12 and 26 send the form feed alone.
TEST(EndPageCommand, ReportsThePlanesUsedAndFeedsThePage) {
  qdtest::LoadedCommandModule cm;
  struct Case {
    const char* what;
    SHORT printMode;
    LONG bgucr;
    BYTE planeFlags;
    const char* expected;
    // In mode 4 with black generation off and black in use, the flags are cleared to 0x00 to match
    // the four planes reported; in the other rows they stay as they were.
    BYTE flagsAfter;
  } cases[] = {
      {"nothing printed, black generation on", 4, 1, 0xFF, "~U0000\f", 0xFF},
      {"black used, black generation off: all planes", 4, 0, 0x07, "~U1111\f", 0x00},
      {"nothing printed, black generation off", 4, 0, 0x0F, "~U0000\f", 0x0F},
      {"cyan and yellow unused", 0, 1, 0x05, "~U1010\f", 0x05},
      {"black and yellow used", 2, 1, 0x06, "~U1001\f", 0x06},
      {"black-text plane forces black", 1, 1, 0x0F, "~U1000\f", 0x0F},
      {"black-text plane, mode 3", 3, 1, 0x0E, "~U1001\f", 0x0E},
      {"black-text plane, mode 5", 5, 1, 0x00, "~U1111\f", 0x00},
      {"monochrome", 8, 0, 0x07, "\f", 0x07},
      {"monochrome 10", 10, 1, 0xFF, "\f", 0xFF},
      {"grey 12", 12, 1, 0xFF, "\f", 0xFF},
      {"grey 26", 26, 0, 0x00, "\f", 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverDevmode s = qdtest::BaseSettings();
    s.dmPrivate.BGUCR = c.bgucr;
    PaperInfo paper = qdtest::BasePaper();
    paper.PrintMode = c.printMode;
    paper.PlaneFlags = c.planeFlags;
    std::string commands = qdtest::Commands(
        [&](BYTE* buffer, DWORD* length) { return cm.EndPage(&s, &paper, buffer, 0, length); });
    EXPECT_EQ(commands, Esc(c.expected));
    EXPECT_EQ(paper.PlaneFlags, c.flagsAfter);
  }
}

// These are the settings that clear the flags when a buffer is given, so a length query must not
// change what the real call then sees.
TEST(EndPageCommand, CountingLeavesThePaperAlone) {
  qdtest::LoadedCommandModule cm;
  DriverDevmode s = qdtest::BaseSettings();
  s.dmPrivate.BGUCR = 0;
  PaperInfo paper = qdtest::BasePaper();
  paper.PlaneFlags = 0x07;
  DWORD length = 0;
  EXPECT_EQ(cm.EndPage(&s, &paper, nullptr, 0, &length), 7u);
  EXPECT_EQ(paper.PlaneFlags, 0x07);
}

}  // namespace
