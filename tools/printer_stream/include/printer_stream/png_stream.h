// An 8-bit RGB PNG file written row by row with zlib's deflate, byte for byte the file that
// libpng writes for the same rows with the settings of page_png.cpp (no filter, compression
// level 3, default strategy and memory level, a 32 KiB window, IDAT chunks of 8,192 bytes, a
// pHYs chunk), for pictures of more than 16,384 bytes of row data (libpng narrows the window
// of smaller ones). Deflate codes without its zlib frame and the frame's Adler-32 checksum is
// taken here, in SSE2 where there is SSE2, and over runs of equal bytes in closed form: the
// checksum alone cost a quarter of zlib's time on page pictures.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace printer_stream {

// The Adler-32 checksum of `bytes` continued from `adler`, as zlib's adler32 computes it.
uint32_t Adler32(uint32_t adler, const uint8_t* bytes, size_t count);

class PngStream {
 public:
  // The smallest picture (rows x (3 x width + 1) bytes) this writer takes.
  static constexpr uint64_t kLeastRowData = 16385;

  explicit PngStream(FILE* file) : file_(file) {}
  ~PngStream();
  PngStream(const PngStream&) = delete;
  PngStream& operator=(const PngStream&) = delete;

  // Signature, IHDR and pHYs (pixels per metre); false when the file cannot be written.
  bool Begin(uint32_t width, uint32_t height, uint32_t pixelsPerMetre, std::string& error);
  bool AddRow(const uint8_t* rgb, std::string& error);
  // Whole rows, each its filter byte (0) and the row, `bytes` in all, whose Adler-32 from 1
  // is `adler` (taken where the rows are made, so that this thread only deflates).
  bool AddRows(const uint8_t* rows, size_t bytes, uint32_t adler, std::string& error);
  // The last IDAT chunk and IEND.
  bool Finish(std::string& error);

 private:
  bool Deflate(const uint8_t* bytes, size_t count, int flush, std::string& error);
  bool PutCompressed(const uint8_t* bytes, size_t count, std::string& error);
  bool WriteIdat(std::string& error);
  bool WriteChunk(const char type[4], const uint8_t* data, size_t length, std::string& error);

  FILE* file_;
  z_stream zlib_{};
  bool open_ = false;
  uint32_t rowBytes_ = 0;
  uint32_t adler_ = 1;
  std::vector<uint8_t> idat_;  // the compressed stream's bytes not yet in a chunk
  std::vector<uint8_t> out_;   // deflate's output buffer
};

}  // namespace printer_stream
