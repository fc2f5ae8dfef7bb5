/*
 * Turns a page selection such as "2-4, 3, 9-" into ascending page numbers without repeats. The
 * text is cut at commas, and each trimmed item is read as one page or as a range split at its
 * first dash. Its pages are marked in a table of flags, which absorbs overlaps and disorder. The
 * output is filled from that table only after the last item has passed, so a bad item leaves the
 * list empty.
 */
#include "document_input/page_ranges.h"

#include <string>

namespace docinput {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A page number of at most 9 digits (no sign, no spaces inside); 0 when malformed.
int ParseNumber(std::string_view s) {
  if (s.empty() || s.size() > 9) return 0;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    // Nine digits reach at most 999999999, which a 32-bit int holds, so this cannot overflow.
    value = value * 10 + (c - '0');
  }
  return value;
}

bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool BadItem(InputError* error, std::string_view item, const std::string& why) {
  return Fail(error, "page range '" + std::string(item) + "': " + why);
}

bool CheckPage(InputError* error, std::string_view item, std::string_view number, int pageCount,
               int* page) {
  if (!IsDigits(number))
    return BadItem(error, item, "'" + std::string(number) + "' is not a page number");
  if (number.size() > 9)
    return BadItem(error, item,
                   "page " + std::string(number) + " is past the last page (" +
                       std::to_string(pageCount) + ")");
  *page = ParseNumber(number);
  // Digits and length were checked above, so 0 here means a written zero such as "0" or "000".
  if (*page == 0) return BadItem(error, item, "pages count from 1");
  if (*page > pageCount) {
    return BadItem(error, item,
                   "page " + std::to_string(*page) + " is past the last page (" +
                       std::to_string(pageCount) + ")");
  }
  return true;
}

}  // namespace

bool ParsePageRanges(std::string_view text, int pageCount, std::vector<int>* pageNumbers,
                     InputError* error) {
  pageNumbers->clear();
  if (pageCount <= 0) return Fail(error, "the document has no pages to select");
  if (Trim(text).empty()) return Fail(error, "page range is empty");
  // One slot more than there are pages, so that a page number is its own index; slot 0 stays
  // false.
  std::vector<bool> selected(static_cast<size_t>(pageCount) + 1, false);
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string_view item = Trim(text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // A trailing comma ends up here too: after "1," the loop runs once more on an empty rest.
    if (item.empty())
      return Fail(error, "page range '" + std::string(text) + "' has an empty item");
    // An end left out keeps its default: of 10 pages, "9-" selects 9 and 10, "-3" selects 1 to 3.
    int first = 1, last = pageCount;
    const size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
      if (!CheckPage(error, item, item, pageCount, &first)) return false;
      last = first;
    } else {
      const std::string_view from = Trim(item.substr(0, dash));
      // Further dashes stay in this part: "1-2-3" leaves "2-3", which CheckPage rejects.
      const std::string_view to = Trim(item.substr(dash + 1));
      if (from.empty() && to.empty())
        return BadItem(error, item, "a range needs a first or a last page");
      if (!from.empty() && !CheckPage(error, item, from, pageCount, &first)) return false;
      if (!to.empty() && !CheckPage(error, item, to, pageCount, &last)) return false;
      if (last < first) return BadItem(error, item, "the range runs backwards");
    }
    for (int page = first; page <= last; ++page) selected[static_cast<size_t>(page)] = true;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  for (int page = 1; page <= pageCount; ++page) {
    if (selected[static_cast<size_t>(page)]) pageNumbers->push_back(page);
  }
  return true;
}

}  // namespace docinput
