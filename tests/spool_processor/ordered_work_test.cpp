// Work shared out among the coding threads and finished in order: every item worked and
// finished once, finishes in order on the calling thread, no more items between start and
// finish than slots, a slot never reused before its item is finished, and a failing item
// stopping the run.
#include "coders/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Observed {
  std::mutex lock;
  std::vector<int> worked;          // times each item was worked
  std::vector<size_t> finishOrder;  // items in the order they were finished
  std::vector<long> slotOwner;      // the item holding each slot, -1 when free
  size_t inFlight = 0;              // items started and not finished
  size_t mostInFlight = 0;
  bool slotClash = false;
  bool finishedOffThread = false;
};

// Runs `count` items with `slots` slots; work(i) spins a little so that items overlap.
bool RunItems(size_t count, size_t slots, Observed& seen, long failAt = -1, long stopAt = -1) {
  seen.worked.assign(count, 0);
  seen.slotOwner.assign(slots, -1);
  const std::thread::id caller = std::this_thread::get_id();
  auto work = [&](size_t i, size_t slot) {
    {
      std::lock_guard<std::mutex> hold(seen.lock);
      ++seen.worked[i];
      if (slot != i % slots || seen.slotOwner[slot] != -1) seen.slotClash = true;
      seen.slotOwner[slot] = static_cast<long>(i);
      seen.mostInFlight = std::max(seen.mostInFlight, ++seen.inFlight);
    }
    volatile unsigned spin = 0;
    for (unsigned k = 0; k < 20000 + 5000 * (i % 3); ++k) spin = spin + k;
    return static_cast<long>(i) != failAt;
  };
  auto finish = [&](size_t i, size_t slot) {
    std::lock_guard<std::mutex> hold(seen.lock);
    if (std::this_thread::get_id() != caller) seen.finishedOffThread = true;
    if (seen.slotOwner[slot] != static_cast<long>(i)) seen.slotClash = true;
    seen.slotOwner[slot] = -1;
    --seen.inFlight;
    seen.finishOrder.push_back(i);
    return static_cast<long>(i) != stopAt;
  };
  return RunInOrder(count, slots, work, finish);
}

TEST(OrderedWork, FinishesEveryItemOnceInOrderWithinItsSlots) {
  struct Case {
    size_t count;
    size_t slots;
  } cases[] = {{1, 4}, {2, 1}, {7, 2}, {40, 3}, {200, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " items, " + std::to_string(c.slots) + " slots");
    Observed seen;
    ASSERT_TRUE(RunItems(c.count, c.slots, seen));
    EXPECT_EQ(seen.worked, std::vector<int>(c.count, 1));
    std::vector<size_t> inOrder(c.count);
    for (size_t i = 0; i < c.count; ++i) inOrder[i] = i;
    EXPECT_EQ(seen.finishOrder, inOrder);
    EXPECT_LE(seen.mostInFlight, c.slots);
    EXPECT_FALSE(seen.slotClash);
    EXPECT_FALSE(seen.finishedOffThread);
  }
  Observed none;
  EXPECT_TRUE(RunItems(0, 4, none));
  EXPECT_TRUE(none.finishOrder.empty());
}

TEST(OrderedWork, AFailingItemStopsTheRun) {
  for (bool inWork : {true, false}) {
    SCOPED_TRACE(inWork ? "work fails" : "finish fails");
    Observed seen;
    const long at = 25;
    EXPECT_FALSE(RunItems(100, 4, seen, inWork ? at : -1, inWork ? -1 : at));
    // Items before the failing one are finished; none after it, and at most the slots' worth
    // were started beyond it.
    const size_t finished = inWork ? at : at + 1;
    ASSERT_EQ(seen.finishOrder.size(), finished);
    for (size_t i = 0; i < finished; ++i) EXPECT_EQ(seen.finishOrder[i], i);
    size_t started = 0;
    for (int w : seen.worked) started += w != 0;
    EXPECT_LE(started, static_cast<size_t>(at) + 4);
  }
}

// Two callers at once: each run is whole, one after the other.
TEST(OrderedWork, CallersTakeTurns) {
  Observed first, second;
  std::atomic<bool> ok1{false}, ok2{false};
  std::thread a([&] { ok1 = RunItems(60, 4, first); });
  std::thread b([&] { ok2 = RunItems(60, 4, second); });
  a.join();
  b.join();
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);
  EXPECT_EQ(first.finishOrder.size(), 60u);
  EXPECT_EQ(second.finishOrder.size(), 60u);
  EXPECT_FALSE(first.slotClash || second.slotClash);
  EXPECT_GE(OrderedWorkWidth(), 1u);
}

}  // namespace
