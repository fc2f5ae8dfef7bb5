/*
 * Checks that a critical section counts its owner's entries and that a thread other than the owner
 * can release the last one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/kernel32.h"

namespace {

TEST(CriticalSection, ReentrantForItsOwnerAndReleasableByAnotherThread) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);  // the owner enters again without blocking
  LeaveCriticalSection(&section);
  std::atomic<bool> entered{false};
  std::thread waiter([&] {
    EnterCriticalSection(&section);
    entered = true;
    LeaveCriticalSection(&section);
  });
  // Gives the waiter time to reach the section; one entry is still outstanding, so it must block.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entered.load()) << "still held once";
  std::thread closer([&] { LeaveCriticalSection(&section); });
  closer.join();
  waiter.join();
  EXPECT_TRUE(entered.load());
  DeleteCriticalSection(&section);
}

}  // namespace
