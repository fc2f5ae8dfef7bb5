// The built-in test page: two pages drawn with the application drawing API that exercise every
// drawing hook of the driver set. Page 1: colour bars, a grey ramp (steps and a stretched
// continuous ramp), a photographic gradient bitmap (halftoned, stretched, mirrored and copied
// as it is), enlarged and shrunk bitmaps in every stretch mode, masked bitmaps, black text over
// colour and colour text over black text. Page 2: the six hatches (with and without a
// background, and under a background NOP mix) and a pattern brush, raster-operation swatches,
// thin, dashed and thick lines with their caps and joins, polygons in both fill modes, a curved
// path, and text in several faces, sizes, styles and colours, opaque and clipped. Both pages
// have a border around the printable area.
//
// Everything is laid out from the page's size in pixels and the job's resolution: the design
// (an A4 printable area at 300 dpi) is scaled to fit the page and centred, so the page works
// for every paper, orientation and resolution.
#pragma once

#include <string>

#include "platform/drawing_api.h"

namespace test_page {

inline constexpr int kPageCount = 2;

// Draws page `index` (0 or 1) of the test page on the document's page in progress. False,
// with the drawing API's reason in *error, when a call was refused.
bool DrawTestPage(platform::PrintDocument& document, int index, std::string* error);

// Prints the whole test page into a started document: StartPage, the drawing and EndPage for
// each page. False, with the reason, at the first step that fails.
bool PrintTestPage(platform::PrintDocument& document, std::string* error);

}  // namespace test_page
