#include "printer_stream/page_png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/output_file.h"
#include "printer_stream/png_stream.h"

namespace printer_stream {
namespace {

struct PngOutput {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = {};
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* out = static_cast<PngOutput*>(png_get_error_ptr(png));
  std::snprintf(out->message, sizeof out->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

png_uint_32 PixelsPerMetre(int resolution) {
  return static_cast<png_uint_32>(resolution * 10000 / 254);
}

void FillRow(const PagePlanes& planes, const PagePicture& picture, int y, uint8_t* row) {
  std::memset(row, 0xFF, static_cast<size_t>(picture.width) * 3);
  int imageLine = y - picture.imageY;
  if (imageLine >= 0 && imageLine < planes.length()) {
    planes.ComposeLine(imageLine, row + static_cast<size_t>(picture.imageX) * 3);
  }
}

// No object with a destructor lives in this function, so a long jump out of libpng on an
// error skips nothing.
bool WriteRows(PngOutput& out, const PagePlanes& planes, const PagePicture& picture, int resolution,
               uint8_t* row) {
  if (setjmp(png_jmpbuf(out.png))) return false;
  png_init_io(out.png, out.file);
  png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_uint_32 density = PixelsPerMetre(resolution);
  png_set_pHYs(out.png, out.info, density, density, PNG_RESOLUTION_METER);
  // Page pictures are mostly white and their colours come in blocks: unfiltered rows let
  // deflate find the repeats, fast.
  png_set_filter(out.png, 0, PNG_FILTER_NONE);
  png_set_compression_level(out.png, 3);
  png_write_info(out.png, out.info);
  for (int y = 0; y < picture.height; ++y) {
    FillRow(planes, picture, y, row);
    png_write_row(out.png, row);
  }
  png_write_end(out.png, out.info);
  return true;
}

// The same file through PngStream.
bool WriteRowsThroughZlib(PngOutput& out, const PagePlanes& planes, const PagePicture& picture,
                          int resolution, uint8_t* row) {
  PngStream png(out.file);
  std::string error;
  bool written =
      png.Begin(static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height),
                PixelsPerMetre(resolution), error);
  for (int y = 0; written && y < picture.height; ++y) {
    FillRow(planes, picture, y, row);
    written = png.AddRow(row, error);
  }
  written = written && png.Finish(error);
  if (!written) std::snprintf(out.message, sizeof out.message, "%s", error.c_str());
  return written;
}

}  // namespace

bool WritePagePng(const std::string& path, const PagePlanes& planes, const PagePicture& picture,
                  int resolution, std::string& error) {
  platform::OutputFile target;
  if (!platform::ResolveOutputFile(path, &target, &error)) {
    error = "cannot write " + error;
    return false;
  }
  // A regular file is written beside its place and renamed there when whole; a FIFO or a
  // device straight into.
  const std::string partial = target.replace ? target.path + ".part" : target.path;
  PngOutput out;
  out.file = std::fopen(partial.c_str(), "wb");
  if (out.file == nullptr) {
    error = "cannot create " + partial + ": " + std::strerror(errno);
    return false;
  }
  std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 3);
  bool written = false;
  const uint64_t rowData = (3 * uint64_t(picture.width) + 1) * uint64_t(picture.height);
  if (rowData >= PngStream::kLeastRowData) {
    written = WriteRowsThroughZlib(out, planes, picture, resolution, row.data());
  } else {
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, OnPngError, OnPngWarning);
    if (out.png != nullptr) out.info = png_create_info_struct(out.png);
    written = out.info != nullptr && WriteRows(out, planes, picture, resolution, row.data());
    if (out.png != nullptr)
      png_destroy_write_struct(&out.png, out.info != nullptr ? &out.info : nullptr);
  }
  bool closed = std::fclose(out.file) == 0;
  if (!written || !closed) {
    error = "cannot write " + path + ": " +
            (out.message[0] != 0 ? std::string(out.message) : std::string(std::strerror(errno)));
    if (target.replace) std::remove(partial.c_str());
    return false;
  }
  if (target.replace && std::rename(partial.c_str(), target.path.c_str()) != 0) {
    error = "cannot rename " + partial + " to " + target.path + ": " + std::strerror(errno);
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace printer_stream
