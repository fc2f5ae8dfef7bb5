/*
 * Turns a job's IPP attributes into the choices its page layout needs: the pages to print, their
 * turn, their scaling and the area they go in. PageRangesOf supplies the ranges that SelectedPages
 * expands; the other functions are independent of each other and keep no state.
 */
#include "job_layout.h"

#include <algorithm>
#include <cmath>

namespace qdpappl {
namespace {

// An inch is 2540 hundredths of a millimetre: 21000 at 600 dpi gives 4960.6, rounded to 4961.
int32_t ToPixels(int hundredthsOfMm, int32_t dpi) {
  return static_cast<int32_t>(std::lround(hundredthsOfMm * static_cast<double>(dpi) / 2540.0));
}

}  // namespace

std::vector<int> SelectedPages(const std::vector<std::pair<int, int>>& ranges, int pageCount) {
  // Indexed by page number, so slot 0 stays unused. Marking pages first merges overlaps and
  // restores document order: ranges 3-5 and 2-3 on four pages give 2, 3, 4.
  std::vector<bool> selected(static_cast<size_t>(std::max(pageCount, 0)) + 1, ranges.empty());
  for (const auto& [first, last] : ranges) {
    for (int page = std::max(first, 1); page <= std::min(last, pageCount); ++page) {
      selected[static_cast<size_t>(page)] = true;
    }
  }
  std::vector<int> pages;
  for (int page = 1; page <= pageCount; ++page) {
    if (selected[static_cast<size_t>(page)]) pages.push_back(page);
  }
  return pages;
}

std::vector<std::pair<int, int>> PageRangesOf(pappl_job_t* job) {
  std::vector<std::pair<int, int>> ranges;
  ipp_attribute_t* attr = papplJobGetAttribute(job, "page-ranges");
  // A missing attribute gives no ranges, which SelectedPages takes as every page.
  if (attr == nullptr || ippGetValueTag(attr) != IPP_TAG_RANGE) return ranges;
  for (int i = 0; i < ippGetCount(attr); ++i) {
    int last = 0;
    const int first = ippGetRange(attr, i, &last);
    ranges.emplace_back(first, last);
  }
  return ranges;
}

std::optional<docinput::Rotation> RotationFor(ipp_orient_t orientation) {
  switch (orientation) {
    case IPP_ORIENT_PORTRAIT: return docinput::Rotation::k0;
    case IPP_ORIENT_LANDSCAPE: return docinput::Rotation::k90;
    case IPP_ORIENT_REVERSE_PORTRAIT: return docinput::Rotation::k180;
    case IPP_ORIENT_REVERSE_LANDSCAPE: return docinput::Rotation::k270;
    default: return std::nullopt;
  }
}

docinput::PlacementMode PlacementFor(pappl_scaling_t scaling, const docinput::PageSize& page,
                                     const docinput::PageSize& area, bool borderless) {
  switch (scaling) {
    case PAPPL_SCALING_FILL: return docinput::PlacementMode::kFill;
    case PAPPL_SCALING_FIT: return docinput::PlacementMode::kFit;
    case PAPPL_SCALING_NONE: return docinput::PlacementMode::kActualSize;
    case PAPPL_SCALING_AUTO_FIT:
      // One side too long is enough to shrink the page.
      return page.width > area.width || page.height > area.height
                 ? docinput::PlacementMode::kFit
                 : docinput::PlacementMode::kActualSize;
    default: return borderless ? docinput::PlacementMode::kFill : docinput::PlacementMode::kFit;
  }
}

SheetRect RequestedArea(const pappl_media_col_t& media, int32_t dpi) {
  SheetRect area;
  area.left = ToPixels(media.left_margin, dpi);
  area.top = ToPixels(media.top_margin, dpi);
  // Each margin is rounded by itself and subtracted in pixels, so margins and area add up exactly
  // to the sheet: 4961 less two margins of 100 leaves 4761.
  area.width = ToPixels(media.size_width, dpi) - area.left - ToPixels(media.right_margin, dpi);
  area.height = ToPixels(media.size_length, dpi) - area.top - ToPixels(media.bottom_margin, dpi);
  return area;
}

}  // namespace qdpappl
