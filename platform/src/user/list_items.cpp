/*
 * Builds, edits and searches the rows of a list whose state the caller owns. An entry is first
 * made from a message parameter, then placed either in sorted order or at a given position. Edits
 * shift the selected index so that it stays on the same row, and bad positions or a failed search
 * give -1. Sorting and searching share one case folding, so both treat "a" and "A" alike.
 */
#include "list_items.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace platform::user {
namespace {

// Folds a to z only; other letters, accented ones included, compare by their exact code unit.
char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool StartsWith(const std::u16string& text, const std::u16string& prefix, bool exact) {
  // Either length test also keeps text[i] in range below. Without exact, an empty prefix matches
  // every text.
  if (exact ? text.size() != prefix.size() : text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  }
  return true;
}

bool Less(const std::u16string& a, const std::u16string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (Fold(a[i]) != Fold(b[i])) return Fold(a[i]) < Fold(b[i]);
  }
  // When one text is the start of the other, the shorter sorts first: "ab" before "ABC".
  return a.size() < b.size();
}

}  // namespace

ListEntry EntryFromParam(const Window*, LPARAM lParam, bool hasStrings) {
  ListEntry entry;
  if (hasStrings) {
    auto* text = reinterpret_cast<LPCWSTR>(lParam);
    if (text != nullptr) entry.text.assign(text, platform::WideLength(text));
  } else {
    entry.data = static_cast<ULONG_PTR>(lParam);
  }
  return entry;
}

int AddEntry(ListState& list, ListEntry entry, bool sorted) {
  size_t at = list.items.size();
  if (sorted) {
    at = 0;
    while (at < list.items.size() && !Less(entry.text, list.items[at].text)) ++at;
  }
  list.items.insert(list.items.begin() + static_cast<ptrdiff_t>(at), std::move(entry));
  // No selection (-1) stays -1, since at is never negative.
  if (list.selected >= static_cast<int>(at)) ++list.selected;
  return static_cast<int>(at);
}

int InsertEntry(ListState& list, WPARAM index, ListEntry entry) {
  // The signed cast turns an all-ones WPARAM into -1, which means append.
  auto i = static_cast<intptr_t>(index);
  if (i == -1) i = static_cast<intptr_t>(list.items.size());
  if (i < 0 || i > static_cast<intptr_t>(list.items.size())) return -1;
  list.items.insert(list.items.begin() + i, std::move(entry));
  if (list.selected >= i) ++list.selected;
  return static_cast<int>(i);
}

int DeleteEntry(ListState& list, WPARAM index) {
  if (index >= list.items.size()) return -1;
  int i = static_cast<int>(index);
  list.items.erase(list.items.begin() + i);
  if (list.selected == i) {
    list.selected = -1;
  } else if (list.selected > i) {
    --list.selected;
  }
  // A first visible row beyond the shortened list goes back to the top.
  if (list.top >= static_cast<int>(list.items.size())) list.top = 0;
  return static_cast<int>(list.items.size());
}

int FindEntry(const ListState& list, WPARAM start, LPCWSTR text, bool exact) {
  if (text == nullptr) return -1;
  std::u16string wanted(text, platform::WideLength(text));
  int count = static_cast<int>(list.items.size());
  // The search begins one past start and reaches start itself last: with 3 items and start 1 the
  // order is 2, 0, 1. A start outside the list begins at 0.
  int first = static_cast<intptr_t>(start) < 0 || static_cast<int>(start) >= count
                  ? 0
                  : static_cast<int>(start) + 1;
  for (int k = 0; k < count; ++k) {
    int i = (first + k) % count;
    if (StartsWith(list.items[static_cast<size_t>(i)].text, wanted, exact)) return i;
  }
  return -1;
}

LRESULT CopyEntryText(const ListState& list, WPARAM index, LPARAM buffer) {
  if (index >= list.items.size()) return -1;
  const std::u16string& text = list.items[index].text;
  auto* out = reinterpret_cast<WCHAR*>(buffer);
  if (out == nullptr) return -1;
  std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
  out[text.size()] = 0;
  return static_cast<LRESULT>(text.size());
}

}  // namespace platform::user
