// A PDF file made of objects written by hand: object i + 1 is objects[i], the first is the
// catalogue; the cross-reference table and the trailer are added.
#pragma once

#include <string>
#include <vector>

namespace qdtest {

std::string PdfOfObjects(const std::vector<std::string>& objects,
                         const std::string& header = "%PDF-1.4\n");

}  // namespace qdtest
