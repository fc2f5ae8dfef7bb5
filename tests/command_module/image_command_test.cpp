// The image command in front of each run of coded block rows.
#include <gtest/gtest.h>

#include "command_module_support.h"

namespace {

using qdtest::Esc;

// Each row checks one conversion. Line, row bytes and data length keep their low 16 bits: 70000
// becomes 04464 and 123456 becomes 057920. The compressed flag does too, so 0x10001 is read as 1
// and gives ~P0. Block rows are clamped instead, 150 giving 99, because the field has two digits.
// The plane becomes 0 or 1 from its low byte, so 0xFF gives 1.
TEST(ImageCommand, FillsItsFieldsFromTheCallersNumbers) {
  qdtest::LoadedCommandModule cm;
  struct Case {
    const char* what;
    DWORD compressed, plane, firstLine, rowBytes, rows, dataLength;
    const char* expected;
  } cases[] = {
      {"all zero", 0, 0, 0, 0, 0, 0, "~P1,0,00000,000000,00,00000,"},
      {"compressed black plane", 1, 1, 7016, 5000, 12, 60000, "~P0,1,07016,005000,12,60000,"},
      {"compressed flag other than 1", 2, 0, 8, 1240, 1, 1240, "~P1,0,00008,001240,01,01240,"},
      {"plane flag tested by its low byte", 0, 0x100, 0, 0, 0, 0, "~P1,0,00000,000000,00,00000,"},
      {"largest 16-bit numbers", 1, 0xFF, 65535, 65535, 99, 65535, "~P0,1,65535,065535,99,65535,"},
      {"numbers taken as 16 bits", 0x10001, 0, 70000, 123456, 3, 65536 + 28,
       "~P0,0,04464,057920,03,00028,"},
      {"block rows beyond the field", 0, 0, 0, 0, 150, 0, "~P1,0,00000,000000,99,00000,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverDevmode s = qdtest::BaseSettings();
    PaperInfo paper = qdtest::BasePaper();
    std::string command = qdtest::Commands([&](BYTE* buffer, DWORD* length) {
      return cm.Image(&s, &paper, c.compressed, c.plane, c.firstLine, c.rowBytes, c.rows,
                      c.dataLength, buffer, 0, length);
    });
    EXPECT_EQ(command, Esc(c.expected));
  }
}

// The fields have fixed widths, so the count does not depend on the values, and IMAGE_COMMAND_SIZE
// must match that length.
TEST(ImageCommand, NullBufferReservesTwentyEightBytes) {
  qdtest::LoadedCommandModule cm;
  DriverDevmode s = qdtest::BaseSettings();
  PaperInfo paper = qdtest::BasePaper();
  DWORD length = 0;
  EXPECT_EQ(cm.Image(&s, &paper, 1, 0, 0, 0, 0, 0, nullptr, 0, &length), IMAGE_COMMAND_SIZE);
  EXPECT_EQ(length, 28u);
}

}  // namespace
