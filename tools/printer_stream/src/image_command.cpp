/*
 * Turns the fixed-position digits of an image command into numbers, then checks them against the
 * print mode and the image size and derives the block format, block height and byte count of the
 * block rows. Parsing rejects nothing; the framing step does all the refusing. Its checks run in
 * order and the first that fails reports the stream offset of its field, so `offset` must be that
 * of the command's first byte.
 */
#include "printer_stream/image_command.h"

#include <string>

#include "printer_stream/job_settings.h"

namespace printer_stream {
namespace {

bool Fail(StreamError& error, size_t offset, std::string message) {
  error.offset = offset;
  error.message = std::move(message);
  return false;
}

}  // namespace

// Reads up to b[26] without checking, so the caller must hand over a complete command whose
// numeric fields are digits. The two switches differ in sense: '0' at position 2 means compressed,
// '1' at position 4 means black plane.
ImageCommand ParseImageCommand(const uint8_t* b) {
  ImageCommand c;
  c.compressed = b[2] == '0';
  c.blackPlane = b[4] == '1';
  c.firstLine = DigitsValue(b + 6, 5);
  c.blockRowBytes = DigitsValue(b + 12, 6);
  c.blockRows = DigitsValue(b + 19, 2);
  c.dataLength = DigitsValue(b + 22, 5);
  return c;
}

bool FrameImageCommand(const ImageCommand& c, const PrintModeInfo& mode, int width, int length,
                       size_t offset, ImageFrame& frame, StreamError& error) {
  const std::string modeText =
      std::string("print mode ") + mode.code + " (" + mode.description + ")";
  if (c.blackPlane && mode.colour && !mode.blackTextPlane) {
    return Fail(error, offset + 4, "black-plane image data in " + modeText);
  }
  if (!c.blackPlane && !mode.colour) {
    return Fail(error, offset + 4, "colour image data in " + modeText);
  }
  // The frame is filled in as the checks go on, so after a false return it may be partly written.
  frame.format = c.blackPlane ? BlockFormat::Black8x8 : mode.colourFormat;
  const BlockGeometry g = GeometryOf(frame.format);
  frame.blockHeight = g.size;
  const size_t rowBytes = BlockRowBytes(frame.format, static_cast<size_t>(width));
  if (static_cast<size_t>(c.blockRowBytes) != rowBytes) {
    return Fail(error, offset + 12,
                std::to_string(c.blockRowBytes) +
                    " bytes per block row do not fit the image width: " + std::to_string(width) +
                    " pixels take " + std::to_string(rowBytes) + " bytes a block row in " + g.name +
                    " blocks");
  }
  if (c.blockRows == 0) return Fail(error, offset + 19, "the image command carries no block rows");
  if (c.firstLine % g.size != 0) {
    return Fail(error, offset + 6,
                "first line " + std::to_string(c.firstLine) + " is not on the " +
                    std::to_string(g.size) + "-line grid of " + g.name + " blocks");
  }
  const int end = c.firstLine + c.blockRows * g.size;
  if (end > length) {
    return Fail(error, offset + 6,
                "the block rows reach line " + std::to_string(end) + ", beyond the image's " +
                    std::to_string(length) + " lines");
  }
  frame.codedBytes = rowBytes * static_cast<size_t>(c.blockRows);
  if (frame.codedBytes > kMaxCodedRun) {
    return Fail(error, offset + 19,
                std::to_string(c.blockRows) + " block rows of " + std::to_string(rowBytes) +
                    " bytes (" + std::to_string(frame.codedBytes) + " bytes) exceed the " +
                    std::to_string(kMaxCodedRun) + " bytes one image command may carry");
  }
  const size_t data = static_cast<size_t>(c.dataLength);
  if (!c.compressed && data != frame.codedBytes) {
    return Fail(error, offset + 22,
                "raw data length " + std::to_string(data) + " differs from the " +
                    std::to_string(frame.codedBytes) + " bytes of the block rows");
  }
  // Compressed data as long as the block rows themselves still pass; an empty or longer field is
  // refused.
  if (c.compressed && (data == 0 || data > frame.codedBytes)) {
    return Fail(error, offset + 22,
                "compressed data length " + std::to_string(data) + " is outside 1 to the " +
                    std::to_string(frame.codedBytes) + " bytes of the block rows");
  }
  return true;
}

}  // namespace printer_stream
