/*
 * Builds deterministic test pictures and encodes the caller's samples as PNG or JPEG bytes in
 * memory. Both encoders let the C library call back on an error, jump to a setjmp point, release
 * the library's objects and return an empty string, so callers check for emptiness. Options go in
 * before the header is written, then the rows, then the trailer. The picture comes from one
 * fixed-seed random stream, so the order of its draws is part of the result.
 */
#include "sample_images.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

namespace qdsamples {

namespace {

// Xorshift step on the caller's state, which must not be zero, since zero maps to itself.
uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Adding 0.5 before the cast rounds to nearest: 127.6 becomes 128.1 and then 128. At the top, 255
// becomes 255.5 and still truncates to 255.
uint8_t Clamp(double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v + 0.5); }

struct PngSink {
  std::string bytes;
};

void WritePngBytes(png_structp png, png_bytep data, size_t length) {
  static_cast<PngSink*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<char*>(data), length);
}

void FlushPng(png_structp) {}

[[noreturn]] void FailPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The manager must stay the first member: libjpeg hands back only its address, and FailJpeg casts
// that to the whole struct to reach the jump buffer.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void FailJpeg(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// Offsets count from the byte order mark, not from the six-byte prefix, hence 8 for the IFD. The
// block is 32 bytes: 6 of prefix, 8 of header, 2 of entry count, 12 of entry and 4 of next offset.
std::vector<uint8_t> ExifOrientationBlock(int orientation, bool bigEndian) {
  auto put16 = [&](std::vector<uint8_t>& b, unsigned v) {
    if (bigEndian) {
      b.push_back(static_cast<uint8_t>(v >> 8));
      b.push_back(static_cast<uint8_t>(v));
    } else {
      b.push_back(static_cast<uint8_t>(v));
      b.push_back(static_cast<uint8_t>(v >> 8));
    }
  };
  auto put32 = [&](std::vector<uint8_t>& b, uint32_t v) {
    if (bigEndian) {
      put16(b, v >> 16);
      put16(b, v & 0xFFFF);
    } else {
      put16(b, v & 0xFFFF);
      put16(b, v >> 16);
    }
  };
  std::vector<uint8_t> b = {'E', 'x', 'i', 'f', 0, 0};
  b.push_back(bigEndian ? 'M' : 'I');
  b.push_back(bigEndian ? 'M' : 'I');
  put16(b, 42);
  put32(b, 8);       // IFD0 right after the header
  put16(b, 1);       // one entry
  put16(b, 0x0112);  // Orientation
  put16(b, 3);       // SHORT
  put32(b, 1);
  // A SHORT sits at the start of the four-byte value field in either byte order: orientation 6
  // gives 00 06 00 00 big-endian and 06 00 00 00 little-endian.
  put16(b, static_cast<unsigned>(orientation));
  put16(b, 0);
  put32(b, 0);  // no next IFD
  return b;
}

}  // namespace

std::vector<uint8_t> MakePhotoPixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  struct Disc {
    double x, y, radius, r, g, b;
  };
  uint32_t seed = 0x2545F491u;
  std::vector<Disc> discs;
  for (int i = 0; i < 24; ++i) {
    Disc d;
    d.x = (NextRandom(seed) % 1000) / 1000.0 * width;
    d.y = (NextRandom(seed) % 1000) / 1000.0 * height;
    d.radius = (0.03 + (NextRandom(seed) % 1000) / 1000.0 * 0.12) * width;
    d.r = NextRandom(seed) % 256;
    d.g = NextRandom(seed) % 256;
    d.b = NextRandom(seed) % 256;
    discs.push_back(d);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
      double r = 128 + 90 * std::sin(6.0 * u + 2.0 * v);
      double g = 110 + 80 * std::sin(4.0 * v - 3.0 * u + 1.0);
      double b = 140 + 70 * std::cos(5.0 * (u + v));
      // Later discs blend over earlier ones. The weight is 0.6 at the centre, 0.3375 at half the
      // radius (t = 0.75) and 0 at the rim, so no hard edge appears.
      for (const Disc& d : discs) {
        const double dx = x - d.x, dy = y - d.y;
        const double t = 1.0 - (dx * dx + dy * dy) / (d.radius * d.radius);
        if (t > 0) {
          const double w = 0.6 * t * t;
          r += (d.r - r) * w;
          g += (d.g - g) * w;
          b += (d.b - b) * w;
        }
      }
      // One value from -12 to 12 shifts all three channels alike. It can push a sample out of
      // range, which is why Clamp follows.
      const double grain = static_cast<double>(NextRandom(seed) % 25) - 12;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = Clamp(r + grain);
      p[1] = Clamp(g + grain);
      p[2] = Clamp(b + grain);
    }
  }
  return pixels;
}

