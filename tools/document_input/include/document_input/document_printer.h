// A document's pages printed through the application drawing API: each selected page placed
// on the device surface (the printable area) at the job's resolution, rendered in colour or
// grey and drawn as one bitmap made row by row (halftoned by the driver on a one-bit
// device). The rows come from strips rendered just ahead of the driver set's replay, the
// next page's first strips while the current page's last bands are coded and written, so
// memory follows the band rather than the page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document_input/document.h"
#include "document_input/page_placement.h"
#include "platform/drawing_api.h"

namespace docinput {

struct PrintRequest {
  // Page indices (from 0) in printing order; empty: every page.
  std::vector<int> pages;
  PlacementMode placement = PlacementMode::kFit;
  OrientationPolicy orientation = OrientationPolicy::kAutoRotate;
  // Grey renders (one byte a pixel) for a monochrome job; colour otherwise.
  bool grey = false;
};

// Called after each page has gone to the printer: pages done, pages in all.
using PrintProgress = std::function<void(int done, int total)>;

// A page to print: its index in the document (from 0), where it is placed, and the page
// pixel at which the top-left of its visible part is drawn.
struct PlacedPage {
  int index = 0;
  PagePlacement placement;
  POINTL at{0, 0};
};

// Called after each placed page has gone to the printer: pages done, pages in all. False
// ends the printing there (a cancelled job): the pages after it are not printed.
using PlacedPageDone = std::function<bool(int done, int total)>;

// Prints pages that the caller has placed, in the given order, into a document that has been
// started and is not inside a page; the caller ends the document. Grey renders one byte a
// pixel, colour three. False with a message naming the page when a page cannot be rendered
// or drawn; the pages before it have been printed.
bool PrintPlacedPages(Document& document, platform::PrintDocument& printer,
                      const std::vector<PlacedPage>& pages, bool grey, const PlacedPageDone& done,
                      std::string* error);

// Prints the pages into a document that has been started (StartDocument) and is not inside a
// page; the caller ends the document. False with a message naming the page when a page
// cannot be placed, rendered or drawn; the pages before it have been printed.
bool PrintDocumentPages(Document& document, platform::PrintDocument& printer,
                        const PrintRequest& request, const PrintProgress& progress,
                        std::string* error);

// A progress report on standard error ("page 3 of 12") for a job of more than one page when
// standard error is a terminal; otherwise one that says nothing.
PrintProgress TerminalProgress(const std::string& name);

}  // namespace docinput
