/*
 * Turns paper sizes in tenths of a millimetre into the pixel sizes, margins and band of a printed
 * page, and settles which sheet, layout and scale flag go with a document's paper. Sizes are first
 * worked out in portrait at 300 dpi; the last step of FillPaperInfo swaps them for landscape and
 * doubles them for 600 dpi. Sheet choice and scaling factor are separate calculations that share
 * the layout numbers: 2 and 3 put two pages on a sheet, 4 to 7 put four.
 */
#include "page_geometry.h"

#include <algorithm>
#include <cstddef>
#include <utility>

LONG MmToPixel(LONG x, SHORT d, SHORT s) {
  // The scale is cut to whole percents: 7071 counts as 70. At s = 10000 and 300 dpi, 2540 tenths
  // of a millimetre give 2540 * 100 * 300 / 25400 = 3000 pixels. The 64-bit product keeps large
  // sizes from overflowing.
  const int64_t percent = s / 100;
  return static_cast<LONG>(int64_t{x} * percent * d / 25400);
}

void RotateSize(LONG* pair) { std::swap(pair[0], pair[1]); }

// Must run once on a filled PaperInfo: a second call would swap back and double again. The margins
// are not swapped, because FillPaperInfo already picks them by orientation.
void CorrectPrintingInfo(PaperInfo* paper) {
  if (paper->Orientation == DMORIENT_LANDSCAPE) {
    RotateSize(&paper->PaperWidth);
    RotateSize(&paper->PrintableWidth);
    RotateSize(&paper->Reserved3[0]);
    RotateSize(&paper->PrintPaperWidth);
    RotateSize(&paper->PageWidthPixels);
    RotateSize(&paper->ImageWidthPixels);
    RotateSize(&paper->SurfaceWidth);
  }
  if (paper->Resolution == 600) {
    // Pixel values only; the sizes in tenths of a millimetre do not depend on the resolution.
    LONG* const pixels[] = {
        &paper->Reserved3[0],    &paper->Reserved3[1],     &paper->Reserved3[2],
        &paper->Reserved3[3],    &paper->PrintPaperWidth,  &paper->PrintPaperLength,
        &paper->PageWidthPixels, &paper->PageLengthPixels, &paper->MarginLeftPixels,
        &paper->MarginTopPixels, &paper->ImageWidthPixels, &paper->ImageLengthPixels,
        &paper->SurfaceWidth,    &paper->BandHeight};
    for (LONG* value : pixels) *value *= 2;
  }
}

// RotateSize takes the pair as two adjacent values.
static_assert(offsetof(PaperInfo, PaperLength) == offsetof(PaperInfo, PaperWidth) + 4);
static_assert(offsetof(PaperInfo, PrintableLength) == offsetof(PaperInfo, PrintableWidth) + 4);
static_assert(offsetof(PaperInfo, PrintPaperLength) == offsetof(PaperInfo, PrintPaperWidth) + 4);
static_assert(offsetof(PaperInfo, PageLengthPixels) == offsetof(PaperInfo, PageWidthPixels) + 4);
static_assert(offsetof(PaperInfo, ImageLengthPixels) == offsetof(PaperInfo, ImageWidthPixels) + 4);
static_assert(offsetof(PaperInfo, BandHeight) == offsetof(PaperInfo, SurfaceWidth) + 4);

void GetCustomPaperInfo(PhysicalPaper* entry, const DriverDevmode* devmode) {
  *entry = PhysicalPaper{};
  entry->PaperId = PaperCodes::Custom;
  entry->Width = devmode->dmPublic.dmPaperWidth;
  entry->Length = devmode->dmPublic.dmPaperLength;
  // Leaves 100 for both sides together and 90 for top and bottom together, as FillPaperInfo does
  // with its default margins.
  entry->PrintableWidth = MmToPixel(entry->Width - 100, 300, SCALING_FULL);
  entry->PrintableLength = MmToPixel(entry->Length - 90, 300, SCALING_FULL);
}

// Layout numbers outside 2 .. 7 take the full printable area. entry must not be null.
void LayoutArea(const PhysicalPaper* entry, LONG layout, LONG* width, LONG* length) {
  if (layout == 2 || layout == 3) {
    *width = entry->Layout2Width;
    *length = entry->Layout2Length;
  } else if (layout >= 4 && layout <= 7) {
    *width = entry->Layout4Width;
    *length = entry->Layout4Length;
  } else {
    *width = entry->PrintableWidth;
    *length = entry->PrintableLength;
  }
}

namespace {

LONG Factor(LONG area, LONG documentArea) {
  // Pages are shrunk but not enlarged; the second test keeps a zero size out of the division.
  if (area >= documentArea || documentArea <= 0) return SCALING_FULL;
  return static_cast<LONG>(int64_t{SCALING_FULL} * area / documentArea);
}

}  // namespace

