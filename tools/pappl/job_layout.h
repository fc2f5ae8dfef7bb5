// How a PDF or picture job's pages go on the sheet, as its IPP attributes ask: which pages
// (page-ranges, any number of ranges), where (the media-col margins give the area the pages
// are placed in; what falls outside the printer's own printable area is cut off), how large
// (print-scaling) and which way up (orientation-requested; 'none' turns a page whose
// orientation differs from the sheet's).
#pragma once

#include <pappl/pappl.h>

#include <optional>
#include <utility>
#include <vector>

#include "document_input/page_placement.h"

namespace qdpappl {

// The page numbers (from 1) the ranges select, in document order and each once; pages past
// the document's end are left out. No ranges select every page.
std::vector<int> SelectedPages(const std::vector<std::pair<int, int>>& ranges, int pageCount);

// The job's page-ranges values.
std::vector<std::pair<int, int>> PageRangesOf(pappl_job_t* job);

// The turn orientation-requested asks for; none for 'none' (and unknown values): the page
// is turned only when its orientation differs from the sheet's.
std::optional<docinput::Rotation> RotationFor(ipp_orient_t orientation);

// print-scaling for a page of `page` points on an area of `area` points: 'auto' fills a
// borderless sheet and fits otherwise, 'auto-fit' fits a page larger than the area and
// prints others at their own size.
docinput::PlacementMode PlacementFor(pappl_scaling_t scaling, const docinput::PageSize& page,
                                     const docinput::PageSize& area, bool borderless);

// A rectangle of sheet pixels.
struct SheetRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The area the job's media-col asks the pages to be placed in: the sheet less its margins
// (hundredths of millimetres), in pixels at dpi.
SheetRect RequestedArea(const pappl_media_col_t& media, int32_t dpi);

}  // namespace qdpappl
