/*
 * Writes one page picture as an 8-bit RGB PNG. Both entry points end in WriteFile, which opens the
 * target, runs one of the row writers, closes the file, and then renames or removes the partial
 * one. The size of the unfiltered row data picks the writer: libpng below
 * PngStream::kLeastRowData, PngStream from there on, with the rows composed by a RowComposer when
 * the caller hands over planes still to be expanded. Failures come back as text in `error`, and
 * `dataFailed` tells block rows that did not expand from a file that was not written.
 */
#include "printer_stream/page_png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/output_file.h"
#include "printer_stream/picture_rows.h"
#include "printer_stream/png_stream.h"

namespace printer_stream {
namespace {

// State shared between WriteFile and the row writers. Its address is also libpng's error pointer,
// so it has to outlive `png`. An empty `message` means that no writer gave a reason.
struct PngOutput {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = {};
};

// libpng requires that an error handler does not return: the text is copied, cut to 255
// characters, and control jumps to the setjmp in WriteRows.
void OnPngError(png_structp png, png_const_charp message) {
  auto* out = static_cast<PngOutput*>(png_get_error_ptr(png));
  std::snprintf(out->message, sizeof out->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// An inch is 254/10000 metre, and the division drops the fraction: 300 dpi gives 3000000 / 254 =
// 11811, 600 dpi gives 23622.
png_uint_32 PixelsPerMetre(int resolution) {
  return static_cast<png_uint_32>(resolution * 10000 / 254);
}

// No object with a destructor lives in this function, so a long jump out of libpng on an
// error skips nothing.
bool WriteRows(PngOutput& out, const PagePlanes& planes, const PagePicture& picture, int resolution,
               uint8_t* row) {
  // The first pass returns 0 and goes on; an error in a libpng call below comes back here with 1.
  // It must therefore stand before those calls.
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
  // The level PngStream::Begin uses too; change both together, or the two writers no longer give
  // the same file.
  png_set_compression_level(out.png, 3);
  png_write_info(out.png, out.info);
  for (int y = 0; y < picture.height; ++y) {
    FillPictureRow(planes, picture, y, row);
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
  // The first failure clears `written`, which ends the loop and skips Finish; the reason then
  // moves to out.message, where WriteFile looks for it.
  bool written =
      png.Begin(static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height),
                PixelsPerMetre(resolution), error);
  for (int y = 0; written && y < picture.height; ++y) {
    FillPictureRow(planes, picture, y, row);
    written = png.AddRow(row, error);
  }
  written = written && png.Finish(error);
  if (!written) std::snprintf(out.message, sizeof out.message, "%s", error.c_str());
  return written;
}

// The same file, the rows composed beside: this thread only deflates (on a text page
// composing costs about half of what deflate does). Deflate sees the same bytes in the same
// order, so the file is the same.
bool WriteRowsComposedAside(PngOutput& out, PagePlanes& planes, const PagePicture& picture,
                            int resolution, uint8_t* row, bool& dataFailed) {
  std::optional<RowComposer> composer;
  try {
    composer.emplace(planes, picture);
  } catch (const std::system_error&) {
    // std::system_error is how std::thread reports that no thread could be started. The planes may
    // still hold compressed block rows, so all of them are expanded here before this thread
    // composes the rows itself.
    std::string error;
    if (!planes.ExpandKept(0, planes.length(), error)) {
      dataFailed = true;
      std::snprintf(out.message, sizeof out.message, "%s", error.c_str());
      return false;
    }
    return WriteRowsThroughZlib(out, planes, picture, resolution, row);
  }
  PngStream png(out.file);
  std::string error;
  bool written =
      png.Begin(static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height),
                PixelsPerMetre(resolution), error);
  for (int k = 0; written && k < composer->chunks(); ++k) {
    const RowChunk* chunk = composer->Take(k);
    // No chunk means that block rows did not expand, which the caller must be able to tell from a
    // write error.
    if (chunk == nullptr) {
      dataFailed = true;
      error = composer->expandError();
      written = false;
      break;
    }
    // The composer has already summed the chunk, so AddRows only combines checksums. Release comes
    // after it because the composer reuses the chunk's buffer for later rows.
    written = png.AddRows(chunk->bytes.data(), chunk->size, chunk->adler, error);
    composer->Release(k);
  }
  composer.reset();
  written = written && png.Finish(error);
  if (!written) std::snprintf(out.message, sizeof out.message, "%s", error.c_str());
  return written;
}

// The file of either writer: `aside` (the planes, to be expanded) composes the rows beside.
bool WriteFile(const std::string& path, const PagePlanes& planes, const PagePicture& picture,
               int resolution, std::string& error, PagePlanes* aside, bool& dataFailed) {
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
  // One filter byte and three bytes a pixel for each row, in 64 bits so that the product cannot
  // overflow an int: 2480 x 3508 pixels give 7441 * 3508 = 26103028.
  const uint64_t rowData = (3 * uint64_t(picture.width) + 1) * uint64_t(picture.height);
  if (rowData >= PngStream::kLeastRowData) {
    written = aside != nullptr
                  ? WriteRowsComposedAside(out, *aside, picture, resolution, row.data(), dataFailed)
                  : WriteRowsThroughZlib(out, planes, picture, resolution, row.data());
  } else {
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, OnPngError, OnPngWarning);
    if (out.png != nullptr) out.info = png_create_info_struct(out.png);
    written = out.info != nullptr && WriteRows(out, planes, picture, resolution, row.data());
    // Reached after success and after a long jump alike, so libpng's structures are freed on both
    // ways.
    if (out.png != nullptr)
      png_destroy_write_struct(&out.png, out.info != nullptr ? &out.info : nullptr);
  }
  // Closing flushes what stdio still buffers, so a full disk may show only here. In that case
  // `message` is empty and the reason comes from errno.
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

}  // namespace

// Composes the rows on the calling thread. `dataFailed` is dropped because only the writer with
// rows composed aside sets it.
bool WritePagePng(const std::string& path, const PagePlanes& planes, const PagePicture& picture,
                  int resolution, std::string& error) {
  bool dataFailed = false;
  return WriteFile(path, planes, picture, resolution, error, nullptr, dataFailed);
}

// Takes the planes as non-const because their kept block rows are expanded on the way.
// `dataFailed` is reset first, and becomes true only together with a false result.
bool WritePagePngComposedAside(const std::string& path, PagePlanes& planes,
                               const PagePicture& picture, int resolution, std::string& error,
                               bool& dataFailed) {
  dataFailed = false;
  // Must stay the same test as in WriteFile: below the limit the libpng writer there composes from
  // the planes as they are, without expanding them.
  const uint64_t rowData = (3 * uint64_t(picture.width) + 1) * uint64_t(picture.height);
  if (rowData < PngStream::kLeastRowData) {
    // Small pictures go through libpng in turn, expanded first.
    if (!planes.ExpandKept(0, planes.length(), error)) {
      dataFailed = true;
      return false;
    }
    return WriteFile(path, planes, picture, resolution, error, nullptr, dataFailed);
  }
  return WriteFile(path, planes, picture, resolution, error, &planes, dataFailed);
}

}  // namespace printer_stream