SHORT GetScaling(const PhysicalPaper* printPaper, const PhysicalPaper* document, LONG layout) {
  LONG width = 0;
  LONG length = 0;
  LayoutArea(printPaper, layout, &width, &length);
  LONG byWidth = Factor(width, document->PrintableWidth);
  LONG byLength = Factor(length, document->PrintableLength);
  // The tighter side decides: 75 % by width and 80 % by length give 75 %, so both fit.
  return static_cast<SHORT>(std::min(byWidth, byLength));
}

namespace {

// What the sheet table gives for a combination.
enum class Link : BYTE {
  NoScale,  // scale flag 0
  Scale,    // scale flag 1
  TwoUp0,   // 0 when two-up, else 1
  TwoUp1,   // 1 when two-up, else reset
  Reset,    // layout 1, scale flag 0
};

constexpr LONG kTableSheets[] = {PaperCodes::A3, PaperCodes::A4, PaperCodes::B4, PaperCodes::B5};
constexpr LONG kTableDocuments[] = {PaperCodes::A3, PaperCodes::A4, PaperCodes::A5, PaperCodes::B4,
                                    PaperCodes::B5, PaperCodes::A6, PaperCodes::B6};
using enum Link;
// Rows follow kTableSheets and columns follow kTableDocuments, so the three change together: an A3
// document on an A4 sheet is row 1, column 0, TwoUp1.
constexpr Link kSheetTable[4][7] = {
    /* A3 */ {Scale, TwoUp0, NoScale, Scale, TwoUp0, Reset, Reset},
    /* A4 */ {TwoUp1, Scale, TwoUp0, TwoUp1, Scale, NoScale, TwoUp0},
    /* B4 */ {TwoUp1, Scale, TwoUp0, Scale, TwoUp0, Reset, NoScale},
    /* B5 */ {Reset, TwoUp1, Scale, TwoUp1, Scale, TwoUp0, TwoUp0},
};

int IndexOf(const LONG* codes, int count, LONG code) {
  for (int i = 0; i < count; ++i) {
    if (codes[i] == code) return i;
  }
  return -1;
}

Link SheetLink(LONG sheet, LONG document) {
  int row = IndexOf(kTableSheets, 4, sheet);
  int column = IndexOf(kTableDocuments, 7, document);
  return row < 0 || column < 0 ? Reset : kSheetTable[row][column];
}

bool IsTwoUp(BYTE layout) { return layout == 2 || layout == 3; }
bool IsFourUp(BYTE layout) { return layout >= 4 && layout <= 7; }

// Narrower or shorter than the document's paper.
bool IsSmaller(const PhysicalPaper* sheet, const PhysicalPaper* document) {
  // A paper without an entry counts as not smaller; otherwise one shorter side is enough.
  return sheet != nullptr && document != nullptr &&
         (sheet->Width < document->Width || sheet->Length < document->Length);
}

}  // namespace

// Returns the sheet to print on and adjusts scale and layout in place. Custom and same-as-document
// papers are settled first, then one page per sheet, and what remains comes from the sheet table.
SHORT SubMenuLinkPaper(const EpdInfo* model, SHORT printPaper, SHORT privatePaper,
                       SHORT documentPaper, LONG* scale, BYTE* layout) {
  auto reset = [&] {
    *layout = 1;
    *scale = 0;
  };
  if (documentPaper == PaperCodes::Custom) {
    reset();
    return printPaper == PaperCodes::SameAsPaper ? static_cast<SHORT>(PaperCodes::Custom)
                                                 : printPaper;
  }
  if (printPaper == PaperCodes::SameAsPaper) {
    switch (documentPaper) {
      case 1:
      case 4:
      case 5:
      case 7:
      case 20:
      case 27:
      case 43:
      case 270:
      case 280: reset(); return documentPaper;
      case PaperCodes::A3:
      case PaperCodes::A4:
      case PaperCodes::B4:
      case PaperCodes::B5: *scale = *layout != 1 ? 1 : 0; return documentPaper;
      // Two A5 pages fill an A4 sheet at full size, so only four-up needs scaling; B6 on B5 works
      // alike.
      case PaperCodes::A5: *scale = IsFourUp(*layout) ? 1 : 0; return PaperCodes::A4;
      case PaperCodes::A6: *scale = 0; return PaperCodes::A4;
      case PaperCodes::B6: *scale = IsFourUp(*layout) ? 1 : 0; return PaperCodes::B5;
      default: reset(); return PaperCodes::SameAsPaper;
    }
  }
  const bool smaller =
      IsSmaller(GetPaperInfo(model, printPaper), GetPaperInfo(model, documentPaper));
  if (privatePaper == documentPaper && *layout == 1) {
    *scale = smaller ? 1 : 0;
    return printPaper;
  }
  // When privatePaper differs from the document's paper, a layout survives only on a sheet that is
  // not smaller.
  if (privatePaper != documentPaper && (smaller || *layout == 1)) {
    reset();
    return printPaper;
  }
  // Layout is not 1 here, since both tests above have returned in that case; the branches below
  // tell two-up from the other layouts.
  switch (SheetLink(printPaper, documentPaper)) {
    case NoScale: *scale = 0; break;
    case Scale: *scale = 1; break;
    case TwoUp0: *scale = IsTwoUp(*layout) ? 0 : 1; break;
    // An A3 document on A4 is scaled when two-up and goes back to layout 1 when four-up.
    case TwoUp1:
      if (IsTwoUp(*layout)) {
        *scale = 1;
      } else {
        reset();
      }
      break;
    case Reset: reset(); break;
  }
  return printPaper;
}

