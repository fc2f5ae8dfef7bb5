// PDF documents made with Cairo's PDF surface, the same on every run: the benchmark's
// text, photo and mixed documents, and pages of known colour blocks for the tests.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qdsamples {

// Draws one page: the page's number from 0, Cairo's state restored after each.
using PageDrawing = std::function<void(cairo_t*, int page)>;

// Runs `draw` once per page of a PDF surface of `width` × `height` points and finishes the
// file.
bool WritePdf(const std::string& path, double width, double height, int pages,
              const PageDrawing& draw);

// An A4 page of running text in several faces (DejaVu Sans, Serif and Mono; regular, bold
// and italic) and sizes from 7 to 22 points, in one and two columns.
bool WriteTextPagePdf(const std::string& path);

// An A4 page filled by one photographic image (smooth colour fields, soft discs and grain)
// embedded as a JPEG, as photos are in real documents; `pages` such pages.
bool WritePhotoPagePdf(const std::string& path, int pages = 1);

// Five A4 pages mixing text, vector graphics (charts, curves, gradients, a translucent
// overlay), a table grid and photographic images.
bool WriteMixedDocumentPdf(const std::string& path);

// One solid block on a white page; sizes and positions in points from the top left.
struct ColourBlockPage {
  double pageWidth, pageHeight;
  double x, y, width, height;
  uint8_t red, green, blue;
};

// One page per entry.
bool WriteColourBlockPdf(const std::string& path, const std::vector<ColourBlockPage>& pages);

}  // namespace qdsamples
