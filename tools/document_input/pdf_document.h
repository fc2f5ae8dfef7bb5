// A PDF file rendered with MuPDF.
#pragma once

#include <memory>
#include <string>

#include "document_input/document.h"

namespace docinput {

std::unique_ptr<Document> OpenPdfDocument(const std::string& path, InputError* error);

}  // namespace docinput