// document and printPaper must not be null. For a custom paper the document entry is changed as
// well.
bool FillPaperInfo(PaperInfo* paper, const PageGeometryInput& in) {
  PhysicalPaper* document = in.document;
  paper->Orientation = in.orientation;
  paper->Scaling = in.scaling;
  paper->Resolution = in.resolution;
  paper->PrintMode = in.printMode;
  paper->PaperWidth = document->Width;
  paper->PaperLength = document->Length;
  const bool landscape = in.orientation == DMORIENT_LANDSCAPE;
  LONG left = 0;
  LONG top = 0;
  LONG h = 0;
  LONG v = 0;
  if (document->PaperId == PaperCodes::Custom) {
    // paper is already partly filled when this fails.
    if (in.reference == nullptr) return false;
    LONG m = 50;
    if (in.reference->PrintableWidth < document->PrintableWidth) {
      // Widens the margins until the printable width is the reference's width less 212: paper 3300
      // and reference 3290 give m = 111, and 3300 - 222 = 3078.
      m = (paper->PaperWidth - in.reference->Width + 212) / 2;
    }
    left = landscape ? 40 : m;
    top = landscape ? m : 50;
    paper->PrintableWidth = paper->PaperWidth - 2 * m;
    paper->PrintableLength = paper->PaperLength - 90;
    // Written after the comparison above, which needs the earlier width.
    document->PrintableWidth = MmToPixel(paper->PrintableWidth, 300, in.scaling);
    document->PrintableLength = MmToPixel(paper->PrintableLength, 300, in.scaling);
    h = m;
    v = 40;
  } else if (document->PaperId == PaperCodes::A3Wide) {
    left = landscape ? 50 : 106;
    top = landscape ? 106 : 50;
    paper->PrintableWidth = paper->PaperWidth - 212;
    paper->PrintableLength = paper->PaperLength - 100;
    h = 106;
    v = 50;
  } else {
    left = landscape ? 40 : 50;
    top = 50;
    paper->PrintableWidth = paper->PaperWidth - 100;
    paper->PrintableLength = paper->PaperLength - 90;
    h = 50;
    v = 40;
  }
  paper->MarginLeft = left;
  paper->MarginTop = top;
  auto px = [&](LONG x) { return MmToPixel(x, 300, in.scaling); };
  LayoutArea(in.printPaper, in.layout, &paper->PrintPaperWidth, &paper->PrintPaperLength);
  paper->MarginLeftPixels = px(left);
  paper->MarginTopPixels = px(top);
  paper->ImageWidthPixels = document->PrintableWidth;
  paper->ImageLengthPixels = document->PrintableLength;
  // With the flag set, the image may not exceed the sheet's area for this layout.
  if (in.scale == 1) {
    paper->ImageWidthPixels = std::min(paper->ImageWidthPixels, paper->PrintPaperWidth);
    paper->ImageLengthPixels = std::min(paper->ImageLengthPixels, paper->PrintPaperLength);
  }
  // Adds both side margins to the width, and 50 at the head and v at the foot to the length. At a
  // scaling of 10000, h = 50 is 59 pixels, so the width grows by 118.
  paper->PageWidthPixels = 2 * px(h) + paper->ImageWidthPixels;
  paper->PageLengthPixels = px(50) + px(v) + paper->ImageLengthPixels;
  paper->SurfaceWidth = paper->ImageWidthPixels;
  paper->BandHeight = paper->ImageLengthPixels;
  // Comes last, since it swaps and doubles the finished values.
  CorrectPrintingInfo(paper);
  return true;
}
