/*
 * Holds a page as a colour plane and a black plane and merges them into RGB lines. Block rows
 * enter in two ways: painted at once into per-line buffers, or kept as blocks, raw or compressed,
 * and decoded when a line is composed. For kept rows the order is keep, ExpandKept for the wanted
 * lines, ComposeLine, then ReleaseKept; rows not yet expanded count as absent. PaintKept instead
 * turns what is still kept into painted lines. Within a plane, ComposeLine prefers kept rows to
 * painted ones.
 */
#include "printer_stream/page_planes.h"

#include <cstring>

#include "printer_stream/black_blocks.h"
#include "printer_stream/colour_blocks.h"
#include "printer_stream/mh_decoder.h"

namespace printer_stream {
namespace {

// ANDs all bytes together, so a single 0 bit anywhere shows in the result; an empty range counts
// as white. Tail bytes get their upper 56 bits filled with ones, so that only the byte itself can
// clear anything.
bool IsWhite(const uint8_t* bytes, size_t count) {
  size_t n = 0;
  uint64_t all = ~uint64_t{0};
  for (; n + 8 <= count; n += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + n, sizeof word);
    all &= word;
  }
  for (; n < count; ++n) all &= 0xFFFFFFFFFFFFFF00u | bytes[n];
  return all == ~uint64_t{0};
}

}  // namespace

PagePlanes::PagePlanes(int width, int length)
    : width_(width),
      length_(length),
      colour_(static_cast<size_t>(length)),
      black_(static_cast<size_t>(length)),
      colourSent_(static_cast<size_t>(length)),
      blackSent_(static_cast<size_t>(length)) {}

// Marks all the lines even when some were taken before, and returns false if one was. The planes
// are tracked apart, so colour and black may claim the same line. y + count must not pass the
// image length.
bool PagePlanes::ClaimLines(bool black, int y, int count) {
  std::vector<uint8_t>& sent = black ? blackSent_ : colourSent_;
  bool fresh = true;
  for (int i = y; i < y + count; ++i) {
    if (sent[static_cast<size_t>(i)] != 0) fresh = false;
    sent[static_cast<size_t>(i)] = 1;
  }
  return fresh;
}

uint8_t* PagePlanes::ColourLine(int y) {
  std::vector<uint8_t>& line = colour_[static_cast<size_t>(y)];
  if (line.empty()) line.assign(static_cast<size_t>(width_) * 3, 0xFF);
  return line.data();
}

uint8_t* PagePlanes::BlackLine(int y) {
  std::vector<uint8_t>& line = black_[static_cast<size_t>(y)];
  // One bit a pixel, where 0 leaves the colour visible and 1 makes the pixel black.
  if (line.empty()) line.assign(static_cast<size_t>(width_) / 8, 0);
  return line.data();
}

void PagePlanes::PaintBlockRows(BlockFormat format, int y, const uint8_t* data, int blockRows) {
  const BlockGeometry g = GeometryOf(format);
  const size_t width = static_cast<size_t>(width_);
  const size_t rowBytes = BlockRowBytes(format, width);
  uint8_t* lines[8];
  for (int r = 0; r < blockRows; ++r, y += g.size, data += rowBytes) {
    const bool black = format == BlockFormat::Black8x8;
    if (black) {
      for (int i = 0; i < g.size; ++i) lines[i] = BlackLine(y + i);
      PaintBlackBlockRow(data, width, lines);
      continue;
    }
    // A white block (all bytes 0xFF) on lines not painted before leaves them as they are:
    // white, or not kept at all when the whole block row is white.
    bool fresh = true;
    for (int i = 0; i < g.size; ++i) fresh = fresh && colour_[static_cast<size_t>(y + i)].empty();
    if (fresh && IsWhite(data, rowBytes)) continue;
    for (int i = 0; i < g.size; ++i) lines[i] = ColourLine(y + i);
    PaintColourBlockRow(format, data, width, lines, fresh);
  }
}

// Records the rows once and points each line they cover at that record. `rows` is null while the
// data are still compressed. A line kept twice in the same plane refers to the later record.
void PagePlanes::Keep(BlockFormat format, int y, int blockRows, const uint8_t* rows,
                      std::vector<uint8_t> bytes, std::span<const uint8_t> compressed) {
  const int size = GeometryOf(format).size;
  std::vector<KeptLine>& lines = format == BlockFormat::Black8x8 ? keptBlack_ : keptColour_;
  if (lines.empty()) lines.resize(static_cast<size_t>(length_));
  // An index rather than a pointer, because kept_ may reallocate as it grows; taken before the
  // push_back, it names the record added below.
  const auto kept = static_cast<uint32_t>(kept_.size());
  for (int r = 0; r < blockRows; ++r) {
    for (int i = 0; i < size; ++i) {
      lines[static_cast<size_t>(y + size * r + i)] = {kept, static_cast<uint16_t>(r),
                                                      static_cast<uint8_t>(i)};
    }
  }
  kept_.push_back({format, y, blockRows, rows, std::move(bytes), compressed});
}

void PagePlanes::KeepBlockRows(BlockFormat format, int y, std::vector<uint8_t> rows,
                               int blockRows) {
  // Moving a vector hands over its heap buffer, so this pointer stays valid after the moves into
  // the record.
  const uint8_t* data = rows.data();
  Keep(format, y, blockRows, data, std::move(rows), {});
}

