#include "job_lane.h"

#include <malloc.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace qdpappl {
namespace {

// The jobs remembered per printer: a second thread of a job starts within moments of the
// first, long before this many further jobs.
constexpr size_t kRememberedJobs = 256;

struct Lane {
  int holder = 0;                         // the job holding the lane, 0 for none
  std::deque<std::pair<int, bool>> done;  // recent jobs and their results, oldest first
};

std::mutex g_mutex;
std::condition_variable g_changed;
std::map<int, Lane> g_lanes;  // by printer id

const std::pair<int, bool>* Finished(const Lane& lane, int job) {
  for (const auto& entry : lane.done) {
    if (entry.first == job) return &entry;
  }
  return nullptr;
}

}  // namespace

LaneClaim::~LaneClaim() {
  {
    std::lock_guard lock(g_mutex);
    Lane& lane = g_lanes[printer_];
    lane.holder = 0;
    lane.done.emplace_back(job_, ok_);
    if (lane.done.size() > kRememberedJobs) lane.done.pop_front();
  }
  g_changed.notify_all();
  // The pages of the job's bitmaps go back to the system between jobs (glibc keeps freed
  // memory in its arenas otherwise; see the arena limit where the system is made).
  malloc_trim(0);
}

std::unique_ptr<LaneClaim> ClaimLane(pappl_job_t* job, bool* otherResult) {
  const int printer = papplPrinterGetID(papplJobGetPrinter(job));
  const int id = papplJobGetID(job);
  std::unique_lock lock(g_mutex);
  Lane& lane = g_lanes[printer];
  for (;;) {
    if (const auto* finished = Finished(lane, id)) {
      *otherResult = finished->second;
      return nullptr;
    }
    if (lane.holder == 0) break;
    g_changed.wait(lock);
  }
  lane.holder = id;
  return std::unique_ptr<LaneClaim>(new LaneClaim(printer, id));
}

bool PrintInLane(pappl_job_t* job, const std::function<bool()>& print) {
  bool earlier = false;
  std::unique_ptr<LaneClaim> claim = ClaimLane(job, &earlier);
  if (claim == nullptr) return earlier;
  const bool ok = print();
  claim->SetResult(ok);
  return ok;
}

}  // namespace qdpappl
