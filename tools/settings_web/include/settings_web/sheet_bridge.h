// Hands the page's actions to the window manager's thread and the state back.
//
// The window manager runs the sheet's modal loops on one thread; each turn of a loop calls
// the host's pump (platform/ui_host.h). Pump is that pump: it first answers the action it
// performed before (the loop has delivered what the action posted and painted since), then
// waits for the next request. A request for the state alone is answered at once; an action
// is performed and answered at the next call of Pump. An action that opens a modal dialog
// runs that dialog's loop inside itself, so its answer comes from the first turn of the new
// loop and shows the dialog on top.
//
// HTTP threads call Submit and wait for the answer. Cancel makes Pump return false, so the
// loops cancel their dialogs and the sheet ends; Finish (on the window manager's thread,
// once the sheet call has returned) answers every request still waiting, and every later
// one, with the final state.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "settings_web/image_store.h"
#include "settings_web/web_action.h"

namespace settings_web {

class SheetBridge {
 public:
  explicit SheetBridge(ImageStore* pictures) : pictures_(pictures) {}
  SheetBridge(const SheetBridge&) = delete;
  SheetBridge& operator=(const SheetBridge&) = delete;

  // Any thread: the state after the action, as JSON text (see sheet_state.h, with
  // "sequence": the actions performed so far, "error": why the action was refused or "",
  // "ended": null until the sheet has ended, then "ok", "cancel" or "failed", with
  // "outcome": what became of the settings).
  std::string Submit(const WebAction& action);
  void Cancel();
  bool finished() const;

  // The window manager's thread.
  bool Pump();
  void Finish(const std::string& ended, const std::string& outcome);

 private:
  struct Pending {
    WebAction action;
    std::promise<std::string> reply;
  };
  std::string StateText(const std::string& error);

  ImageStore* pictures_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::shared_ptr<Pending>> queue_;
  bool closed_ = false;
  bool finished_ = false;
  std::string finalState_;
  // The window manager's thread only.
  std::shared_ptr<Pending> inflight_;
  std::string inflightError_;
  uint64_t sequence_ = 0;
};

}  // namespace settings_web
