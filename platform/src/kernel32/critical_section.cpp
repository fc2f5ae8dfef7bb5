// A recursive lock that any thread may release: a job lock taken when a job starts on one
// thread may be released by whichever thread closes that job.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kernel32.h"

namespace {

struct Section {
  std::mutex mutex;
  std::condition_variable released;
  std::thread::id owner;
  int depth = 0;
};

}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* section) {
  if (section != nullptr) section->impl = new Section;
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  if (section == nullptr) return;
  delete static_cast<Section*>(section->impl);
  section->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
  if (section == nullptr || section->impl == nullptr) return;
  auto* s = static_cast<Section*>(section->impl);
  std::unique_lock lock(s->mutex);
  auto self = std::this_thread::get_id();
  s->released.wait(lock, [&] { return s->depth == 0 || s->owner == self; });
  s->owner = self;
  ++s->depth;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  if (section == nullptr || section->impl == nullptr) return;
  auto* s = static_cast<Section*>(section->impl);
  {
    std::lock_guard lock(s->mutex);
    if (s->depth == 0) return;
    if (--s->depth == 0) s->owner = std::thread::id();
  }
  s->released.notify_all();
}
