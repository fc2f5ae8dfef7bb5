/*
 * Passes requests from the HTTP threads to the window manager's thread and the answers back
 * through promises. A Pending leaves queue_ once and is answered once, by Pump or by Finish.
 * mutex_ guards the queue, the two flags and finalState_; the members in flight and the sequence
 * number are used on the window manager's thread, which builds the state without holding the lock.
 */
#include "settings_web/sheet_bridge.h"

#include "settings_web/sheet_state.h"

namespace settings_web {

std::string SheetBridge::Submit(const WebAction& action) {
  auto pending = std::make_shared<Pending>();
  pending->action = action;
  std::future<std::string> reply = pending->reply.get_future();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tested under the same lock as the push. Finish sets finished_ and empties the queue in one
    // step, so a request is either found there or gets the final state here, and none waits
    // forever.
    if (finished_) return finalState_;
    queue_.push_back(pending);
  }
  ready_.notify_one();
  return reply.get();
}

// Answers nobody itself: requests still waiting are answered by Finish.
void SheetBridge::Cancel() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
}

bool SheetBridge::finished() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

std::string SheetBridge::StateText(const std::string& error) {
  nlohmann::ordered_json state = SheetState(pictures_);
  state["sequence"] = sequence_;
  state["error"] = error;
  state["ended"] = nullptr;
  return state.dump();
}

bool SheetBridge::Pump() {
  if (inflight_ != nullptr) {
    inflight_->reply.set_value(StateText(inflightError_));
    inflight_.reset();
  }
  for (;;) {
    std::shared_ptr<Pending> next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return closed_ || !queue_.empty(); });
      // Cancelling comes before queued requests, which stay in queue_ for Finish.
      if (closed_) return false;
      next = queue_.front();
      queue_.pop_front();
    }
    if (next->action.type == WebActionType::State) {
      next->reply.set_value(StateText(""));
      continue;
    }
    // Set before the action is performed, because a dialog it opens calls Pump again from inside
    // and answers from these members. Say action 1 opens a dialog and action 2 closes it: back in
    // the outer call inflight_ is 2, so an error of action 1 is not reported as one of action 2.
    inflight_ = next;
    inflightError_.clear();
    ++sequence_;
    std::string error;
    // A dialog the action opens has answered it already (and maybe later ones) from its
    // own loop; only a refusal of the action itself is still to be told.
    if (!PerformWebAction(next->action, &error) && inflight_ == next) inflightError_ = error;
    return true;
  }
}

void SheetBridge::Finish(const std::string& ended, const std::string& outcome) {
  std::deque<std::shared_ptr<Pending>> waiting;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    closed_ = true;
    // Written without asking the platform: the sheet has ended, so the list of windows is empty.
    nlohmann::ordered_json state = {{"windows", nlohmann::ordered_json::array()},
                                    {"sequence", sequence_},
                                    {"error", ""},
                                    {"ended", ended},
                                    {"outcome", outcome}};
    finalState_ = state.dump();
    waiting.swap(queue_);
  }
  // The action in flight was taken from the queue earlier, so it is answered first.
  if (inflight_ != nullptr) waiting.push_front(inflight_);
  inflight_.reset();
  for (auto& pending : waiting) pending->reply.set_value(finalState_);
}

}  // namespace settings_web
