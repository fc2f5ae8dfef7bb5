/*
 * Recognises a file by signatures in its first bytes, and puts a name to some common kinds that
 * cannot be opened.
 */
#include "file_sniffing.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace docinput {

namespace {

bool StartsWith(const uint8_t* head, size_t size, std::string_view prefix) {
  return size >= prefix.size() && std::memcmp(head, prefix.data(), prefix.size()) == 0;
}

struct KnownKind {
  std::string_view signature;
  size_t offset;
  const char* description;
};

// Signatures containing a zero byte are given an explicit length, since a plain literal would end
// at that byte.
constexpr KnownKind kUnsupported[] = {
    {"%!PS", 0, "a PostScript file"},
    {"GIF87a", 0, "a GIF image"},
    {"GIF89a", 0, "a GIF image"},
    {std::string_view("II*\0", 4), 0, "a TIFF image"},
    {std::string_view("MM\0*", 4), 0, "a TIFF image"},
    {"WEBP", 8, "a WebP image"},
    {"BM", 0, "a BMP image"},
    {std::string_view("\0\0\0\x0cjP  ", 8), 0, "a JPEG 2000 image"},
    {"PK\x03\x04", 0, "a ZIP archive"},
    {"\x1f\x8b", 0, "a gzip-compressed file"},
};

}  // namespace

std::optional<DocumentFormat> SniffDocumentFormat(const uint8_t* head, size_t size) {
  if (StartsWith(head, size, "\x89PNG\r\n\x1a\n")) return DocumentFormat::kPng;
  if (StartsWith(head, size, "\xff\xd8\xff")) return DocumentFormat::kJpeg;
  // The PDF mark is searched for throughout the head, after the image signatures, so an image that
  // happens to contain it is still taken as an image.
  const std::string_view text(reinterpret_cast<const char*>(head), std::min(size, kSniffBytes));
  if (text.find("%PDF-") != std::string_view::npos) return DocumentFormat::kPdf;
  return std::nullopt;
}

const char* DescribeUnsupportedFile(const uint8_t* head, size_t size) {
  for (const KnownKind& kind : kUnsupported) {
    // The offset is checked first so that the subtraction cannot wrap. With 10 bytes, WEBP at
    // offset 8 has 2 left and does not match.
    if (size >= kind.offset && StartsWith(head + kind.offset, size - kind.offset, kind.signature)) {
      return kind.description;
    }
  }
  return nullptr;
}

}  // namespace docinput
