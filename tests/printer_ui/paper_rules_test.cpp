// The paper page's rules apart from the page: what the combos cannot reach with the shipped
// device description (paper codes it does not list, combinations its layout list never
// offers), the scaling of two- and four-page layouts other than the chosen orders, and the
// picture of every orientation and layout.
#include <gtest/gtest.h>

#include <string>

#include "paper/paper_choices.h"
#include "paper/paper_menu_links.h"
#include "paper/paper_scaling.h"

namespace qdtest {
namespace {

std::string Text(LPCWSTR text) {
  if (text == nullptr) return "-";
  std::string out;
  for (; *text != 0; ++text) out.push_back(static_cast<char>(*text));
  return out;
}

TEST(PaperRules, APaperCodeTheRulesDoNotNameIsPrintedOnLetterOrA4) {
  for (LONG printPaper : {1, 9, 290}) EXPECT_TRUE(IsPrintPaperOffered(999, printPaper));
  for (LONG printPaper : {8, 11, 12, 13, 70, 88, 256, 999}) {
    EXPECT_FALSE(IsPrintPaperOffered(999, printPaper)) << printPaper;
  }
  EXPECT_FALSE(IsPrintPaperOffered(256, 9)) << "a custom size is printed on itself only";
}

TEST(PaperRules, ACombinationTheLayoutRulesDoNotNameOffersNoLayout) {
  for (auto [paper, printPaper] : {std::pair<LONG, LONG>{999, 290}, {8, 13}, {9, 11}, {12, 70}}) {
    const OfferedLayouts offered = LayoutsOffered(paper, printPaper);
    EXPECT_FALSE(offered.one || offered.two || offered.four) << paper << " on " << printPaper;
  }
}

TEST(PaperRules, ScalingOfLayoutsTheCombosNeverOffer) {
  struct Case {
    LONG paper, printPaper, layout, order2, order4;
    const char* text;
  };
  const Case cases[] = {
      // Paper 1 on A4 is 97 % whatever the layout.
      {1, 9, 1, 2, 4, "97%"},
      {1, 9, 3, 2, 4, "97%"},
      {1, 9, 7, 2, 4, "97%"},
      {1, 290, 4, 2, 4, "100%"},
      // A3 and A4-on-A3 count a two- or four-page layout only in the chosen order.
      {8, 8, 3, 2, 4, "-"},
      {8, 8, 3, 3, 4, "71%"},
      {8, 290, 6, 2, 4, "-"},
      {8, 290, 6, 2, 6, "50%"},
      {9, 8, 3, 2, 4, "100%"},
      {9, 8, 3, 3, 4, "100%"},
      {9, 8, 5, 2, 4, "100%"},
      {9, 8, 5, 2, 5, "71%"},
      // Other papers take any two-page value as two pages, any four-page value as four.
      {9, 9, 3, 2, 4, "71%"},
      {9, 9, 7, 2, 4, "50%"},
      {12, 8, 6, 2, 4, "58%"},
      // A layout value the list never has counts as one page.
      {9, 12, 0, 2, 4, "100%"},
      {12, 13, 9, 2, 4, "71%"},
      // The cells of the table without a text.
      {8, 9, 4, 2, 4, "-"},
      {8, 13, 1, 2, 4, "-"},
      {9, 13, 4, 2, 4, "-"},
      {70, 8, 1, 2, 4, "-"},
      {70, 12, 1, 2, 4, "-"},
      {88, 8, 1, 2, 4, "-"},
      {11, 11, 1, 2, 4, "-"},
      {999, 290, 1, 2, 4, "-"},
      // Papers printed on themselves.
      {256, 290, 1, 2, 4, "100%"},
      {280, 290, 1, 2, 4, "100%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(ScalingText(c.paper, c.printPaper, c.layout, c.order2, c.order4)), c.text)
        << c.paper << " on " << c.printPaper << ", layout " << c.layout << " (orders " << c.order2
        << ", " << c.order4 << ")";
  }
}

TEST(PaperRules, ThePictureShowsTheOrientationAndThePagesPerSheet) {
  // Layouts 0 to 8; 0 and 8 are no layout of the list and show one page per sheet.
  const WORD landscape[] = {507, 507, 508, 509, 510, 512, 511, 513, 507};
  const WORD portrait[] = {514, 514, 515, 516, 517, 519, 518, 520, 514};
  for (LONG layout = 0; layout <= 8; ++layout) {
    EXPECT_EQ(LayoutIconId(2, layout), landscape[layout]) << layout;
    EXPECT_EQ(LayoutIconId(1, layout), portrait[layout]) << layout;
  }
}

}  // namespace
}  // namespace qdtest