void PagePlanes::KeepBlockRows(BlockFormat format, int y, const uint8_t* data, int blockRows) {
  const size_t bytes =
      BlockRowBytes(format, static_cast<size_t>(width_)) * static_cast<size_t>(blockRows);
  KeepBlockRows(format, y, std::vector<uint8_t>(data, data + bytes), blockRows);
}

// Nothing is copied: the caller's bytes must stay alive and unchanged until the rows are released
// or painted.
void PagePlanes::KeepBlockRowsInPlace(BlockFormat format, int y, std::span<const uint8_t> data,
                                      int blockRows) {
  Keep(format, y, blockRows, data.data(), {}, {});
}

// Only the view is stored, so the compressed bytes must stay alive until the rows are expanded or
// released.
void PagePlanes::KeepCompressedBlockRows(BlockFormat format, int y, std::span<const uint8_t> data,
                                         int blockRows) {
  Keep(format, y, blockRows, nullptr, {}, data);
}

bool PagePlanes::Expand(KeptRows& rows, std::string& error) {
  rows.bytes.resize(BlockRowBytes(rows.format, static_cast<size_t>(width_)) *
                    static_cast<size_t>(rows.blockRows));
  const MhDecodeResult mh = DecodeMh(rows.compressed, rows.bytes);
  // Dropped whether or not decoding worked, so a record is decoded once at most. After a failure
  // the buffer holds the runs finished before the fault and zeros beyond.
  rows.compressed = {};
  rows.rows = rows.bytes.data();
  if (!mh.ok) {
    expandFailed_ = true;
    expandError_ = mh.error;
    error = expandError_;
  }
  return mh.ok;
}

// Covers lines first to end - 1. A failure is sticky: later calls return the same error at once,
// whatever lines they ask for.
bool PagePlanes::ExpandKept(int first, int end, std::string& error) {
  if (expandFailed_) {
    error = expandError_;
    return false;
  }
  for (const std::vector<KeptLine>* lines : {&keptColour_, &keptBlack_}) {
    if (lines->empty()) continue;
    for (int y = first; y < end; ++y) {
      const KeptLine& line = (*lines)[static_cast<size_t>(y)];
      if (line.kept == KeptLine::kNone) continue;
      KeptRows& rows = kept_[line.kept];
      if (!rows.compressed.empty() && !Expand(rows, error)) return false;
    }
  }
  return true;
}

void PagePlanes::ReleaseKept(int first, int end) {
  for (const std::vector<KeptLine>* lines : {&keptColour_, &keptBlack_}) {
    if (lines->empty()) continue;
    for (int y = first; y < end; ++y) {
      const KeptLine& line = (*lines)[static_cast<size_t>(y)];
      if (line.kept == KeptLine::kNone) continue;
      KeptRows& rows = kept_[line.kept];
      if (y == rows.y + rows.blockRows * GeometryOf(rows.format).size - 1) {
        rows.rows = nullptr;
        rows.compressed = {};
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<uint8_t>().swap(rows.bytes);
      }
    }
  }
}

void PagePlanes::PaintKept() {
  std::string ignored;
  // A failed expansion does not stop the painting: records left without rows are skipped below,
  // and whatever was decoded is painted.
  ExpandKept(0, length_, ignored);
  for (const KeptRows& rows : kept_) {
    if (rows.rows != nullptr) PaintBlockRows(rows.format, rows.y, rows.rows, rows.blockRows);
  }
  kept_.clear();
  kept_.shrink_to_fit();
  keptColour_.clear();
  keptColour_.shrink_to_fit();
  keptBlack_.clear();
  keptBlack_.shrink_to_fit();
}

// `format` and `line` are written only when a row is found; on a null return they keep their old
// values.
const uint8_t* PagePlanes::KeptRowOf(const std::vector<KeptLine>& lines, size_t y,
                                     BlockFormat& format, int& line) const {
  if (lines.empty() || lines[y].kept == KeptLine::kNone) return nullptr;
  const KeptRows& rows = kept_[lines[y].kept];
  if (rows.rows == nullptr) return nullptr;
  format = rows.format;
  line = lines[y].line;
  return rows.rows + BlockRowBytes(rows.format, static_cast<size_t>(width_)) * lines[y].blockRow;
}

void PagePlanes::ComposeLine(int y, uint8_t* rgb) const {
  const size_t width = static_cast<size_t>(width_);
  const size_t at = static_cast<size_t>(y);
  const std::vector<uint8_t>& colour = colour_[at];
  BlockFormat format = BlockFormat::Black8x8;
  int line = 0;
  if (const uint8_t* row = KeptRowOf(keptColour_, at, format, line); row != nullptr) {
    DecodeColourLine(format, row, width, line, rgb);
  } else if (colour.empty()) {
    std::memset(rgb, 0xFF, width * 3);
  } else {
    std::memcpy(rgb, colour.data(), width * 3);
  }
  // A kept black block row holds byte column c of its line l at byte 8 c + l.
  const std::vector<uint8_t>& black = black_[at];
  const uint8_t* keptBlack = KeptRowOf(keptBlack_, at, format, line);
  if (black.empty() && keptBlack == nullptr) return;
  for (size_t byte = 0; byte < width / 8; ++byte) {
    const uint8_t bits =
        keptBlack != nullptr ? keptBlack[8 * byte + static_cast<size_t>(line)] : black[byte];
    if (bits == 0) continue;
    for (int bit = 0; bit < 8; ++bit) {
      if (bits & (0x80 >> bit)) std::memset(rgb + 3 * (8 * byte + static_cast<size_t>(bit)), 0, 3);
    }
  }
}

}  // namespace printer_stream
