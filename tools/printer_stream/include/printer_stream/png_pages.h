// A decoded stream's pages as PNG files, DIR/page-N.png: the pictures of several pages are
// compressed side by side on threads while the stream decodes on, and the result is the one
// of writing them one after the other (the same files, the same report).
#pragma once

#include <filesystem>
#include <span>

#include "printer_stream/stream_decoder.h"

namespace printer_stream {

// Decodes `stream` and writes each page's picture into `directory` with up to `threads`
// pages at once (1: each page as it ends, decoding waiting for it). When a picture cannot
// be written, decoding stops at that page as it does one page after the other: the report
// names the error, and no picture file of a later page is left in the directory (a FIFO or
// device named like one is left as it is).
DecodeReport DecodeToPngFiles(std::span<const uint8_t> stream, const DecodeOptions& options,
                              const std::filesystem::path& directory, unsigned threads);

}  // namespace printer_stream