std::string EncodePng(int width, int height, const std::vector<uint8_t>& samples,
                      const PngOptions& options) {
  PngSink sink;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailPng, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &sink, WritePngBytes, FlushPng);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               options.bitDepth, options.colourType,
               options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  if (options.colourType == PNG_COLOR_TYPE_PALETTE) {
    // A trailing partial entry is dropped: 7 bytes give two colours.
    for (size_t i = 0; i + 2 < options.palette.size(); i += 3) {
      palette.push_back({options.palette[i], options.palette[i + 1], options.palette[i + 2]});
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!options.paletteAlpha.empty()) {
      png_set_tRNS(png, info, options.paletteAlpha.data(),
                   static_cast<int>(options.paletteAlpha.size()), nullptr);
    }
  }
  if (options.pixelsPerMetre > 0) {
    png_set_pHYs(png, info, static_cast<png_uint_32>(options.pixelsPerMetre),
                 static_cast<png_uint_32>(options.pixelsPerMetre), PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  // libpng's row size covers depth, channels and rounding up to whole bytes: 10 pixels of 1 bit
  // take 2 bytes. `samples` must hold this many bytes for each row.
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(samples.data() + rowBytes * y);
  }
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::move(sink.bytes);
}

std::string EncodeJpeg(int width, int height, const std::vector<uint8_t>& samples,
                       const JpegOptions& options) {
  jpeg_compress_struct cinfo{};
  JpegFailure failure{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  cinfo.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = FailJpeg;
  std::vector<uint8_t> exif;
  if (options.exifOrientation != 0)
    exif = ExifOrientationBlock(options.exifOrientation, options.exifBigEndian);
  if (setjmp(failure.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = options.components;
  cinfo.in_color_space = options.components == 1   ? JCS_GRAYSCALE
                         : options.components == 4 ? JCS_CMYK
                                                   : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  // jpeg_set_colorspace resets the component table and the Adobe marker flag, so the marker, the
  // sampling factor and the scan script are set after it.
  if (options.components == 4 && options.ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  if (options.components == 4) cinfo.write_Adobe_marker = options.adobeMarker ? TRUE : FALSE;
  // The default luma factors are 2 by 2; a vertical 1 leaves colour halved across only.
  if (options.chroma422 && options.components == 3) cinfo.comp_info[0].v_samp_factor = 1;
  if (options.progressive) jpeg_simple_progression(&cinfo);
  if (options.dotsPerInch > 0) {
    cinfo.density_unit = 1;
    cinfo.X_density = static_cast<UINT16>(options.dotsPerInch);
    cinfo.Y_density = static_cast<UINT16>(options.dotsPerInch);
  }
  jpeg_start_compress(&cinfo, TRUE);
  // Extra markers must come after the start of compression and before the first scanline.
  if (!exif.empty()) {
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  const size_t rowBytes = static_cast<size_t>(width) * options.components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + rowBytes * cinfo.next_scanline);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Buffer and size are final only after jpeg_finish_compress. The caller owns the buffer, hence
  // the copy and the free.
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

}  // namespace qdsamples
