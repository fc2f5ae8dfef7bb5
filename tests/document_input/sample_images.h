// Image files written with libpng and libjpeg for the tests and the benchmarks, and the
// photographic picture the sample documents embed. Every writer is deterministic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qdsamples {

// A photographic RGB picture, 3 bytes per pixel, rows packed: smooth colour fields, soft
// discs and fine grain, so that it compresses like a photo and not like a drawing.
std::vector<uint8_t> MakePhotoPixels(int width, int height);

struct PngOptions {
  int colourType = 2;  // the PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
  int bitDepth = 8;    // 1, 2, 4, 8 or 16 as the colour type allows
  bool interlaced = false;
  // Colour type 3: the palette, 3 bytes an entry; with alpha, one byte an entry (tRNS).
  std::vector<uint8_t> palette;
  std::vector<uint8_t> paletteAlpha;
  int pixelsPerMetre = 0;  // pHYs when non-zero
};

inline PngOptions PngOfType(int colourType, int bitDepth = 8) {
  PngOptions options;
  options.colourType = colourType;
  options.bitDepth = bitDepth;
  return options;
}

// Samples as libpng takes them: rows packed, samples of 16-bit depths big-endian, depths
// below 8 packed most significant bit first.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& samples,
                      const PngOptions& options);

struct JpegOptions {
  int components = 3;  // 1 grey, 3 RGB (stored as YCbCr), 4 CMYK
  int quality = 90;
  // CMYK with the Adobe marker; the samples are then taken as stored (Adobe files store
  // CMYK inverted: 255 is no ink).
  bool adobeMarker = false;
  bool ycck = false;         // four components stored as YCCK (Adobe transform 2)
  bool progressive = false;  // libjpeg's progressive scan script
  bool chroma422 = false;    // colour halved across only, as cameras write it (else 4:2:0)
  int dotsPerInch = 0;       // JFIF density when non-zero
  int exifOrientation = 0;   // an Exif APP1 block with this orientation tag when non-zero
  bool exifBigEndian = false;
};

std::string EncodeJpeg(int width, int height, const std::vector<uint8_t>& samples,
                       const JpegOptions& options);

}  // namespace qdsamples
