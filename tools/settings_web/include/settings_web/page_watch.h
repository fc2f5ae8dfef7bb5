// Whether the page is still there. The page asks something at least every few seconds
// (its heartbeat) and says when it is closed. A page that closed and was not loaded again
// within the grace time (a reload asks again at once), or that has been silent for the
// silence time, is gone: its sheet is then cancelled. Before the first request nothing is
// gone: the user may open the address at any time.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>

namespace settings_web {

class PageWatch {
 public:
  using Clock = std::chrono::steady_clock;
  PageWatch(Clock::duration grace, Clock::duration silence) : grace_(grace), silence_(silence) {}

  void Contact(Clock::time_point now);
  void Closed(Clock::time_point now);
  bool Gone(Clock::time_point now) const;

 private:
  Clock::duration grace_;
  Clock::duration silence_;
  mutable std::mutex mutex_;
  std::optional<Clock::time_point> last_;
  std::optional<Clock::time_point> closed_;
};

}  // namespace settings_web
