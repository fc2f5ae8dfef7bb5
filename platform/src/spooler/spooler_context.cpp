/*
 * Marks the calling thread as working for the spooler itself, and later puts its earlier state
 * back. Entering saves the thread's flag in a token and leaving restores it from there, so nested
 * tokens must be left in reverse order. A token works once and on its own thread.
 */
#include "platform/spooler_context.h"

#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace platform {
namespace {

struct ContextToken {
  std::thread::id thread;
  bool wasSpooler;
};

std::mutex g_mutex;
std::set<ContextToken*> g_tokens;
thread_local bool t_spooler = false;

}  // namespace

HANDLE EnterSpoolerContext() {
  auto token = std::make_unique<ContextToken>(ContextToken{std::this_thread::get_id(), t_spooler});
  {
    std::lock_guard lock(g_mutex);
    g_tokens.insert(token.get());
  }
  t_spooler = true;
  return token.release();
}

bool LeaveSpoolerContext(HANDLE handle) {
  std::unique_ptr<ContextToken> token;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_tokens.find(static_cast<ContextToken*>(handle));
    // The lookup comes first, so an unknown handle is not dereferenced. A token of another thread
    // stays registered for that thread.
    if (it == g_tokens.end() || (*it)->thread != std::this_thread::get_id()) return false;
    token.reset(*it);
    g_tokens.erase(it);
  }
  t_spooler = token->wasSpooler;
  return true;
}

bool InSpoolerContext() { return t_spooler; }

}  // namespace platform
