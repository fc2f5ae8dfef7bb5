// The custom size as text: reading hundredths from what the user typed, the one- and
// two-decimal texts of millimetres and inches, the digits each unit allows, and the limits.
#include "paper/custom_size_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>

#include "paper/custom_size_fields.h"

namespace qdtest {
namespace {

// Tests the text side of the custom size without a dialog: reading text as hundredths, writing
// hundredths as text, counting digits for the key filter, and the limits. The same number of
// hundredths serves either unit, so nothing here converts between them. Narrow turns the wide
// results into plain strings for comparing and printing, which is enough for the ASCII digits and
// points used.
std::string Narrow(const WCHAR* text) {
  std::string out;
  for (; *text != 0; ++text) out.push_back(static_cast<char>(*text));
  return out;
}

TEST(CustomSizeText, TextReadsAsHundredths) {
  struct Case {
    std::u16string text;
    LONG value;
  };
  // A missing decimal counts as zero, so "12.3" is 1230, and decimals after the second are
  // dropped, so "1.234" is 123. -1 marks text that is not a number; it cannot be mistaken for a
  // size because a minus sign is refused as well. Empty text is 0, not -1.
  for (const Case& c :
       {Case{u"12", 1200}, Case{u"12.", 1200}, Case{u"12.3", 1230}, Case{u"12.34", 1234},
        Case{u"210.5", 21050}, Case{u"8.5", 850}, Case{u"8.50", 850}, Case{u".5", 50}, Case{u"", 0},
        Case{u"0.05", 5}, Case{u"1.234", 123}, Case{u"12a", -1}, Case{u"-5", -1}, Case{u"1 2", -1},
        Case{u"1,5", -1}}) {
    EXPECT_EQ(WideStringToValue(c.text.c_str()), c.value) << Narrow(c.text.c_str());
    EXPECT_EQ(StringToMm(c.text.c_str()), c.value);
  }
  // Far more digits than a LONG can hold. A wrapped, negative result would be corrected to the
  // minimum of 9000 instead of the maximum.
  const std::u16string endless(200, u'9');
  const LONG huge = WideStringToValue(endless.c_str());
  EXPECT_GT(huge, 32900) << "beyond every size, not wrapped round";
  EXPECT_EQ(CorrectValue({9000, 32900}, huge), 32900);
}

TEST(CustomSizeText, MillimetresShowOneDecimalAndInchesTwo) {
  struct Case {
    LONG value;
    const char* mm;
    const char* inch;
  };
  // The millimetre text cuts the second decimal without rounding: 21056 gives 210.5 and 1295 gives
  // 12.9.
  for (const Case& c :
       {Case{21056, "210.5", "210.56"}, Case{21050, "210.5", "210.50"}, Case{850, "8.5", "8.50"},
        Case{828, "8.2", "8.28"}, Case{9000, "90.0", "90.00"}, Case{1295, "12.9", "12.95"},
        Case{5, "0.0", "0.05"}, Case{0, "0.0", "0.00"}, Case{48300, "483.0", "483.00"}}) {
    WCHAR text[SIZE_TEXT_UNITS];
    MmToString(text, SIZE_TEXT_UNITS, c.value);
    EXPECT_EQ(Narrow(text), c.mm) << c.value;
    InchToString(text, SIZE_TEXT_UNITS, c.value);
    EXPECT_EQ(Narrow(text), c.inch) << c.value;
  }
  // Room for three characters and the terminator.
  WCHAR small[4];
  MmToString(small, std::size(small), 21050);
  EXPECT_EQ(Narrow(small), "210") << "cut to the buffer, terminated";
}

TEST(CustomSizeText, EachUnitAllowsItsOwnDecimalPlaces) {
  struct Case {
    std::u16string text;
    bool mm;
    bool inch;
  };
  // Millimetres allow three digits before the point and one after it, inches two and two. Digits
  // are what is counted: "12.3." has one after the first point and "1.2.3" has two.
  for (const Case& c :
       {Case{u"210.5", true, false}, Case{u"329", true, false}, Case{u"1.25", false, true},
        Case{u"12.34", false, true}, Case{u"1234", false, false}, Case{u"123", true, false},
        Case{u"12.", true, true}, Case{u"12.3.", true, true}, Case{u"1.2.3", false, true},
        Case{u"", true, true}}) {
    EXPECT_EQ(SizeTextFits(c.text.c_str(), true), c.mm) << Narrow(c.text.c_str()) << " mm";
    EXPECT_EQ(SizeTextFits(c.text.c_str(), false), c.inch) << Narrow(c.text.c_str()) << " in";
  }
}

TEST(CustomSizeText, LimitsIncludeBothEnds) {
  const EditRange width{9000, 32900};
  // -1, the mark for unreadable text, is corrected to the minimum like any other value that is too
  // small.
  for (auto [value, inside, corrected] : {std::tuple<LONG, BOOL, LONG>{8999, 0, 9000},
                                          {9000, 1, 9000},
                                          {21050, 1, 21050},
                                          {32900, 1, 32900},
                                          {32901, 0, 32900},
                                          {-1, 0, 9000}}) {
    EXPECT_EQ(CheckCapacity(width, value), inside) << value;
    EXPECT_EQ(CorrectValue(width, value), corrected) << value;
  }
}

}  // namespace
}  // namespace qdtest
