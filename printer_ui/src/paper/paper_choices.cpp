/*
 * Looks up in fixed rules which print papers go with a paper size and which of the one-, two- and
 * four-page layouts go with the pair. Both public functions depend on their arguments alone and
 * keep no state: the print papers are meant to be filtered first, and the layouts are then judged
 * for the print paper that remains. Papers that go only on their own sheet are settled before
 * either switch is reached.
 */
#include "paper/paper_choices.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool IsOneOf(LONG value, std::initializer_list<LONG> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Papers printed only on themselves, one page per sheet: Ledger, Legal, Executive, the two
// envelopes, the postcard, A3 Wide and 12 x 18 in.
bool IsOwnSheetOnly(LONG paperSize) { return IsOneOf(paperSize, {4, 5, 7, 20, 27, 43, 270, 280}); }

}  // namespace

bool IsPrintPaperOffered(LONG paperSize, LONG printPaper) {
  // Tested first so that 290 also gets through for the own-sheet papers and PAPER_CUSTOM, whose
  // branches below would refuse it.
  if (printPaper == PAPER_SAME_AS_DOCUMENT) return true;
  if (IsOwnSheetOnly(paperSize)) return printPaper == paperSize;
  switch (paperSize) {
    case PAPER_A3: return IsOneOf(printPaper, {PAPER_A3, PAPER_A4, PAPER_B4});
    case PAPER_A4:
    case PAPER_A5:
    case PAPER_B4:
    case PAPER_B5: return IsOneOf(printPaper, {PAPER_A3, PAPER_A4, PAPER_B4, PAPER_B5});
    case PAPER_A6: return IsOneOf(printPaper, {PAPER_A4, PAPER_B5});
    case PAPER_B6: return IsOneOf(printPaper, {PAPER_A4, PAPER_B4, PAPER_B5});
    case PAPER_CUSTOM: return false;
    default: return IsOneOf(printPaper, {PAPER_LETTER, PAPER_A4});
  }
}

OfferedLayouts LayoutsOffered(LONG paperSize, LONG printPaper) {
  constexpr OfferedLayouts kOne{true, false, false};
  constexpr OfferedLayouts kTwo{true, true, false};
  constexpr OfferedLayouts kAll{true, true, true};
  constexpr OfferedLayouts kNone{false, false, false};
  if (paperSize == PAPER_LETTER || paperSize == PAPER_CUSTOM || IsOwnSheetOnly(paperSize)) {
    return kOne;
  }
  switch (paperSize) {
    case PAPER_A3:
      if (IsOneOf(printPaper, {PAPER_A3, PAPER_SAME_AS_DOCUMENT})) return kAll;
      if (IsOneOf(printPaper, {PAPER_A4, PAPER_B4})) return kTwo;
      return kNone;
    case PAPER_A4:
      if (IsOneOf(printPaper, {PAPER_A3, PAPER_A4, PAPER_B4, PAPER_SAME_AS_DOCUMENT})) return kAll;
      // B5 is smaller than A4, so the four-page layout drops out: paper 9 on print paper 13 gives
      // one and two pages only.
      if (printPaper == PAPER_B5) return kTwo;
      return kNone;
    case PAPER_B4:
      if (IsOneOf(printPaper, {PAPER_A3, PAPER_B4, PAPER_SAME_AS_DOCUMENT})) return kAll;
      if (IsOneOf(printPaper, {PAPER_A4, PAPER_B5})) return kTwo;
      return kNone;
    case PAPER_A5:
    case PAPER_B5:
    case PAPER_A6:
    // These sizes ignore printPaper and leave it to IsPrintPaperOffered to have ruled out
    // unsuitable sheets.
    case PAPER_B6: return kAll;
    default: return kNone;
  }
}
