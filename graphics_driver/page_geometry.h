// Page geometry: which sheet a document prints on, at what scale, and the PaperInfo record
// that describes the page in tenths of a millimetre and in pixels.
#pragma once

#include "shared/devmode.h"
#include "shared/epd.h"
#include "shared/job_settings_values.h"
#include "shared/spool_records.h"

inline constexpr SHORT SCALING_FULL = 10000;  // 1/100 percent

// Tenths of a millimetre x to pixels at dpi d and scaling s (1/100 percent): x × (s / 100)
// × d / 25400, the percentage truncated first.
LONG MmToPixel(LONG x, SHORT d, SHORT s);

// Swaps the two values of a (width, length) pair.
void RotateSize(LONG* pair);

// Landscape exchanges the width and length pairs (not the margins); 600 dpi doubles every
// pixel value (offset 44 to the end).
void CorrectPrintingInfo(PaperInfo* paper);

// The entry of a custom size from the job settings: its printable area one page per sheet
// at 300 dpi with the standard margins; no layout pairs.
void GetCustomPaperInfo(PhysicalPaper* entry, const DriverDevmode* devmode);

// The (width, length) of an entry's printable area for the pages-per-sheet layout: 2 and 3
// two-up, 4 to 7 four-up, any other one-up.
void LayoutArea(const PhysicalPaper* entry, LONG layout, LONG* width, LONG* length);

// The reduction that fits the document's printable area into the print paper's area for
// the layout; never above 10000 (pages are only reduced).
SHORT GetScaling(const PhysicalPaper* printPaper, const PhysicalPaper* document, LONG layout);

// The sheet to print on for print paper printPaper (290: the document's own), the private
// paper size privatePaper and the document's dmPaperSize documentPaper. Sets *scale (1:
// scale to the sheet) and may reset *layout to 1.
SHORT SubMenuLinkPaper(const EpdInfo* model, SHORT printPaper, SHORT privatePaper,
                       SHORT documentPaper, LONG* scale, BYTE* layout);

// What FillPaperInfo needs besides the record.
struct PageGeometryInput {
  PhysicalPaper* document;          // the document's entry (a custom one is updated)
  const PhysicalPaper* printPaper;  // the sheet's entry
  const PhysicalPaper* reference;   // entry 270, for custom sizes
  LONG scale;                       // 1: image limited to the sheet's layout area
  LONG layout;
  SHORT orientation;
  SHORT scaling;
  SHORT resolution;  // 300 or 600
  SHORT printMode;
};

// Fills the page geometry of PaperInfo, then CorrectPrintingInfo. False when a custom size
// has no reference entry.
bool FillPaperInfo(PaperInfo* paper, const PageGeometryInput& in);
