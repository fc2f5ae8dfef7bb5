/*
 * Feeds a PNG held in memory to libpng, has libpng turn each colour type into one to four 8-bit
 * samples per pixel, then folds any alpha into white and moves the samples into the caller's
 * image. PngReader is the shared state: the callbacks reach it through libpng's io and error
 * pointers, and DecodePng reads it after a jump. Errors raised once reading has begun land at one
 * setjmp, which frees the libpng structs and reports the failure. The image is written last, so a
 * failed decode leaves it as it was.
 */
#include "png_decoder.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace docinput {

namespace {

// libpng reports errors by longjmp; everything the decoder needs after one lives here, in
// memory the jump does not disturb.
struct PngReader {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t offset = 0;
  // Set before the error is raised, so the setjmp branch can tell a short file from a damaged one.
  bool truncated = false;
  char message[200] = {};
  std::vector<uint8_t> samples;
  std::vector<png_bytep> rows;
};

void ReadBytes(png_structp png, png_bytep out, size_t length) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  // Compared with what remains: offset stays within size, so this subtraction cannot wrap, whereas
  // offset + length could.
  if (length > reader->size - reader->offset) {
    reader->truncated = true;
    png_error(png, "the file ends early");
  }
  std::memcpy(out, reader->data + reader->offset, length);
  reader->offset += length;
}

// libpng requires that an error handler does not return. The text is copied first, cut to 199
// characters, because it may sit in a stack buffer that the jump abandons.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
  std::snprintf(reader->message, sizeof reader->message, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

// Warnings concern ancillary data that libpng has already dropped (a bad colour profile, a
// damaged text chunk); the picture itself is whole.
void OnWarning(png_structp, png_const_charp) {}

// Composites samples with alpha (grey+alpha or RGBA) on white, in place, into `channels`
// colour channels per pixel.
void CompositeOnWhite(std::vector<uint8_t>& samples, size_t pixels, int channels) {
  const int stride = channels + 1;
  uint8_t* out = samples.data();
  const uint8_t* in = samples.data();
  // Working in place is possible because out moves by channels and in by channels + 1, so writing
  // never overtakes reading. Grey 100 with alpha 128 gives v = 12800 + 32385 + 128 = 45313, and
  // (45313 + 177) >> 8 = 177.
  for (size_t i = 0; i < pixels; ++i, in += stride) {
    const unsigned alpha = in[channels];
    for (int c = 0; c < channels; ++c) {
      // value * alpha + 255 * (255 - alpha), divided by 255 and rounded
      const unsigned v = in[c] * alpha + 255u * (255u - alpha) + 128u;
      *out++ = static_cast<uint8_t>((v + (v >> 8)) >> 8);
    }
  }
  samples.resize(pixels * static_cast<size_t>(channels));
}

}  // namespace

bool DecodePng(const std::string& name, const uint8_t* data, size_t size, RasterImage* image,
               InputError* error) {
  PngReader reader;
  reader.data = data;
  reader.size = size;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
  if (!png) return Fail(error, name + ": out of memory reading the PNG file");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Fail(error, name + ": out of memory reading the PNG file");
  }
  // The reader is declared before this point, so its buffers are still released by the normal
  // return after a jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (reader.truncated) return Fail(error, name + ": the PNG file is truncated");
    return Fail(error, name + ": damaged PNG file (" + reader.message + ")");
  }
  png_set_read_fn(png, &reader, ReadBytes);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, size_t{64} << 20);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
  // Adds the limit on total pixels to libpng's side limits, and must run before the sample buffer
  // is sized from the header.
  if (!CheckImageSize(name, width, height, error)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // After these conversions a 4-bit palette image with tRNS, for example, arrives as four 8-bit
  // samples per pixel.
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  png_set_interlace_handling(png);
  // From here the channel count and row size describe the converted output rather than the file's
  // own layout.
  png_read_update_info(png, info);

  const int samplesPerPixel = png_get_channels(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (samplesPerPixel < 1 || samplesPerPixel > 4 || rowBytes != size_t{width} * samplesPerPixel) {
    png_error(png, "unexpected sample layout");
  }
  // The buffer gets its final size before the row pointers are taken, since a later resize would
  // leave them dangling.
  reader.samples.resize(rowBytes * height);
  reader.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) reader.rows[y] = reader.samples.data() + rowBytes * y;
  png_read_image(png, reader.rows.data());
  png_read_end(png, nullptr);

  png_uint_32 resolutionX = 0, resolutionY = 0;
  int unit = 0;
  // Without the metre unit, pHYs gives only a pixel aspect ratio, so no resolution is taken from
  // it.
  const bool hasResolution = png_get_pHYs(png, info, &resolutionX, &resolutionY, &unit) != 0 &&
                             unit == PNG_RESOLUTION_METER && resolutionX > 0 && resolutionY > 0;
  png_destroy_read_struct(&png, &info, nullptr);

  const bool hasAlpha = samplesPerPixel == 2 || samplesPerPixel == 4;
  const int channels = samplesPerPixel >= 3 ? 3 : 1;
  if (hasAlpha) CompositeOnWhite(reader.samples, size_t{width} * height, channels);
  image->width = static_cast<int32_t>(width);
  image->height = static_cast<int32_t>(height);
  image->channels = channels;
  image->pixels = std::move(reader.samples);
  // pHYs counts pixels per metre and an inch is 0.0254 m: 11811 becomes 299.9994 dpi.
  image->dpiX = hasResolution ? resolutionX * 0.0254 : 0;
  image->dpiY = hasResolution ? resolutionY * 0.0254 : 0;
  return true;
}

}  // namespace docinput
