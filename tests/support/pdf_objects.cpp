/*
 * Appends everything to one string, so its length at each step gives the byte offsets that the
 * cross-reference table and startxref need.
 */
#include "pdf_objects.h"

#include <cstdio>

namespace qdtest {

std::string PdfOfObjects(const std::vector<std::string>& objects, const std::string& header) {
  std::string pdf = header;
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  // Entry 0 heads the free list, so three objects give a count of 4.
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    // Readers expect entries of exactly 20 bytes, hence the space before the newline.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace qdtest
