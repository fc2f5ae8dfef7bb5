// The test decoder itself: what it accepts and what it refuses, so that round trips through
// it mean something.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mh_decoder.h"

namespace qdtest {
namespace {
namespace mh_decoder_test {

// Packs the first character into the top bit of byte 0. The size rounds up and the bytes start at
// zero, so unused low bits of the last byte become the 0 fill the format wants.
std::vector<uint8_t> Packed(const std::string& bits) {
  std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] == '1') bytes[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  }
  return bytes;
}

// A std::string, so that + joins it to the literals, which two char pointers could not do.
const std::string kEol = kMhEndOfLine;

MhDecoded Decode(const std::string& bits) {
  const auto bytes = Packed(bits);
  return DecodeMh(bytes.data(), bytes.size());
}

TEST(MhDecoder, DecodesRunsFromWhite) {
  // White 3, black 2, white 0: 00011 then nothing.
  const MhDecoded decoded = Decode("1000" "11" "00110101" + kEol + kEol);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.bitCount, 5u);
  // 00011 fills the byte from the top: 0001 1000 is 0x18.
  EXPECT_EQ(decoded.bits, std::vector<uint8_t>{0x18});
}

TEST(MhDecoder, AddsUpConsecutiveMakeupCodes) {
  // T.4 also allows 2560 + 2560 + 0 for a run of 5120.
  const MhDecoded decoded =
      Decode("000000011111" "000000011111" "00110101" "010" + kEol + kEol);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.bitCount, 5121u);
  // 5120 white pixels fill 640 bytes, so the one black pixel is the top bit of byte 641.
  EXPECT_EQ(decoded.bits.back(), 0x80);
}

TEST(MhDecoder, RefusesMalformedData) {
  struct Row {
    const char* name;
    std::string bits;
  };
  // Codes end at bit 30 in the fill rows: "01" sets bit 31 of the same byte, while eleven zeros
  // run to 41 bits, two bytes too many.
  for (const Row& row : {
           Row{"no end of line", "1000" "11"},
           Row{"one end of line", "1000" "11" + kEol},
           Row{"no such code", "00000000" "1" + kEol + kEol},
           Row{"make-up without terminating code", "11011" + kEol + kEol},
           Row{"run between the end-of-line codes", "1000" + kEol + "11" + kEol},
           Row{"fill bit set", "1000" "11" + kEol + kEol + "01"},
           Row{"bytes after the end", "1000" "11" + kEol + kEol + "00000000000"},
           Row{"cut-off code", "1000" "0000"},
       }) {
    const MhDecoded decoded = Decode(row.bits);
    EXPECT_FALSE(decoded.ok) << row.name;
    EXPECT_FALSE(decoded.error.empty()) << row.name;
  }
}

}  // namespace mh_decoder_test
}  // namespace
}  // namespace qdtest
