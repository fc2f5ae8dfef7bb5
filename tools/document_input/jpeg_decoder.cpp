#include "jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "exif_orientation.h"

namespace docinput {

namespace {

// libjpeg reports errors by longjmp; everything the decoder needs after one lives here.
struct JpegFailure {
  // Must stay the first member: libjpeg hands the callbacks a pointer to this manager, and they
  // cast it back to the whole JpegFailure.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  bool truncated = false;
  bool damaged = false;
};

// libjpeg does not expect error_exit to return, so this formats the text while the error state is
// still current and jumps to DecodeJpeg.
[[noreturn]] void OnError(j_common_ptr info) {
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  info->err->format_message(info, failure->message);
  std::longjmp(failure->jump, 1);
}

// Warnings that mean picture data is missing make the file unusable; the others (stray
// bytes between segments and the like) are harmless and ignored, as every reader does.
void OnMessage(j_common_ptr info, int level) {
  // Negative levels are warnings; zero and above are trace messages.
  if (level >= 0) return;
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF) {
    failure->truncated = true;
  } else if (code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC) {
    // The first damage message is kept for the report; later ones change nothing.
    if (!failure->damaged) info->err->format_message(info, failure->message);
    failure->damaged = true;
  }
}

int FindExifOrientation(j_decompress_ptr cinfo) {
  for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1) continue;
    const int orientation = ReadExifOrientation(marker->data, marker->data_length);
    // Exif is not the only user of APP1, so a marker yielding 0 is passed over and the search goes
    // on.
    if (orientation != 0) return orientation;
  }
  return 0;
}

// CMYK samples to RGB on paper: each ink takes its share of light away. Adobe's files
// store the samples inverted (255 is no ink).
void CmykToRgb(const std::vector<uint8_t>& cmyk, bool inverted, RasterImage* image) {
  uint8_t* out = image->pixels.data();
  for (size_t i = 0; i + 3 < cmyk.size(); i += 4, out += 3) {
    unsigned c = cmyk[i], m = cmyk[i + 1], y = cmyk[i + 2], k = cmyk[i + 3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // Adding 127 rounds to nearest: c = 100 and k = 201 give 20227 / 255 = 79, where plain
    // division of 20100 would give 78.
    out[0] = static_cast<uint8_t>((c * k + 127) / 255);
    out[1] = static_cast<uint8_t>((m * k + 127) / 255);
    out[2] = static_cast<uint8_t>((y * k + 127) / 255);
  }
}

}  // namespace

bool DecodeJpeg(const std::string& name, std::vector<uint8_t>* bytes, RasterImage* image,
                InputError* error) {
  jpeg_decompress_struct cinfo{};
  JpegFailure failure;
  std::vector<uint8_t> cmyk;
  cinfo.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = OnError;
  failure.manager.emit_message = OnMessage;
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&cinfo);
    // Past the end of the data libjpeg reads a made-up end marker, and what fails then is
    // the file's shortness.
    if (failure.truncated) return Fail(error, name + ": the JPEG file is truncated");
    return Fail(error, name + ": damaged JPEG file (" + failure.message + ")");
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = long{1} << 30;
  jpeg_mem_src(&cinfo, bytes->data(), static_cast<unsigned long>(bytes->size()));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return Fail(error, name + ": the JPEG file holds no picture");
  }
  if (!CheckImageSize(name, cinfo.image_width, cinfo.image_height, error)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const bool isCmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  const bool isGrey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  cinfo.out_color_space = isCmyk ? JCS_CMYK : isGrey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // libjpeg has read a progressive file whole into its coefficients (2 bytes a sample) and
  // reads none of it again: without the file beside them and the pixels, an 18-megapixel
  // photograph peaked at 142 MiB instead of 126 MiB.
  if (jpeg_has_multiple_scans(&cinfo)) std::vector<uint8_t>().swap(*bytes);
  const int components = cinfo.output_components;
  if (components != (isCmyk ? 4 : isGrey ? 1 : 3)) {
    jpeg_destroy_decompress(&cinfo);
    return Fail(error, name + ": damaged JPEG file (unexpected number of colour components)");
  }
  ShapeImage(image, static_cast<int32_t>(cinfo.output_width),
             static_cast<int32_t>(cinfo.output_height), isGrey ? 1 : 3);
  const size_t rowBytes = size_t{cinfo.output_width} * static_cast<size_t>(components);
  if (isCmyk) cmyk.resize(rowBytes * cinfo.output_height);
  uint8_t* target = isCmyk ? cmyk.data() : image->pixels.data();
  while (cinfo.output_scanline < cinfo.output_height && !failure.truncated) {
    JSAMPROW row = target + rowBytes * cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
  }
  if (cinfo.output_scanline < cinfo.output_height || failure.truncated) {
    jpeg_destroy_decompress(&cinfo);
    return Fail(error, name + ": the JPEG file is truncated");
  }
  const int orientation = FindExifOrientation(&cinfo);
  const bool adobeInverted = cinfo.saw_Adobe_marker != 0;
  if (cinfo.saw_JFIF_marker && cinfo.X_density > 0 && cinfo.Y_density > 0 &&
      (cinfo.density_unit == 1 || cinfo.density_unit == 2)) {
    const double perInch = cinfo.density_unit == 1 ? 1.0 : 2.54;
    image->dpiX = cinfo.X_density * perInch;
    image->dpiY = cinfo.Y_density * perInch;
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  if (failure.truncated) return Fail(error, name + ": the JPEG file is truncated");
  if (failure.damaged) return Fail(error, name + ": damaged JPEG file (" + failure.message + ")");
  if (isCmyk) CmykToRgb(cmyk, adobeInverted, image);
  image->orientation = orientation >= 2 && orientation <= 8 ? orientation : 1;
  return true;
}

}  // namespace docinput
