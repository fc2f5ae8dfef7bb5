/*
 * Checks the parser that turns a page selection typed as text into a list of page numbers counted
 * from 1. One table holds texts that must parse, with the pages expected; the other holds texts
 * that must be refused, with the exact message.
 */
#include "document_input/page_ranges.h"

#include <gtest/gtest.h>

namespace {

using docinput::InputError;
using docinput::ParsePageRanges;

struct ValidCase {
  // Also closes open ranges: "5-" in a document of 7 pages gives 5, 6, 7.
  const char* text;
  int pageCount;
  std::vector<int> pages;
};

// The result is ascending and free of duplicates however the items are written: "2-5,3-6,4"
// overlaps on 3, 4 and 5, yet gives 2 to 6 once each.
TEST(PageRanges, SelectsPagesInDocumentOrderOnce) {
  const ValidCase cases[] = {
      {"1-3,7", 10, {1, 2, 3, 7}},
      {"7,1-3", 10, {1, 2, 3, 7}},
      {"4", 4, {4}},
      {"1-1", 1, {1}},
      {" 2 - 4 , 6 ", 8, {2, 3, 4, 6}},
      {"5-", 7, {5, 6, 7}},
      {"-2", 7, {1, 2}},
      {"2-5,3-6,4", 9, {2, 3, 4, 5, 6}},
      {"1-", 3, {1, 2, 3}},
  };
  for (const ValidCase& c : cases) {
    std::vector<int> pages;
    InputError error;
    EXPECT_TRUE(ParsePageRanges(c.text, c.pageCount, &pages, &error))
        << c.text << ": " << error.message;
    EXPECT_EQ(pages, c.pages) << c.text;
  }
}

// Most messages quote the whole text first, then the piece at fault. In "1-3-5" the first dash
// splits the range, so '3-5' is what fails as a number.
struct InvalidCase {
  const char* text;
  int pageCount;
  const char* message;
};

TEST(PageRanges, RefusesMalformedAndOutOfRangeItemsNamingThem) {
  const InvalidCase cases[] = {
      {"", 5, "page range is empty"},
      {"  ", 5, "page range is empty"},
      {"1,,3", 5, "page range '1,,3' has an empty item"},
      {"1-3,", 5, "page range '1-3,' has an empty item"},
      {"0", 5, "page range '0': pages count from 1"},
      {"0-2", 5, "page range '0-2': pages count from 1"},
      {"6", 5, "page range '6': page 6 is past the last page (5)"},
      {"2-9", 5, "page range '2-9': page 9 is past the last page (5)"},
      {"99999999999", 5, "page range '99999999999': page 99999999999 is past the last page (5)"},
      {"4-2", 5, "page range '4-2': the range runs backwards"},
      {"-", 5, "page range '-': a range needs a first or a last page"},
      {"a", 5, "page range 'a': 'a' is not a page number"},
      {"1-3-5", 9, "page range '1-3-5': '3-5' is not a page number"},
      {"+2", 5, "page range '+2': '+2' is not a page number"},
      {"2.5", 5, "page range '2.5': '2.5' is not a page number"},
      {"1", 0, "the document has no pages to select"},
  };
  for (const InvalidCase& c : cases) {
    std::vector<int> pages = {42};
    InputError error;
    EXPECT_FALSE(ParsePageRanges(c.text, c.pageCount, &pages, &error)) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

}  // namespace
