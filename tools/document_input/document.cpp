/*
 * Opens a document by looking at its content rather than its file name. A short read of the file's
 * start decides the format; a PDF is then opened from its path, while a PNG or JPEG is read whole,
 * decoded and wrapped as a document. Failures return null with the error filled in.
 */
#include "document_input/document.h"

#include <cstdio>
#include <vector>

#include "file_bytes.h"
#include "file_sniffing.h"
#include "image_document.h"
#include "jpeg_decoder.h"
#include "pdf_document.h"
#include "png_decoder.h"

namespace docinput {

const char* DocumentFormatName(DocumentFormat format) {
  switch (format) {
    case DocumentFormat::kPdf: return "PDF";
    case DocumentFormat::kPng: return "PNG";
    case DocumentFormat::kJpeg: return "JPEG";
  }
  return "unknown";
}

void WarnOnStandardError(const std::string& message) {
  std::fprintf(stderr, "warning: %s\n", message.c_str());
}

std::unique_ptr<Document> OpenDocument(const std::string& path, InputError* error) {
  return OpenDocument(path, OpenOptions{}, error);
}

std::unique_ptr<Document> OpenDocument(const std::string& path, const OpenOptions& options,
                                       InputError* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, kSniffBytes, false, &bytes, error)) return nullptr;
  if (bytes.empty()) {
    Fail(error, path + ": the file is empty");
    return nullptr;
  }
  const std::optional<DocumentFormat> format = SniffDocumentFormat(bytes.data(), bytes.size());
  if (!format) {
    // The description may be null, in which case the message leaves out the bracketed guess.
    const char* looks = DescribeUnsupportedFile(bytes.data(), bytes.size());
    Fail(error, path + ": not a PDF, PNG or JPEG file" +
                    (looks ? std::string(" (it looks like ") + looks + ")" : std::string()));
    return nullptr;
  }
  if (*format == DocumentFormat::kPdf) return OpenPdfDocument(path, options, error);

  // The vector holds only the sniffed start until now; ReadFileBytes clears it and reads again
  // from the first byte.
  if (!ReadFileBytes(path, kMaxImageFileBytes, true, &bytes, error)) return nullptr;
  RasterImage image;
  const bool decoded = *format == DocumentFormat::kPng
                           ? DecodePng(path, bytes.data(), bytes.size(), &image, error)
                           : DecodeJpeg(path, &bytes, &image, error);
  if (!decoded) return nullptr;
  return MakeImageDocument(path, *format, std::move(image));
}

}  // namespace docinput
