// A page sink that keeps every page's composed image in memory.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "printer_stream/stream_decoder.h"

namespace decodertest {

struct CapturedPage {
  printer_stream::PageRecord record;
  int width = 0;
  int length = 0;
  std::vector<uint8_t> rgb;  // width x length x 3, composed

  std::array<int, 3> Pixel(int x, int y) const {
    const uint8_t* p =
        rgb.data() +
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {p[0], p[1], p[2]};
  }
  // Pixels that are not white.
  int InkedPixels() const;
};

class PageCapture : public printer_stream::PageSink {
 public:
  bool WritePage(printer_stream::PageRecord& page, const printer_stream::PagePlanes& planes,
                 std::string& error) override;
  std::vector<CapturedPage> pages;
};

// Decodes a stream (as text bytes) into a capture.
printer_stream::DecodeReport Decode(const std::string& stream, PageCapture& capture,
                                    const printer_stream::DecodeOptions& options = {});

}  // namespace decodertest
