/*
 * Turns raster lines as they are handed over into rows of a top-down bitmap. Setup fixes the
 * layout from the page header and must succeed before the other methods are used, since they read
 * what it stored. A page replayed while it arrives takes Format, Lines, Convert and White with row
 * memory of the caller's own; a stretched page goes through Add, bitmap and Clear, which share one
 * pixel buffer and its row count.
 */
#include "raster_strip.h"

#include <algorithm>
#include <cstring>

namespace qdpappl {
namespace {

// About 4 MB of pixels a strip, and at least one row.
constexpr size_t kStripBytes = 4u << 20;

// With inkIsZero index i is grey level i; otherwise the scale is turned round, so that index 255
// (full ink) gives level 0, black.
std::vector<platform::Rgb> GreyPalette(bool inkIsZero) {
  std::vector<platform::Rgb> palette(256);
  for (int i = 0; i < 256; ++i) {
    const BYTE level = static_cast<BYTE>(inkIsZero ? i : 255 - i);
    palette[i] = {level, level, level};
  }
  return palette;
}

}  // namespace

bool RasterStrip::Setup(const cups_page_header2_t& header, std::string* error) {
  const cups_cspace_t space = header.cupsColorSpace;
  const unsigned bits = header.cupsBitsPerPixel;
  const bool rgbSpace =
      space == CUPS_CSPACE_RGB || space == CUPS_CSPACE_SRGB || space == CUPS_CSPACE_ADOBERGB;
  const bool whiteSpace = space == CUPS_CSPACE_W || space == CUPS_CSPACE_SW;
  const bool blackSpace = space == CUPS_CSPACE_K;
  rgb_ = rgbSpace && bits == 24;
  whiteIsOne_ = rgbSpace || whiteSpace;
  // Bits per colour times colours must give the pixel size, as 8 times 3 gives 24, which keeps out
  // pixels with padding bits.
  if (!(rgb_ || ((whiteSpace || blackSpace) && (bits == 8 || bits == 1))) ||
      header.cupsBitsPerColor * header.cupsNumColors != bits ||
      header.cupsColorOrder != CUPS_ORDER_CHUNKED) {
    *error = "raster pages of colour space " + std::to_string(space) + " with " +
             std::to_string(bits) + " bits a pixel cannot be printed";
    return false;
  }
  // The width limit keeps the byte counts within a LONG: 0x7FFFFF RGB pixels take 25,165,821
  // bytes.
  if (header.cupsWidth == 0 || header.cupsHeight == 0 || header.cupsWidth > 0x7FFFFF ||
      header.cupsBytesPerLine < (size_t{header.cupsWidth} * bits + 7) / 8) {
    *error = "the raster page has no pixels or its lines are too short";
    return false;
  }
  width_ = static_cast<LONG>(header.cupsWidth);
  bitsPerPixel_ = bits;
  lineBytes_ = (size_t{header.cupsWidth} * bits + 7) / 8;
  // Bitmap rows are padded to a multiple of four bytes: 10 RGB pixels fill 30 bytes and get a
  // stride of 32.
  stride_ = static_cast<LONG>((lineBytes_ + 3) / 4 * 4);
  if (rgb_) {
    palette_.clear();
  } else if (bits == 8) {
    palette_ = GreyPalette(whiteSpace);
  } else {
    // One bit: 1 is white in a white space, black in the black one.
    palette_ = whiteSpace ? std::vector<platform::Rgb>{platform::kBlack, platform::kWhite}
                          : std::vector<platform::Rgb>{platform::kWhite, platform::kBlack};
  }
  // A stride of 14,400 bytes gives 291 rows; a shorter page lowers that to its height, which was
  // checked above to be at least 1, as clamp's bounds need.
  capacity_ = static_cast<LONG>(std::clamp<size_t>(kStripBytes / stride_, 1, header.cupsHeight));
  // Emptying the buffer makes the next Add allocate it for the new stride.
  pixels_.clear();
  rows_ = 0;
  return true;
}

platform::DeviceIndependentBitmap RasterStrip::Format(LONG rows) const {
  platform::DeviceIndependentBitmap b;
  b.width = width_;
  b.height = rows;
  b.bitsPerPixel = bitsPerPixel_;
  b.topDown = true;
  b.stride = stride_;
  b.palette = palette_;
  return b;
}

rasterrows::LineLayout RasterStrip::Lines(LONG rows) const {
  rasterrows::LineLayout lines;
  lines.height = rows;
  lines.stride = static_cast<size_t>(stride_);
  lines.pixelBytes = lineBytes_;
  // Bi-level lines may end in bits that are no pixels: every one of them is drawn.
  if (bitsPerPixel_ != 1) lines.white = whiteIsOne_ ? 255 : 0;
  return lines;
}

void RasterStrip::Convert(const unsigned char* line, uint8_t* row) const {
  if (rgb_) {
    for (LONG x = 0; x < width_; ++x, line += 3, row += 3) {
      row[0] = line[2];
      row[1] = line[1];
      row[2] = line[0];
    }
  } else {
    std::memcpy(row, line, lineBytes_);
  }
}

void RasterStrip::White(uint8_t* row) const { std::memset(row, whiteIsOne_ ? 255 : 0, lineBytes_); }

void RasterStrip::Add(unsigned y, const unsigned char* line) {
  // Clear keeps the buffer, so this runs once a page. There is room for capacity_ rows only: the
  // caller must draw and clear the strip as soon as full() is true.
  if (pixels_.empty()) pixels_.assign(size_t(capacity_) * stride_, 0);
  if (rows_ == 0) top_ = static_cast<LONG>(y);
  Convert(line, pixels_.data() + size_t(rows_) * stride_);
  ++rows_;
}

platform::DeviceIndependentBitmap RasterStrip::bitmap() const {
  platform::DeviceIndependentBitmap b = Format(rows_);
  b.bits = {pixels_.data(), size_t(rows_) * stride_};
  return b;
}

}  // namespace qdpappl
