// A PDF file rendered with MuPDF, each page recorded once and rasterized in bands by
// `options.renderThreads` threads (0: one per core, at most 8). What MuPDF works around (a
// repaired file, a replaced font) goes to `options.warning`.
#pragma once

#include <memory>
#include <string>

#include "document_input/document.h"

namespace docinput {

std::unique_ptr<Document> OpenPdfDocument(const std::string& path, const OpenOptions& options,
                                          InputError* error);

}  // namespace docinput
