// PDF documents made with Cairo's PDF surface, the same on every run: the benchmark's
// text, photo and mixed documents, and pages of known colour blocks for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qdsamples {

// An A4 page of running text in several faces (DejaVu Sans, Serif and Mono; regular, bold
// and italic) and sizes from 7 to 22 points, in one and two columns.
bool WriteTextPagePdf(const std::string& path);

// An A4 page filled by one photographic image (smooth colour fields, soft discs and grain)
// embedded as a JPEG, as photos are in real documents.
bool WritePhotoPagePdf(const std::string& path);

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
