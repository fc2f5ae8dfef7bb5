// Telling a file's kind from its first bytes, never from its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "document_input/document.h"

namespace docinput {

// Bytes of the file start that are enough to sniff: a PDF header may stand anywhere in
// its first 1024 bytes.
constexpr size_t kSniffBytes = 1024;

std::optional<DocumentFormat> SniffDocumentFormat(const uint8_t* head, size_t size);

// For the message about an unsupported file: what it looks like ("a GIF image"), or null.
const char* DescribeUnsupportedFile(const uint8_t* head, size_t size);

}  // namespace docinput
