// A PDF file rendered with MuPDF, each page recorded once and rasterized in bands by
// `renderThreads` threads (0: one per core, at most 8).
#pragma once

#include <memory>
#include <string>

#include "document_input/document.h"

namespace docinput {

std::unique_ptr<Document> OpenPdfDocument(const std::string& path, int renderThreads,
                                          InputError* error);

}  // namespace docinput
