/*
 * Checks a table of ten-character record names, ended by an entry with a null name, and the two
 * lookups that go with it: id to name into a caller's buffer, and leading bytes to id. The
 * expected ids and texts are mostly written out as literals, so a renumbered, reordered or
 * respelled entry fails here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "shared/spool_records.h"

namespace {

TEST(SpoolRecords, TableListsTheKindsInItsOrder) {
  const LONG order[] = {1, 2, 6, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  size_t n = 0;
  std::set<std::string> names;
  for (const UmpdCommand* c = lpUmpdCommandList; c->name != nullptr; ++c, ++n) {
    // Stops the walk before order is read past its end, should the null entry be missing.
    ASSERT_LT(n, std::size(order));
    EXPECT_EQ(c->id, order[n]);
    EXPECT_EQ(std::strlen(c->name), 10u);
    names.insert(c->name);
  }
  EXPECT_EQ(n, std::size(order));
  EXPECT_EQ(names.size(), n) << "names are distinct";
}

TEST(SpoolRecords, NameLookupByIdAndTheSizeQuery) {
  char buffer[12];
  std::memset(buffer, '#', sizeof buffer);
  // A short buffer yields the size needed, 10. The result 1 does not prove a name was written,
  // since an unknown id gives it too.
  EXPECT_EQ(QueryUmpdCommandName(buffer, 9, SpoolRecord::StartDoc), 10);
  EXPECT_EQ(buffer[0], '#') << "nothing written when the buffer is short";
  EXPECT_EQ(QueryUmpdCommandName(buffer, 10, SpoolRecord::StartDoc), 1);
  EXPECT_EQ(std::string(buffer, 10), "SATRTDOC**");
  EXPECT_EQ(buffer[10], '#');
  EXPECT_EQ(QueryUmpdCommandName(buffer, 10, 99), 1);
  EXPECT_EQ(std::string(buffer, 10), "SATRTDOC**") << "unknown id leaves the buffer";
}

TEST(SpoolRecords, IdLookupFromTheFirstTenBytes) {
  EXPECT_EQ(QueryUmpdCommandID("IMAGESIZE*", 10), 20);
  EXPECT_EQ(QueryUmpdCommandID("GRAYIMGEND and more", 19), 17);
  EXPECT_EQ(QueryUmpdCommandID("IMAGESIZE", 9), 0) << "nine bytes are never a record";
  // The literal is split because a hex escape takes in every hex digit after it, and E and A are
  // hex digits.
  EXPECT_EQ(QueryUmpdCommandID("\x1b"
                               "E\x1b"
                               "A",
                               4),
            0)
      << "pass-through data";
  EXPECT_EQ(QueryUmpdCommandID("imagesize*", 10), 0);
  EXPECT_EQ(QueryUmpdCommandID(nullptr, 10), 0);
}

}  // namespace
