// The modal loop, posted messages and the host's pump.
#include <deque>

#include "platform/kernel32.h"
#include "platform/ui_host.h"
#include "window.h"

namespace platform::user {
namespace {

// Runs dialogs modally by delivering posted messages, painting invalid controls and asking the
// host's pump for the next action, until the dialog is ended or gone. PostMessageW fills a queue
// that DeliverPosted empties, both inside RunModal and from Idle. HostQueue lets other threads
// hand over work, and its Pump blocks until work arrives or the queue is closed.
struct Posted {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::deque<Posted>& Queue() {
  static auto* queue = new std::deque<Posted>();
  return *queue;
}

std::function<bool()>& Pump() {
  static auto* pump = new std::function<bool()>();
  return *pump;
}

// A destroyed dialog counts as ended, so the loop can't wait on a window that is gone.
bool Ended(HWND dialog) {
  Window* d = FindLive(dialog);
  return d == nullptr || d->ended;
}

}  // namespace

void DeliverPosted() {
  while (!Queue().empty()) {
    Posted p = Queue().front();
    // Removed before it is sent, because the handler may run a modal loop of its own, which must
    // not deliver it again. Messages posted by handlers go out in the same call.
    Queue().pop_front();
    if (FindLive(p.window) != nullptr) SendMessageW(p.window, p.message, p.wParam, p.lParam);
  }
}

INT_PTR RunModal(HWND dialog) {
  Window* d = FindLive(dialog);
  if (d == nullptr) return -1;
  d->modal = true;
  // Copied now, since the dialog may be destroyed before they are needed.
  HWND owner = d->owner;
  HWND savedFocus = d->savedFocus;
  // An owner that was already disabled, for example by an outer dialog, is not enabled at the end.
  bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  // The owner stops being the active window while the dialog is up, and is active again after.
  if (owner != nullptr)
    SendMessageW(owner, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(dialog));
  if (FindLive(dialog) != nullptr)
    SendMessageW(dialog, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(owner));
  bool cancelled = false;
  while (!Ended(dialog)) {
    DeliverPosted();
    PaintInvalid();
    if (Ended(dialog)) break;
    // A copy, so a call to SetPump from inside the pump doesn't destroy the function while it
    // runs.
    std::function<bool()> pump = Pump();
    // True means an action was carried out, so its messages and painting are dealt with before the
    // next. No pump, or false, means no more actions.
    if (!cancelled && pump && pump()) continue;
    if (Ended(dialog)) break;
    Window* current = FindLive(dialog);
    if (current != nullptr && current->kind == Kind::MessageBox) {
      EndDialog(dialog, current->defaultId);  // a box left unanswered takes its default button
      break;
    }
    if (!cancelled) {
      // No more actions: the dialog is cancelled as the user would cancel it.
      cancelled = true;
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      continue;
    }
    // Reached when the cancel command didn't end the dialog.
    EndDialog(dialog, IDCANCEL);
  }
  Window* done = FindLive(dialog);
  // Read before the window is destroyed. A dialog that vanished without a result counts as
  // cancelled.
  INT_PTR result = done != nullptr ? done->endResult : IDCANCEL;
  if (done != nullptr) DestroyWindow(dialog);
  if (ownerWasEnabled && FindLive(owner) != nullptr) EnableWindow(owner, TRUE);
  if (owner != nullptr && FindLive(owner) != nullptr) {
    SendMessageW(owner, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  }
  if (savedFocus != nullptr && FindLive(savedFocus) != nullptr) SetFocus(savedFocus);
  return result;
}

}  // namespace platform::user

using namespace platform::user;

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (FindLive(window) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Queue().push_back({window, message, wParam, lParam});
  return TRUE;
}

namespace platform::ui {

void SetPump(std::function<bool()> pump) { Pump() = std::move(pump); }

void Idle() {
  DeliverPosted();
  PaintInvalid();
}

void HostQueue::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }
  // Notified after the lock is released, so the woken thread needn't wait for the mutex.
  ready_.notify_one();
}

void HostQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
}

// Work queued before Close is still run: false comes only once the queue is both closed and empty.
bool HostQueue::Pump() {
  std::function<void()> work;
  {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return closed_ || !work_.empty(); });
    if (work_.empty()) return false;
    work = std::move(work_.front());
    work_.pop_front();
  }
  // Run without the lock, so the work can itself call Post or Close.
  work();
  return true;
}

}  // namespace platform::ui
