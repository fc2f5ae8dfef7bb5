// The clipboard: global blocks by format, owned by the clipboard once set.
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/kernel32.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "window.h"

namespace platform::user {
namespace {

// Keeps one table per process from clipboard format to global memory block, together with the
// window that has the clipboard open. The API functions that change or hand out data demand an
// open clipboard, while the text helpers and the format test go straight to the table. Blocks put
// in the table belong to it and are freed when they are replaced, emptied or left over at exit.
struct Clipboard {
  bool open = false;
  HWND opener = nullptr;
  std::map<UINT, HGLOBAL> data;
};

void Empty(Clipboard& b) {
  for (auto& [format, block] : b.data) GlobalFree(block);
  b.data.clear();
}

Clipboard& Board() {
  // The board is allocated and never deleted, so the exit handler can still use it whatever the
  // order of static destruction.
  static Clipboard* board = [] {
    auto* made = new Clipboard();
    // What is left on the clipboard goes back to the global heap at exit.
    std::atexit([] { Empty(Board()); });
    return made;
  }();
  return *board;
}

}  // namespace

std::u16string ClipboardText() {
  Clipboard& b = Board();
  auto it = b.data.find(CF_UNICODETEXT);
  if (it == b.data.end()) return u"";
  SIZE_T bytes = GlobalSize(it->second);
  auto* text = static_cast<const WCHAR*>(GlobalLock(it->second));
  if (text == nullptr) return u"";
  // Whole characters only: a block of 7 bytes counts as 3 units and the odd byte is ignored.
  size_t units = bytes / sizeof(WCHAR);
  size_t length = 0;
  while (length < units && text[length] != 0) ++length;  // never past the block
  std::u16string result(text, length);
  GlobalUnlock(it->second);
  return result;
}

void SetClipboardText(const std::u16string& text) {
  Clipboard& b = Board();
  // One unit more than the text for the terminating zero, so three characters take 8 bytes.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
  if (block == nullptr) return;
  auto* out = static_cast<WCHAR*>(GlobalLock(block));
  std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
  out[text.size()] = 0;
  GlobalUnlock(block);
  // The old contents go only once the new block is filled, so a failed allocation leaves them in
  // place. Other formats are dropped too, as they would no longer match the text.
  Empty(b);
  b.data[CF_UNICODETEXT] = block;
}

}  // namespace platform::user

using namespace platform::user;

BOOL OpenClipboard(HWND owner) {
  Clipboard& b = Board();
  // The same owner may open again, but opens are not counted: one CloseClipboard ends them all.
  if (b.open && b.opener != owner) return FALSE;
  b.open = true;
  b.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& b = Board();
  if (!b.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  b.open = false;
  b.opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& b = Board();
  if (!b.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  Empty(b);
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& b = Board();
  if (!b.open || data == nullptr || GlobalSize(data) == 0) {
    SetLastError(b.open ? ERROR_INVALID_PARAMETER : ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  auto it = b.data.find(format);
  // Setting the block that is already stored must not free it, or the table would keep a dead
  // handle.
  if (it != b.data.end() && it->second != data) GlobalFree(it->second);
  b.data[format] = data;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& b = Board();
  if (!b.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  auto it = b.data.find(format);
  // The block still belongs to the clipboard, so the caller must not free it.
  return it == b.data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  return Board().data.count(format) != 0 ? TRUE : FALSE;
}

namespace platform::ui {
void SetClipboardText(const std::u16string& text) { platform::user::SetClipboardText(text); }
std::u16string ClipboardText() { return platform::user::ClipboardText(); }
}  // namespace platform::ui
