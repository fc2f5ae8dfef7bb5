// The planes of one page image as the image commands paint them: colour lines (RGB) and a
// 1-bit black plane, each line kept only once something is painted on it; or the commands'
// coded block rows kept as they came, each line composed from its block row when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "printer_stream/block_format.h"

namespace printer_stream {

class PagePlanes {
 public:
  PagePlanes(int width, int length);

  int width() const { return width_; }
  int length() const { return length_; }

  // Marks lines [y, y + count) of a plane as sent; false when one of them was sent before.
  bool ClaimLines(bool black, int y, int count);
  // Paints coded block rows from line y on; the caller has checked that they lie on the page
  // and that `data` holds blockRows rows of BlockRowBytes(format, width) bytes.
  void PaintBlockRows(BlockFormat format, int y, const uint8_t* data, int blockRows);
  // The same, kept to be composed line by line or painted by PaintKept: the decoder keeps a
  // page's image commands so that the thread that writes the page does the work. `rows`
  // starts with blockRows coded block rows; the lines must not have been kept before.
  void KeepBlockRows(BlockFormat format, int y, std::vector<uint8_t> rows, int blockRows);
  void KeepBlockRows(BlockFormat format, int y, const uint8_t* data, int blockRows);
  // The same, the rows kept where they are (`data` must outlive their use).
  void KeepBlockRowsInPlace(BlockFormat format, int y, std::span<const uint8_t> data,
                            int blockRows);
  // The same for the Modified Huffman data of blockRows coded block rows, kept compressed
  // (`data` must outlive their use) until ExpandKept expands them.
  void KeepCompressedBlockRows(BlockFormat format, int y, std::span<const uint8_t> data,
                               int blockRows);
  // Expands the compressed block rows that hold lines [first, end) of either plane; false,
  // with the decoder's message, when the data of one of them do not fill its rows exactly,
  // and from then on.
  bool ExpandKept(int first, int end, std::string& error);
  // Lets go of the kept block rows whose last line is in [first, end): a writer that composes
  // the lines from the top down keeps only the block rows of the lines at hand.
  void ReleaseKept(int first, int end);
  // Paints the kept block rows, all expanded.
  void PaintKept();

  // Line y of the page as the printer puts it on paper, width x 3 bytes of RGB: the colour
  // plane (white where nothing was sent) with black over it wherever the black plane is set.
  // Kept block rows count as painted; the compressed ones that hold line y must be expanded.
  void ComposeLine(int y, uint8_t* rgb) const;

 private:
  uint8_t* ColourLine(int y);
  uint8_t* BlackLine(int y);

  int width_;
  int length_;
  std::vector<std::vector<uint8_t>> colour_;
  std::vector<std::vector<uint8_t>> black_;
  std::vector<uint8_t> colourSent_;
  std::vector<uint8_t> blackSent_;
  struct KeptRows {
    BlockFormat format;
    int y;
    int blockRows;
    const uint8_t* rows;  // in `bytes` or where they were kept; null until expanded
    std::vector<uint8_t> bytes;
    std::span<const uint8_t> compressed;  // to be expanded into `bytes` when not empty
  };
  // Where line y of a plane was kept: the kept block rows, the block row and the line in it.
  struct KeptLine {
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    uint32_t kept = kNone;
    uint16_t blockRow = 0;
    uint8_t line = 0;
  };
  void Keep(BlockFormat format, int y, int blockRows, const uint8_t* rows,
            std::vector<uint8_t> bytes, std::span<const uint8_t> compressed);
  // The coded block row that holds a kept line, null when there is none.
  const uint8_t* KeptRowOf(const std::vector<KeptLine>& lines, size_t y, BlockFormat& format,
                           int& line) const;
  bool Expand(KeptRows& rows, std::string& error);
  std::vector<KeptRows> kept_;
  std::vector<KeptLine> keptColour_;
  std::vector<KeptLine> keptBlack_;
  bool expandFailed_ = false;
  std::string expandError_;
};

}  // namespace printer_stream
