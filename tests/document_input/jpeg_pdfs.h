// PDF documents written here byte by byte around JPEG streams, for what Cairo cannot write:
// CMYK pictures with Adobe's inverted decode array, and any placement of a picture.
#pragma once

#include <string>
#include <vector>

namespace qdsamples {

// A JPEG stream drawn on a page through `matrix` (PDF's cm operator: points, from the page's
// bottom left corner, the picture being the unit square).
struct PdfJpeg {
  std::string jpeg;
  int width = 0;
  int height = 0;
  int components = 3;
  bool invertedDecode = false;  // /Decode [1 0 ...], as Adobe's CMYK files are placed
  double matrix[6] = {1, 0, 0, 1, 0, 0};
};

struct PdfJpegPage {
  double width = 595.276;  // points: A4 portrait
  double height = 841.89;
  std::vector<PdfJpeg> pictures;
};

bool WriteJpegPdf(const std::string& path, const std::vector<PdfJpegPage>& pages);

}  // namespace qdsamples
