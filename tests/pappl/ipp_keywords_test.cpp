// IPP names of the driver's choices: PWG size names (registered or made from the label),
// source and media-type keywords.
#include "ipp_keywords.h"

#include <gtest/gtest.h>

namespace {

using qdpappl::KeywordOf;
using qdpappl::MediaSizeName;
using qdpappl::MediaSourceKeyword;
using qdpappl::MediaTypeKeyword;
using qdpappl::PwgDimensions;

// Compares the keywords and size names made from driver labels, codes and dimensions with fixed
// expectations. KeywordOf turns a label into a plain keyword; the size, source and media-type
// functions prefer a registered name and otherwise give one in that same form. Sizes are in
// hundredths of a millimetre.
TEST(IppKeywords, KeywordsAreLowerCaseWordsJoinedByDashes) {
  const struct {
    const char* label;
    const char* keyword;
  } cases[] = {
      {"Tray 1", "tray-1"},
      {"B5 (JIS)", "b5-jis"},
      {"  Thick  Paper ", "thick-paper"},
      {"Envelope #10", "envelope-10"},
      {"---", ""},
      {"Ä4 Größe", "4-gr-e"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeywordOf(c.label), c.keyword) << c.label;
}

TEST(IppKeywords, SizesTakeTheirRegisteredNameOrOneMadeFromTheLabel) {
  EXPECT_EQ(MediaSizeName("A4", 21000, 29700), "iso_a4_210x297mm");
  EXPECT_EQ(MediaSizeName("Letter", 21590, 27940), "na_letter_8.5x11in");
  // Envelope #10 in the driver's tenths of a millimetre still finds its registered name.
  EXPECT_EQ(MediaSizeName("Envelope #10", 10480, 24130), "na_number-10_4.125x9.5in");
  // No registered name fits here, so the name is built from the label's keyword and the size:
  // 32900 by 48300 becomes 329x483mm. An empty label gives "sheet", and trailing zeros of a
  // fraction are dropped.
  EXPECT_EQ(MediaSizeName("A3 Wide", 32900, 48300), "om_a3-wide_329x483mm");
  EXPECT_EQ(MediaSizeName("", 12345, 23456), "om_sheet_123.45x234.56mm");
  EXPECT_EQ(PwgDimensions(10470, 24130), "104.7x241.3mm");
}

TEST(IppKeywords, SourcesAndMediaTypesUseRegisteredNames) {
  EXPECT_EQ(MediaSourceKeyword(7, "Auto Select"), "auto");
  // Code 7 decides this result whatever the language of the label; other codes use the label, or
  // the number when it is empty.
  EXPECT_EQ(MediaSourceKeyword(7, "Automatisch"), "auto");
  EXPECT_EQ(MediaSourceKeyword(3, "Tray 2"), "tray-2");
  EXPECT_EQ(MediaSourceKeyword(15, ""), "source-15");
  EXPECT_EQ(MediaTypeKeyword("Plain Paper"), "stationery");
  EXPECT_EQ(MediaTypeKeyword("Thick Paper"), "stationery-heavyweight");
  EXPECT_EQ(MediaTypeKeyword("Labels"), "labels");
  EXPECT_EQ(MediaTypeKeyword("Glossy Film"), "glossy-film");
  // A label without a letter or digit yields an empty keyword, so a fixed word stands in.
  EXPECT_EQ(MediaTypeKeyword("***"), "media");
}

}  // namespace
