#include "coders/ordered_work.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "shared/usable_cores.h"

namespace {

constexpr size_t kMostWorkers = 7;

enum ItemState : uint8_t { kPending, kWorked, kFailed };

struct Run {
  Run(size_t c, size_t s, const std::function<bool(size_t, size_t)>* w)
      : count(c), slots(s), work(w), state(c, kPending) {}

  size_t count;
  size_t slots;
  const std::function<bool(size_t, size_t)>* work;
  std::mutex lock;
  std::condition_variable changed;
  size_t next = 0;               // the next item to start
  size_t finished = 0;           // items finished, from the first on
  std::vector<ItemState> state;  // of each item
  bool stopped = false;
  int visitors = 0;  // worker threads inside the run

  bool CanStart() const { return !stopped && next < count && next < finished + slots; }

  // Starts the next item and records how its work went; called and returns with `hold` locked.
  void RunNext(std::unique_lock<std::mutex>& hold) {
    const size_t i = next++;
    hold.unlock();
    const bool ok = (*work)(i, i % slots);
    hold.lock();
    state[i] = ok ? kWorked : kFailed;
    if (!ok) stopped = true;
    changed.notify_all();
  }

  // A worker's share: items while any may start, waiting while the slots are all taken.
  void Help(std::unique_lock<std::mutex>& hold) {
    for (;;) {
      changed.wait(hold, [this] { return CanStart() || stopped || next >= count; });
      if (!CanStart()) return;
      RunNext(hold);
    }
  }
};

// Worker threads started on the first run and kept for the module's life; they join a run
// while it is posted.
class Workers {
 public:
  // A thread for each processor the process may run on but the caller's, or the number of
  // coding threads that QD5293_CODING_THREADS names (1: everything on the calling thread).
  Workers() {
    size_t threads = static_cast<size_t>(UsableCores());
    if (const char* setting = std::getenv("QD5293_CODING_THREADS")) {
      size_t n = 0;
      const char* end = setting + std::strlen(setting);
      const auto [last, error] = std::from_chars(setting, end, n);
      if (error == std::errc() && last == end && n >= 1) threads = n;
    }
    wanted_ = threads > 1 ? std::min<size_t>(threads - 1, kMostWorkers) : 0;
  }

  ~Workers() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  size_t wanted() const { return wanted_; }

  void Post(Run* run) {
    std::lock_guard<std::mutex> hold(lock_);
    // Fewer workers than wanted only make the runs slower: the caller does what is left.
    while (threads_.size() < wanted_) {
      try {
        threads_.emplace_back(&Workers::Loop, this);
      } catch (const std::system_error&) {
        wanted_ = threads_.size();
      }
    }
    current_ = run;
    ++generation_;
    wake_.notify_all();
  }

  // No worker joins the run after this.
  void Withdraw() {
    std::lock_guard<std::mutex> hold(lock_);
    current_ = nullptr;
  }

 private:
  void Loop() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      wake_.wait(hold, [&] { return stop_ || (current_ != nullptr && generation_ != seen); });
      if (stop_) return;
      seen = generation_;
      Run* run = current_;
      std::unique_lock<std::mutex> in(run->lock);
      ++run->visitors;
      hold.unlock();
      run->Help(in);
      --run->visitors;
      run->changed.notify_all();
      in.unlock();  // the run may be gone from here on
      hold.lock();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<std::thread> threads_;
  size_t wanted_ = 0;
  Run* current_ = nullptr;
  uint64_t generation_ = 0;
  bool stop_ = false;
};

Workers& TheWorkers() {
  static Workers workers;
  return workers;
}

std::mutex g_oneRun;

}  // namespace

size_t OrderedWorkWidth() { return TheWorkers().wanted() + 1; }

bool RunInOrder(size_t count, size_t slots, const std::function<bool(size_t, size_t)>& work,
                const std::function<bool(size_t, size_t)>& finish) {
  if (count == 0) return true;
  std::lock_guard<std::mutex> one(g_oneRun);
  Run run(count, std::max<size_t>(slots, 1), &work);
  Workers& workers = TheWorkers();
  if (workers.wanted() > 0 && count > 1) workers.Post(&run);
  bool ok = true;
  std::unique_lock<std::mutex> hold(run.lock);
  while (run.finished < count) {
    const size_t i = run.finished;
    if (run.state[i] == kWorked) {
      hold.unlock();
      const bool done = finish(i, i % run.slots);
      hold.lock();
      if (!done) {
        ok = false;
        break;
      }
      ++run.finished;
      run.changed.notify_all();
    } else if (run.state[i] == kFailed) {
      ok = false;
      break;
    } else if (run.CanStart()) {
      run.RunNext(hold);
    } else if (i >= run.next) {
      // Not started, and with the run stopped never to be.
      ok = false;
      break;
    } else {
      // Under way: it is finished even when an item after it has failed.
      run.changed.wait(hold);
    }
  }
  run.stopped = true;
  run.changed.notify_all();
  hold.unlock();
  workers.Withdraw();
  hold.lock();
  run.changed.wait(hold, [&] { return run.visitors == 0; });
  return ok;
}
