/*
 * Tells from the times of the last contact and of the close notice, both under one mutex, whether
 * the page is gone.
 */
#include "settings_web/page_watch.h"

namespace settings_web {

void PageWatch::Contact(Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  last_ = now;
  closed_.reset();
}

void PageWatch::Closed(Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A close notice may be the first sign of the page; without this Gone would go on answering
  // false.
  if (!last_) last_ = now;
  closed_ = now;
}

bool PageWatch::Gone(Clock::time_point now) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!last_) return false;
  // With a grace of 5 s, a close at 100 s means gone from 105 s on, unless Contact clears closed_
  // before.
  if (closed_ && now - *closed_ >= grace_) return true;
  return now - *last_ >= silence_;
}

}  // namespace settings_web
