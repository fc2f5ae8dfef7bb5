// bench_pdf_samples DIR: writes the benchmark's documents into DIR: text.pdf (an A4 page of
// running text), photo.pdf (an A4 page filled by a JPEG photo) and mixed.pdf (five pages of
// text, charts, gradients, a table and photos), made with Cairo, the same on every run.
#include <cstdio>
#include <string>

#include "sample_pdfs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_pdf_samples DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (!qdsamples::WriteTextPagePdf(dir + "/text.pdf") ||
      !qdsamples::WritePhotoPagePdf(dir + "/photo.pdf") ||
      !qdsamples::WriteMixedDocumentPdf(dir + "/mixed.pdf")) {
    std::fprintf(stderr, "bench_pdf_samples: cannot write the documents into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
