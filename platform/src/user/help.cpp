// Help requests: recorded for the host with the context id they resolve to and the topic
// of the help file.
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/text.h"
#include "records.h"
#include "window.h"

namespace {

// The (control id, context id) table of a pop-up help request; at most this many pairs are
// read before its (0, 0) end.
constexpr size_t kMostPairs = 4096;

uint32_t ContextOf(const DWORD* table, int controlId) {
  for (size_t i = 0; i < kMostPairs && (table[2 * i] != 0 || table[2 * i + 1] != 0); ++i) {
    if (static_cast<int>(table[2 * i]) == controlId) return table[2 * i + 1];
  }
  return 0;
}

}  // namespace

namespace platform::ui {

bool HelpTopic(const std::string& file, uint32_t contextId, std::string* title, std::string* text) {
  std::ifstream in(file);
  if (!in) return false;
  nlohmann::json help = nlohmann::json::parse(in, nullptr, false);
  if (help.is_discarded() || !help.is_object() || !help.contains("topics") ||
      !help["topics"].is_object()) {
    return false;
  }
  const auto& topics = help["topics"];
  auto it = topics.find(std::to_string(contextId));
  if (it == topics.end() || !it->is_object()) return false;
  if (title != nullptr) *title = it->value("title", "");
  if (text != nullptr) *text = it->value("text", "");
  return true;
}

}  // namespace platform::ui

BOOL WinHelpW(HWND window, LPCWSTR helpFile, UINT command, ULONG_PTR data) {
  platform::ui::HelpRecord record;
  record.window = window;
  record.file = platform::ToUtf8(helpFile);
  record.command = command;
  record.controlId = GetDlgCtrlID(window);
  switch (command) {
    case HELP_WM_HELP:
    case HELP_CONTEXTMENU:
      if (data != 0)
        record.contextId = ContextOf(reinterpret_cast<const DWORD*>(data), record.controlId);
      break;
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP: record.contextId = static_cast<uint32_t>(data); break;
    default: break;
  }
  if (record.contextId != 0) {
    platform::ui::HelpTopic(record.file, record.contextId, &record.topic, &record.text);
  }
  platform::user::HostRecords().help.push_back(std::move(record));
  return TRUE;
}
