// The item list shared by list boxes and combo boxes.
#pragma once

#include "window.h"

namespace platform::user {

// Item text from an ADDSTRING-like lParam: the text, or (owner-drawn without strings) the
// item data.
ListEntry EntryFromParam(const Window* w, LPARAM lParam, bool hasStrings);
int AddEntry(ListState& list, ListEntry entry, bool sorted);
int InsertEntry(ListState& list, WPARAM index, ListEntry entry);
int DeleteEntry(ListState& list, WPARAM index);  // remaining count, or -1
// Case-insensitive search after position start (-1: from the top), wrapping around.
int FindEntry(const ListState& list, WPARAM start, LPCWSTR text, bool exact);
// Copies the item text into the buffer (no size given: the caller sized it by *TEXTLEN).
LRESULT CopyEntryText(const ListState& list, WPARAM index, LPARAM buffer);

}  // namespace platform::user
