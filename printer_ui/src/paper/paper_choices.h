// Which print papers and how many pages per sheet the paper page offers for a paper size:
// the sheet printed on is the paper itself or a size the printer reduces or enlarges to, and
// several pages go on one sheet only where the pages stay legible.
#pragma once

#include "platform/types.h"

// Paper codes of the device description that the rules name.
inline constexpr LONG PAPER_LETTER = 1;
inline constexpr LONG PAPER_A3 = 8;
inline constexpr LONG PAPER_A4 = 9;
inline constexpr LONG PAPER_A5 = 11;
inline constexpr LONG PAPER_B4 = 12;
inline constexpr LONG PAPER_B5 = 13;
inline constexpr LONG PAPER_A6 = 70;
inline constexpr LONG PAPER_B6 = 88;
inline constexpr LONG PAPER_CUSTOM = 256;
inline constexpr LONG PAPER_SAME_AS_DOCUMENT = 290;

// True when a page of paperSize may be printed on printPaper (290, the document's own size,
// is offered for every paper size).
bool IsPrintPaperOffered(LONG paperSize, LONG printPaper);

// The layouts offered: one page per sheet (layout 1), the chosen two-page order, the chosen
// four-page order. None of them for a combination the rules do not know.
struct OfferedLayouts {
  bool one;
  bool two;
  bool four;
};
OfferedLayouts LayoutsOffered(LONG paperSize, LONG printPaper);
