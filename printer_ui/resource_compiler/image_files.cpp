/*
 * Loads a picture file whole into memory, recognises PNG or BMP by its first bytes and decodes it
 * into a Picture. Both decoders fill rgba with the top row first, whatever order the file stores.
 * A picture with a palette also keeps its colours and indices, so that the blob writer can store
 * it at 8 bits a pixel. Unusable input ends in a ScriptError that starts with the path, so no
 * half-filled Picture is returned.
 */
#include "image_files.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/wingdi.h"
#include "resource_script.h"

namespace qdrc {
namespace {

// Being noreturn lets ReadPicture end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw ScriptError(path + ": " + what);
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot be opened");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses libpng's simplified reader: the begin call reads the header, then the wanted output format
// is set, and the finish call decodes into buffers sized for that format.
Picture ReadPng(const std::string& path, const std::vector<uint8_t>& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    Fail(path, std::string("is not a readable PNG file: ") + image.message);
  }
  // Checked before the pixel buffers are allocated. The image must be freed here because the
  // finish call, which otherwise releases it, is not reached.
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    png_image_free(&image);
    Fail(path, "has an unsupported size");
  }
  Picture p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  bool indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0 && image.colormap_entries <= 256;
  if (indexed) {
    image.format = PNG_FORMAT_RGB_COLORMAP;
    p.indices.resize(PNG_IMAGE_SIZE(image));
    p.palette.resize(PNG_IMAGE_COLORMAP_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.indices.data(), 0, p.palette.data())) {
      Fail(path, std::string("cannot be decoded: ") + image.message);
    }
    // The finish call sets colormap_entries to the number of colours it produced, so the palette
    // is cut to that many, three bytes each.
    p.palette.resize(static_cast<size_t>(image.colormap_entries) * 3);
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    for (size_t i = 0; i < p.indices.size(); ++i) {
      const uint8_t* c = &p.palette[static_cast<size_t>(p.indices[i]) * 3];
      p.rgba[4 * i] = c[0];
      p.rgba[4 * i + 1] = c[1];
      p.rgba[4 * i + 2] = c[2];
      p.rgba[4 * i + 3] = 255;
    }
    return p;
  }
  image.format = PNG_FORMAT_RGBA;
  p.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
    Fail(path, std::string("cannot be decoded: ") + image.message);
  }
  return p;
}

Picture ReadBmp(const std::string& path, const std::vector<uint8_t>& bytes) {
  BITMAPFILEHEADER file;
  BITMAPINFOHEADER info;
  if (bytes.size() < sizeof file + sizeof info) Fail(path, "is too short for a bitmap file");
  std::memcpy(&file, bytes.data(), sizeof file);
  std::memcpy(&info, bytes.data() + sizeof file, sizeof info);
  // A negative height means the rows are stored top-down. Bounding it at -4096 also keeps the
  // negation below from overflowing.
  if (info.biSize < sizeof info || info.biPlanes != 1 || info.biCompression != BI_RGB ||
      (info.biBitCount != 8 && info.biBitCount != 24) || info.biWidth <= 0 || info.biWidth > 4096 ||
      info.biHeight == 0 || info.biHeight > 4096 || info.biHeight < -4096) {
    Fail(path, "is not an uncompressed 8- or 24-bit bitmap");
  }
  Picture p;
  p.width = info.biWidth;
  p.height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, which gives
  // (120 + 31) / 32 = 4 words, or 16 bytes.
  size_t stride = ((static_cast<size_t>(p.width) * info.biBitCount + 31) / 32) * 4;
  // The offset is tested first so that the subtraction cannot wrap below zero.
  if (file.bfOffBits > bytes.size() || bytes.size() - file.bfOffBits < stride * p.height) {
    Fail(path, "is shorter than its header says");
  }
  if (info.biBitCount == 8) {
    // A count of zero stands for the full 256 colours of an 8-bit bitmap.
    size_t colors = info.biClrUsed != 0 ? info.biClrUsed : 256;
    size_t table = sizeof file + info.biSize;
    if (colors > 256 || table + colors * 4 > file.bfOffBits)
      Fail(path, "has a broken colour table");
    for (size_t i = 0; i < colors; ++i) {
      const uint8_t* q = &bytes[table + 4 * i];
      // The file's entries are blue, green, red and a spare byte; the palette keeps red, green,
      // blue.
      p.palette.insert(p.palette.end(), {q[2], q[1], q[0]});
    }
  }
  p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
  // Indexed() looks at the palette, so this works only after the colour table has been read.
  if (p.Indexed()) p.indices.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y) {
    // Bottom-up files are flipped here: with a height of 4, output row 0 comes from stored row 3.
    int row = info.biHeight < 0 ? y : p.height - 1 - y;
    const uint8_t* src = &bytes[file.bfOffBits + stride * static_cast<size_t>(row)];
    for (int x = 0; x < p.width; ++x) {
      uint8_t* out = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      if (p.Indexed()) {
        uint8_t index = src[x];
        // A table may hold fewer than 256 colours, so each index is checked before it is used to
        // look one up.
        if (static_cast<size_t>(index) * 3 >= p.palette.size())
          Fail(path, "uses a colour outside its table");
        p.indices[static_cast<size_t>(y) * p.width + x] = index;
        std::memcpy(out, &p.palette[static_cast<size_t>(index) * 3], 3);
      } else {
        out[0] = src[3 * x + 2];
        out[1] = src[3 * x + 1];
        out[2] = src[3 * x];
      }
      out[3] = 255;
    }
  }
  return p;
}

}  // namespace

// The file's content decides the format; its extension is not looked at.
Picture ReadPicture(const std::string& path) {
  std::vector<uint8_t> bytes = ReadAll(path);
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0)
    return ReadPng(path, bytes);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ReadBmp(path, bytes);
  Fail(path, "is neither a PNG nor a BMP file");
}

}  // namespace qdrc
