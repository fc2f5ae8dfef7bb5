// A document's pages printed through the application drawing API: each selected page placed
// on the device surface (the printable area) at the job's resolution, rendered in colour or
// grey and drawn as one bitmap (halftoned by the driver on a one-bit device). While the
// driver set replays, codes and writes page N, page N + 1 is already being rendered on a
// thread of its own, so the printer is not kept waiting between pages.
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
