// One page of CUPS raster printed onto a page of the print document: its lines read while the
// driver set replays the page, each band taking the lines it covers, drawn where the raster's
// imaging box lies on the sheet, in the device's pixels (the PPD's imageable areas are the
// driver's printable areas, so a page of a listed size lands exactly on the device surface).
// The page is never held whole; runs of white lines are not drawn: the paper is white
// already.
#pragma once

#include <cups/raster.h>

#include <string>

#include "page_settings.h"
#include "platform/drawing_api.h"
#include "raster_input.h"

namespace qdcups {

// The device surface pixel of the raster's top-left pixel.
POINTL RasterOrigin(const cups_page_header2_t& header, const GDIINFO& device);

struct RasterPageResult {
  unsigned lines = 0;  // lines read; fewer than the page has when the input ended early
};

// Starts a page, reads the raster page's lines into it as the replay asks for them and ends
// the page; lines the input did not deliver stay white. False with a message when the
// document refuses the page.
bool PrintRasterPage(platform::PrintDocument& document, RasterInput& input,
                     const cups_page_header2_t& header, RasterKind kind, RasterPageResult* result,
                     std::string* error);

}  // namespace qdcups
