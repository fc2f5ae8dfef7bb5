/*
 * Finds the percentage text for a document size, a print paper and a layout. Fixed cases are
 * answered first: letter, then the sizes that show 100% whatever the paper and layout. For the
 * rest, the layout is turned into a page count, which picks the column in the row of kScalings
 * that matches both sizes. Null comes back when there is no row, no percentage or no offered
 * layout.
 */
#include "paper/paper_scaling.h"

#include "paper/paper_choices.h"

namespace {

// The first three values index Scaling::percent. kNotOffered is 3, one past its end, so it has to
// be handled before the lookup.
enum Pages { kOnePage, kTwoPages, kFourPages, kNotOffered };

// Percentages for one, two and four pages per sheet; 0: no text.
struct Scaling {
  LONG paperSize;
  LONG printPaper;
  int percent[3];
};

constexpr Scaling kScalings[] = {
    {PAPER_A3, PAPER_A3, {100, 71, 50}},
    {PAPER_A3, PAPER_A4, {71, 50, 0}},
    {PAPER_A3, PAPER_B4, {87, 61, 0}},
    {PAPER_A3, PAPER_SAME_AS_DOCUMENT, {100, 71, 50}},
    {PAPER_A4, PAPER_A3, {100, 100, 71}},
    {PAPER_A4, PAPER_A4, {100, 71, 50}},
    {PAPER_A4, PAPER_B4, {100, 87, 61}},
    {PAPER_A4, PAPER_B5, {87, 61, 0}},
    {PAPER_A4, PAPER_SAME_AS_DOCUMENT, {100, 71, 50}},
    {PAPER_A5, PAPER_A3, {100, 100, 100}},
    {PAPER_A5, PAPER_A4, {100, 100, 71}},
    {PAPER_A5, PAPER_B4, {100, 100, 87}},
    {PAPER_A5, PAPER_B5, {100, 87, 61}},
    {PAPER_A5, PAPER_SAME_AS_DOCUMENT, {100, 100, 71}},
    {PAPER_B4, PAPER_A3, {100, 82, 58}},
    {PAPER_B4, PAPER_A4, {82, 58, 0}},
    {PAPER_B4, PAPER_B4, {100, 71, 50}},
    {PAPER_B4, PAPER_B5, {71, 50, 0}},
    {PAPER_B4, PAPER_SAME_AS_DOCUMENT, {100, 71, 50}},
    {PAPER_B5, PAPER_A3, {100, 100, 82}},
    {PAPER_B5, PAPER_A4, {100, 82, 58}},
    {PAPER_B5, PAPER_B4, {100, 100, 71}},
    {PAPER_B5, PAPER_B5, {100, 71, 50}},
    {PAPER_B5, PAPER_SAME_AS_DOCUMENT, {100, 71, 50}},
    {PAPER_A6, PAPER_A4, {100, 100, 100}},
    {PAPER_A6, PAPER_B5, {100, 100, 87}},
    {PAPER_A6, PAPER_SAME_AS_DOCUMENT, {100, 100, 100}},
    {PAPER_B6, PAPER_A4, {100, 100, 82}},
    {PAPER_B6, PAPER_B4, {100, 100, 100}},
    {PAPER_B6, PAPER_B5, {100, 100, 71}},
    {PAPER_B6, PAPER_SAME_AS_DOCUMENT, {100, 100, 71}},
};

// The table's 0 has no case here and so becomes null; a new percentage in the table needs its own
// case or it shows nothing.
LPCWSTR Literal(int percent) {
  switch (percent) {
    case 100: return u"100%";
    case 97: return u"97%";
    case 87: return u"87%";
    case 82: return u"82%";
    case 71: return u"71%";
    case 61: return u"61%";
    case 58: return u"58%";
    case 50: return u"50%";
    default: return nullptr;
  }
}

// Pages per sheet of a layout: 2 and 3 are two pages, 4 to 7 four, anything else one. Where
// only the chosen orders count, a two- or four-page layout other than the chosen one is not
// offered.
Pages PagesOf(LONG layout, LONG layout2Order, LONG layout4Order, bool chosenOrdersOnly) {
  // With chosen orders only, layout 3 counts as two pages while layout2Order is 3, and is not
  // offered while it is 2.
  if (layout == 2 || layout == 3) {
    return !chosenOrdersOnly || layout == layout2Order ? kTwoPages : kNotOffered;
  }
  if (layout >= 4 && layout <= 7) {
    return !chosenOrdersOnly || layout == layout4Order ? kFourPages : kNotOffered;
  }
  return kOnePage;
}

bool PrintedOnOwnSize(LONG paperSize) {
  switch (paperSize) {
    case 4:
    case 5:
    case 7:
    case 20:
    case 27:
    case 43:
    case PAPER_CUSTOM:
    case 270:
    case 280: return true;
    default: return false;
  }
}

}  // namespace

LPCWSTR ScalingText(LONG paperSize, LONG printPaper, LONG layout, LONG layout2Order,
                    LONG layout4Order) {
  if (paperSize == PAPER_LETTER) return Literal(printPaper == PAPER_A4 ? 97 : 100);
  if (PrintedOnOwnSize(paperSize)) return Literal(100);
  const bool a4OnA3 = paperSize == PAPER_A4 && printPaper == PAPER_A3;
  const Pages pages = PagesOf(layout, layout2Order, layout4Order, paperSize == PAPER_A3 || a4OnA3);
  // An order that is not chosen shows 100% for A4 on A3, but nothing for A3 documents.
  if (pages == kNotOffered) return a4OnA3 ? Literal(100) : nullptr;
  for (const Scaling& s : kScalings) {
    // A3 on A4 with two pages reads percent[1], giving "50%"; with four pages it reads 0, giving
    // null.
    if (s.paperSize == paperSize && s.printPaper == printPaper) return Literal(s.percent[pages]);
  }
  return nullptr;
}
