// When the page counts as gone: closed and not back within the grace time, or silent.
#include <gtest/gtest.h>

#include "settings_web/page_watch.h"

namespace settings_web {
namespace {

using std::chrono::seconds;

// The watch gets the grace time and the silence limit, and each call is told the time, so no test
// has to wait.
TEST(PageWatch, APageIsGoneWhenClosedPastTheGraceTimeOrSilentTooLong) {
  const PageWatch::Clock::time_point t0{};
  PageWatch never(seconds(2), seconds(90));
  EXPECT_FALSE(never.Gone(t0 + seconds(1000))) << "nothing is gone before the first request";

  PageWatch closed(seconds(2), seconds(90));
  closed.Contact(t0);
  closed.Closed(t0 + seconds(10));
  EXPECT_FALSE(closed.Gone(t0 + seconds(11)));
  // The limit itself counts as gone: 10 + 2 = 12, while 11 is still within the grace time.
  EXPECT_TRUE(closed.Gone(t0 + seconds(12)));

  PageWatch reloaded(seconds(2), seconds(90));
  reloaded.Contact(t0);
  reloaded.Closed(t0 + seconds(10));
  // The new contact cancels the closing; at 20 the page has been silent for only 9 seconds.
  reloaded.Contact(t0 + seconds(11));
  EXPECT_FALSE(reloaded.Gone(t0 + seconds(20))) << "a reload comes back within the grace time";

  PageWatch silent(seconds(2), seconds(90));
  silent.Contact(t0 + seconds(5));
  EXPECT_FALSE(silent.Gone(t0 + seconds(94)));
  // Silence is counted from the last contact, 5 + 90 = 95.
  EXPECT_TRUE(silent.Gone(t0 + seconds(95)));

  PageWatch closedFirst(seconds(2), seconds(90));
  closedFirst.Closed(t0);
  EXPECT_TRUE(closedFirst.Gone(t0 + seconds(2))) << "a close notice alone counts as contact";
}

}  // namespace
}  // namespace settings_web
