#include "jpeg_pdfs.h"

#include <cstdio>
#include <fstream>

namespace qdsamples {

namespace {

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

}  // namespace

bool WriteJpegPdf(const std::string& path, const std::vector<PdfJpegPage>& pages) {
  // Objects: 1 the catalogue, 2 the page tree, then for each page the page, its contents
  // and its pictures.
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  auto object = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  int next = 3;
  for (const PdfJpegPage& page : pages) {
    kids += std::to_string(next) + " 0 R ";
    next += 2 + static_cast<int>(page.pictures.size());
  }
  object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  for (const PdfJpegPage& page : pages) {
    const int self = static_cast<int>(offsets.size()) + 1;
    std::string names, drawing;
    for (size_t i = 0; i < page.pictures.size(); ++i) {
      const PdfJpeg& p = page.pictures[i];
      names += "/Im" + std::to_string(i) + " " + std::to_string(self + 2 + static_cast<int>(i)) +
               " 0 R ";
      drawing += "q";
      for (double v : p.matrix) drawing += " " + Number(v);
      drawing += " cm /Im" + std::to_string(i) + " Do Q\n";
    }
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(page.width) + " " +
           Number(page.height) + "] /Resources << /XObject << " + names + ">> >> /Contents " +
           std::to_string(self + 1) + " 0 R >>");
    object("<< /Length " + std::to_string(drawing.size()) + " >>\nstream\n" + drawing +
           "endstream");
    for (const PdfJpeg& p : page.pictures) {
      const char* space = p.components == 1   ? "/DeviceGray"
                          : p.components == 4 ? "/DeviceCMYK"
                                              : "/DeviceRGB";
      std::string decode;
      if (p.invertedDecode) {
        decode = " /Decode [";
        for (int c = 0; c < p.components; ++c) decode += c ? " 1 0" : "1 0";
        decode += "]";
      }
      object("<< /Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " +
             std::to_string(p.height) + " /ColorSpace " + space + " /BitsPerComponent 8" + decode +
             " /Filter /DCTDecode /Length " + std::to_string(p.jpeg.size()) + " >>\nstream\n" +
             p.jpeg + "\nendstream");
    }
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  std::ofstream out(path, std::ios::binary);
  out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
  return out.good();
}

}  // namespace qdsamples
