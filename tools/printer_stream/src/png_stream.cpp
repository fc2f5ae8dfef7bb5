/*
 * Writes a PNG file straight through zlib, in the order signature, IHDR, pHYs, IDAT chunks, IEND.
 * Begin comes first, then the rows from top to bottom by AddRow or AddRows, then Finish once.
 * Compressed bytes gather in `idat_` and leave in chunks of kIdatBytes, the rest in Finish.
 * Deflate runs raw, so this code supplies the zlib header and the Adler-32 itself, which lets
 * checksums computed elsewhere be combined into `adler_` instead of reading the bytes again.
 */
#include "printer_stream/png_stream.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace printer_stream {
namespace {

constexpr uint32_t kAdlerBase = 65521;
// The most bytes after which the sums still fit 32 bits (zlib's NMAX).
constexpr size_t kAdlerBlock = 5552;
constexpr size_t kIdatBytes = 8192;

void PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

// The sums over `count` (at most kAdlerBlock) bytes, not reduced.
void AddBytes(uint32_t& s1, uint32_t& s2, const uint8_t* bytes, size_t count) {
  size_t n = 0;
#if defined(__SSE2__)
  if (count >= 16) {
    // Per 16 bytes: s2 grows by 16 s1 and by byte j times 16 - j, s1 by the bytes' sum.
    const __m128i zero = _mm_setzero_si128();
    // The first of 16 bytes is in all 16 running values of s1 that s2 adds up, the last in one
    // only.
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    __m128i sum1 = zero;      // byte sums (two 64-bit lanes)
    __m128i earlier = zero;   // the byte sums before each 16 bytes, added up
    __m128i weighted = zero;  // four 32-bit lanes
    const size_t blocks = count / 16;
    for (size_t b = 0; b < blocks; ++b) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * b));
      // Must come before `sum1` grows, as it counts only the bytes of earlier blocks. For 32 bytes
      // of 1, `earlier` ends at 16 and `weighted` at 2 * 136, so s2 gains 32 s1 + 16 * 16 + 272 =
      // 32 s1 + 528, and 528 is 1 + 2 + ... + 32.
      earlier = _mm_add_epi32(earlier, sum1);
      sum1 = _mm_add_epi32(sum1, _mm_sad_epu8(v, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsLow));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsHigh));
    }
    auto lanes = [](__m128i v) {
      uint32_t lane[4];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lane), v);
      return uint64_t{lane[0]} + lane[1] + lane[2] + lane[3];
    };
    const uint64_t sum = lanes(sum1);
    const uint64_t before = lanes(earlier);
    s2 = static_cast<uint32_t>((s2 + uint64_t{s1} * 16 * blocks + 16 * before + lanes(weighted)) %
                               kAdlerBase);
    s1 = static_cast<uint32_t>((s1 + sum) % kAdlerBase);
    n = 16 * blocks;
  }
#endif
  // The up to 15 bytes left over, or all of them without SSE2.
  for (; n < count; ++n) {
    s1 += bytes[n];
    s2 += s1;
  }
}

}  // namespace

// Continues from `adler`, s1 in its low half and s2 in its high half; a new sum starts from 1.
// Both are reduced after each block, before they could overflow.
uint32_t Adler32(uint32_t adler, const uint8_t* bytes, size_t count) {
  uint32_t s1 = adler & 0xFFFF;
  uint32_t s2 = adler >> 16;
  while (count > 0) {
    const size_t n = std::min(count, kAdlerBlock);
    // A block equal to itself shifted by one byte holds a single value throughout, as white rows
    // do, and needs no loop over its bytes.
    if (n > 1 && std::memcmp(bytes, bytes + 1, n - 1) == 0) {
      // n equal bytes v add n v to s1 and n s1 + v n (n + 1) / 2 to s2.
      const uint64_t v = bytes[0];
      // s2 is computed first because it needs the old s1. Four bytes of 255 from s1 = 1, s2 = 0
      // give s2 = 4 + 255 * 10 = 2554 and s1 = 1021.
      s2 = static_cast<uint32_t>((s2 + uint64_t{n} * s1 + v * (uint64_t{n} * (n + 1) / 2)) %
                                 kAdlerBase);
      s1 = static_cast<uint32_t>((s1 + uint64_t{n} * v) % kAdlerBase);
    } else {
      AddBytes(s1, s2, bytes, n);
      s1 %= kAdlerBase;
      s2 %= kAdlerBase;
    }
    bytes += n;
    count -= n;
  }
  return (s2 << 16) | s1;
}

// `open_` is set only once deflateInit2 has succeeded, so zlib's state is freed exactly when there
// is one, finished or not.
PngStream::~PngStream() {
  if (open_) deflateEnd(&zlib_);
}

bool PngStream::WriteChunk(const char type[4], const uint8_t* data, size_t length,
                           std::string& error) {
  uint8_t head[8];
  PutBigEndian(head, static_cast<uint32_t>(length));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  // The CRC covers type and data but not the length. Empty data are skipped because crc32 returns
  // its start value for a null pointer, which would lose the type's sum.
  if (length > 0) crc = crc32(crc, data, static_cast<uInt>(length));
  uint8_t tail[4];
  PutBigEndian(tail, static_cast<uint32_t>(crc));
  if (std::fwrite(head, 1, 8, file_) != 8 ||
      (length > 0 && std::fwrite(data, 1, length, file_) != length) ||
      std::fwrite(tail, 1, 4, file_) != 4) {
    error = "write error";
    return false;
  }
  return true;
}

