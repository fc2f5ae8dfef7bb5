/*
 * Builds a PDF as a list of object bodies, in which an object's number is its position plus one.
 * References are written before the objects they name exist, so the order of the push_back calls
 * must match the numbers worked out in advance. A first pass over the pages numbers them for the
 * page tree, a second appends their objects, and PdfOfObjects makes the file's bytes from the
 * list.
 */
#include "jpeg_pdfs.h"

#include <cstdio>
#include <fstream>

#include "pdf_objects.h"

namespace qdsamples {

namespace {

// Fixed notation, because PDF numbers have no exponent form.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

}  // namespace

bool WriteJpegPdf(const std::string& path, const std::vector<PdfJpegPage>& pages) {
  // Objects: 1 the catalogue, 2 the page tree, then for each page the page, its contents
  // and its pictures.
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  int next = 3;
  for (const PdfJpegPage& page : pages) {
    kids += std::to_string(next) + " 0 R ";
    // A page takes two objects and one more for each picture: if the first page, object 3, has two
    // pictures, the next page is object 7.
    next += 2 + static_cast<int>(page.pictures.size());
  }
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                    " >>");
  for (const PdfJpegPage& page : pages) {
    // Must equal the number the first pass gave this page. The contents follow at self + 1 and the
    // pictures from self + 2.
    const int self = static_cast<int>(objects.size()) + 1;
    std::string names, drawing;
    for (size_t i = 0; i < page.pictures.size(); ++i) {
      const PdfJpeg& p = page.pictures[i];
      names += "/Im" + std::to_string(i) + " " + std::to_string(self + 2 + static_cast<int>(i)) +
               " 0 R ";
      // cm multiplies into the current matrix, so q and Q keep one picture's placement from
      // carrying over to the next.
      drawing += "q";
      for (double v : p.matrix) drawing += " " + Number(v);
      drawing += " cm /Im" + std::to_string(i) + " Do Q\n";
    }
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(page.width) + " " +
                      Number(page.height) + "] /Resources << /XObject << " + names +
                      ">> >> /Contents " + std::to_string(self + 1) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(drawing.size()) + " >>\nstream\n" + drawing +
                      "endstream");
    for (const PdfJpeg& p : page.pictures) {
      const char* space = p.components == 1   ? "/DeviceGray"
                          : p.components == 4 ? "/DeviceCMYK"
                                              : "/DeviceRGB";
      std::string decode;
      if (p.invertedDecode) {
        decode = " /Decode [";
        // One reversed pair for each component: four give [1 0 1 0 1 0 1 0].
        for (int c = 0; c < p.components; ++c) decode += c ? " 1 0" : "1 0";
        decode += "]";
      }
      objects.push_back("<< /Type /XObject /Subtype /Image /Width " + std::to_string(p.width) +
                        " /Height " + std::to_string(p.height) + " /ColorSpace " + space +
                        " /BitsPerComponent 8" + decode + " /Filter /DCTDecode /Length " +
                        std::to_string(p.jpeg.size()) + " >>\nstream\n" + p.jpeg + "\nendstream");
    }
  }
  const std::string pdf = qdtest::PdfOfObjects(objects, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // Binary mode keeps line feed bytes inside the JPEG data from being translated on Windows, which
  // would break the lengths.
  std::ofstream out(path, std::ios::binary);
  out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
  return out.good();
}

}  // namespace qdsamples
