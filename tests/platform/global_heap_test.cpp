/*
 * Checks the two kinds of global block: movable ones, whose handle differs from the address that
 * locking yields, and fixed ones, whose handle is the address.
 */
#include <gtest/gtest.h>

#include "platform/diagnostics.h"
#include "platform/kernel32.h"

namespace {

TEST(GlobalHeap, MovableBlocksAreZeroedAndReachedThroughTheirHandle) {
  // Counts are compared with this starting value, since other blocks may already be live in the
  // process.
  size_t live = platform::LiveGlobalBlocks();
  HGLOBAL h = GlobalAlloc(GHND, 64);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalSize(h), 64u);
  EXPECT_EQ(platform::LiveGlobalBlocks(), live + 1);
  // False is the good result here: it reports that the lock count has reached zero.
  EXPECT_FALSE(GlobalUnlock(h)) << "no locks left";
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
  EXPECT_EQ(GlobalLock(h), nullptr) << "a freed handle is refused";
}

TEST(GlobalHeap, FixedBlocksAreTheirOwnHandle) {
  HGLOBAL h = GlobalAlloc(GPTR, 8);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalLock(h), h);
  EXPECT_EQ(GlobalHandle(h), h);
  EXPECT_EQ(GlobalFree(h), nullptr);
  int local = 0;
  EXPECT_EQ(GlobalFree(&local), &local) << "a foreign pointer is not freed";
}

}  // namespace