bool PngStream::Begin(uint32_t width, uint32_t height, uint32_t pixelsPerMetre,
                      std::string& error) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(kSignature, 1, 8, file_) != 8) {
    error = "write error";
    return false;
  }
  uint8_t header[13];
  PutBigEndian(header, width);
  PutBigEndian(header + 4, height);
  header[8] = 8;   // bits per channel
  header[9] = 2;   // RGB
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering
  header[12] = 0;  // not interlaced
  uint8_t density[9];
  PutBigEndian(density, pixelsPerMetre);
  PutBigEndian(density + 4, pixelsPerMetre);
  density[8] = 1;  // per metre
  if (!WriteChunk("IHDR", header, sizeof header, error) ||
      !WriteChunk("pHYs", density, sizeof density, error)) {
    return false;
  }
  // Negative window bits ask for raw deflate, with neither header nor checksum; the frame around
  // it is written by Begin and Finish.
  if (deflateInit2(&zlib_, 3, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    error = "out of memory";
    return false;
  }
  open_ = true;
  rowBytes_ = 3 * width;
  out_.resize(kIdatBytes);
  // The zlib frame's header: a 32 KiB window, deflate, compression level 3 (flag level 1).
  idat_ = {0x78, 0x5E};
  return true;
}

// Needs at least kIdatBytes in `idat_`, which PutCompressed checks before each call.
bool PngStream::WriteIdat(std::string& error) {
  if (!WriteChunk("IDAT", idat_.data(), kIdatBytes, error)) return false;
  idat_.erase(idat_.begin(), idat_.begin() + kIdatBytes);
  return true;
}

// Leaves fewer than kIdatBytes waiting: 8000 bytes held and 5000 new ones make one chunk of 8192
// and leave 4808.
bool PngStream::PutCompressed(const uint8_t* bytes, size_t count, std::string& error) {
  idat_.insert(idat_.end(), bytes, bytes + count);
  while (idat_.size() >= kIdatBytes) {
    if (!WriteIdat(error)) return false;
  }
  return true;
}

bool PngStream::Deflate(const uint8_t* bytes, size_t count, int flush, std::string& error) {
  zlib_.next_in = const_cast<Bytef*>(bytes);
  zlib_.avail_in = static_cast<uInt>(count);
  while (true) {
    zlib_.next_out = out_.data();
    zlib_.avail_out = static_cast<uInt>(out_.size());
    const int result = deflate(&zlib_, flush);
    if (result == Z_STREAM_ERROR) {
      error = "deflate failed";
      return false;
    }
    if (!PutCompressed(out_.data(), out_.size() - zlib_.avail_out, error)) return false;
    // A full output buffer may mean that zlib holds more, so the loop goes on even when all input
    // is taken. If nothing was left after all, deflate returns Z_BUF_ERROR, which is harmless and
    // not treated as a failure. Finishing lasts until Z_STREAM_END.
    if (flush == Z_FINISH ? result == Z_STREAM_END : zlib_.avail_in == 0 && zlib_.avail_out != 0) {
      return true;
    }
  }
}

// `rgb` holds pixels only. The filter byte is fed in ahead of them, to checksum and deflate alike,
// since both must see the same bytes.
bool PngStream::AddRow(const uint8_t* rgb, std::string& error) {
  static const uint8_t kNoFilter = 0;
  adler_ = Adler32(adler_, &kNoFilter, 1);
  adler_ = Adler32(adler_, rgb, rowBytes_);
  return Deflate(&kNoFilter, 1, Z_NO_FLUSH, error) && Deflate(rgb, rowBytes_, Z_NO_FLUSH, error);
}

// Here each row already starts with its filter byte. `adler` must be the sum of exactly these
// `bytes` bytes, started from 1, or the combined checksum is wrong.
bool PngStream::AddRows(const uint8_t* rows, size_t bytes, uint32_t adler, std::string& error) {
  adler_ = static_cast<uint32_t>(adler32_combine(adler_, adler, static_cast<z_off_t>(bytes)));
  return Deflate(rows, bytes, Z_NO_FLUSH, error);
}

bool PngStream::Finish(std::string& error) {
  if (!Deflate(nullptr, 0, Z_FINISH, error)) return false;
  uint8_t checksum[4];
  PutBigEndian(checksum, adler_);
  // The checksum follows the deflate stream uncompressed, high byte first, and may itself fill a
  // chunk.
  if (!PutCompressed(checksum, 4, error)) return false;
  // The rest as the last chunk, empty when the stream filled the one before exactly (as
  // libpng writes it).
  if (!WriteChunk("IDAT", idat_.data(), idat_.size(), error)) return false;
  return WriteChunk("IEND", nullptr, 0, error);
}

}  // namespace printer_stream
