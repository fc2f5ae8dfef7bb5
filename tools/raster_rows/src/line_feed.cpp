/*
 * Moves lines through a ring guarded by one mutex, with one condition variable for both sides.
 * Slot waits for room and Push counts the line written there; Next waits for a line, copies it out
 * and frees its place. End lets the remaining lines be taken, whereas Stop abandons them.
 */
#include "raster_rows/line_feed.h"

#include <algorithm>
#include <cstring>

namespace rasterrows {
namespace {

// About 4 MB of lines in the feed, at least two.
constexpr size_t kFeedBytes = size_t{4} << 20;

}  // namespace

LineFeed::LineFeed(size_t stride)
    : stride_(std::max<size_t>(stride, 1)),
      capacity_(std::max<size_t>(kFeedBytes / stride_, 2)),
      ring_(capacity_ * stride_) {}

uint8_t* LineFeed::Slot() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [&] { return stopped_ || count_ < capacity_; });
  if (stopped_) return nullptr;
  // With capacity 4, first_ 3 and count_ 2 this is slot 1. The caller fills it unlocked, which
  // works because Next cannot reach it before Push counts it.
  return ring_.data() + (first_ + count_) % capacity_ * stride_;
}

void LineFeed::Push() {
  std::lock_guard<std::mutex> hold(lock_);
  if (stopped_ || count_ == capacity_) return;
  ++count_;
  changed_.notify_all();
}

void LineFeed::End() {
  std::lock_guard<std::mutex> hold(lock_);
  ended_ = true;
  changed_.notify_all();
}

bool LineFeed::Next(uint8_t* line) {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [&] { return count_ > 0 || ended_ || stopped_; });
  if (count_ == 0 || stopped_) return false;
  std::memcpy(line, ring_.data() + first_ * stride_, stride_);
  first_ = (first_ + 1) % capacity_;
  --count_;
  changed_.notify_all();
  return true;
}

void LineFeed::Stop() {
  std::lock_guard<std::mutex> hold(lock_);
  stopped_ = true;
  changed_.notify_all();
}

}  // namespace rasterrows
