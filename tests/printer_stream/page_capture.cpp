/*
 * Composes each page the decoder hands over into an RGB buffer, so that tests can look at its
 * pixels after Decode has returned. Pages collect in the capture in the order they are written.
 */
#include "page_capture.h"

namespace decodertest {

int CapturedPage::InkedPixels() const {
  int count = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    if (rgb[i] != 0xFF || rgb[i + 1] != 0xFF || rgb[i + 2] != 0xFF) ++count;
  }
  return count;
}

bool PageCapture::WritePage(printer_stream::PageRecord& page,
                            const printer_stream::PagePlanes& planes, std::string&) {
  CapturedPage captured;
  captured.width = planes.width();
  captured.length = planes.length();
  // Widened before multiplying, so that a large page does not overflow int.
  captured.rgb.resize(static_cast<size_t>(captured.width) * static_cast<size_t>(captured.length) *
                      3);
  for (int y = 0; y < captured.length; ++y) {
    planes.ComposeLine(
        y, captured.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(captured.width) * 3);
  }
  // Set before the copy below, so the caller's page and the captured record carry the same name;
  // no file is written.
  page.picturePath = "page-" + std::to_string(page.number) + ".png";
  captured.record = page;
  pages.push_back(std::move(captured));
  return true;
}

printer_stream::DecodeReport Decode(const std::string& stream, PageCapture& capture,
                                    const printer_stream::DecodeOptions& options) {
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  return printer_stream::DecodeStream(bytes, options, &capture);
}

}  // namespace decodertest
