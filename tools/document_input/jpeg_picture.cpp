#include "jpeg_picture.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace docinput {

namespace {

// libjpeg reports errors by longjmp back into the function that set the jump; nothing
// between them needs destroying.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// Any warning (a truncated or damaged file) leaves the picture to MuPDF, which reports it
// and draws what it can.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level < 0) std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// What MuPDF does to the samples after its DCT filter: the decode array, then the
// inversion of CMYK that it applies to JPEG pictures of documents other than PDF.
struct Finishing {
  bool decode = false;
  float decodeArray[FZ_MAX_COLORS * 2] = {};
  bool invert = false;

  Finishing(fz_context* ctx, const fz_image* image, int transform)
      : decode(image->use_decode),
        invert(image->invert_cmyk_jpeg && fz_colorspace_is_cmyk(ctx, image->colorspace) &&
               transform != 0) {
    std::memcpy(decodeArray, image->decode, sizeof decodeArray);
  }
  void Apply(fz_context* ctx, fz_pixmap* pixmap) const {
    if (decode) fz_decode_tile(ctx, pixmap, decodeArray);
    if (invert) fz_invert_pixmap(ctx, pixmap);
  }
};

// A picture's decompressor; a progressive picture's is kept from its reading when the page is
// prepared to the last part drawn. libjpeg's object is used by one thread at a time.
struct HeldJpeg {
  HeldJpeg(fz_context* ctx, const fz_image* image, int transform)
      : finishing(ctx, image, transform) {}
  ~HeldJpeg() { jpeg_destroy_decompress(&cinfo); }
  HeldJpeg(const HeldJpeg&) = delete;
  HeldJpeg& operator=(const HeldJpeg&) = delete;

  jpeg_decompress_struct cinfo{};
  JpegFailure failure{};
  Finishing finishing;
  fz_buffer* stream = nullptr;  // what cinfo reads, kept as long as it
  std::mutex lock;
  std::vector<uint8_t> row;  // one row of the picture, whole width
  int width = 0;
  int height = 0;
  size_t coefficientBytes = 0;
  bool broken = false;           // an output pass failed: the object cannot be trusted again
  std::atomic<int> pictures{1};  // the pictures that share it (PictureForOneDraw)
};

// The picture MuPDF draws: its get_pixmap decodes the part asked for.
struct HeldImage {
  fz_image super;
  HeldJpeg* jpeg;
};

bool Decodable(fz_context* ctx, fz_image* image, int factor) {
  fz_compressed_buffer* compressed = fz_compressed_image_buffer(ctx, image);
  return compressed != nullptr && compressed->params.type == FZ_IMAGE_JPEG &&
         compressed->buffer != nullptr && factor >= 0 && factor <= kMostJpegFactor &&
         image->bpc == 8 && !image->use_colorkey && !image->imagemask && image->mask == nullptr &&
         (image->n == 1 || image->n == 3 || image->n == 4) && image->colorspace != nullptr &&
         !fz_colorspace_is_indexed(ctx, image->colorspace) &&
         fz_colorspace_n(ctx, image->colorspace) == image->n;
}

// Reads the header and sets the colour transform and reduction as MuPDF's DCT filter does;
// false when the stream is not the picture the page describes.
bool ReadHeader(j_decompress_ptr cinfo, const fz_image* image, int transform, int factor) {
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK || cinfo->num_components != image->n ||
      cinfo->image_width != static_cast<JDIMENSION>(image->w) ||
      cinfo->image_height != static_cast<JDIMENSION>(image->h)) {
    return false;
  }
  if (transform == -1) transform = image->n == 3 ? 1 : 0;
  if (cinfo->saw_Adobe_marker) transform = cinfo->Adobe_transform;
  if (image->n == 1) {
    cinfo->out_color_space = JCS_GRAYSCALE;
  } else if (image->n == 3) {
    cinfo->jpeg_color_space = transform != 0 ? JCS_YCbCr : JCS_RGB;
    cinfo->out_color_space = JCS_RGB;
  } else {
    cinfo->jpeg_color_space = transform != 0 ? JCS_YCCK : JCS_CMYK;
    cinfo->out_color_space = JCS_CMYK;
  }
  cinfo->scale_num = 8 >> factor;
  cinfo->scale_denom = 8;
  return true;
}

// What libjpeg keeps of a progressive picture for any decoding of it: every block of every
// component. Known once the header is read.
size_t CoefficientBytes(j_decompress_ptr cinfo) {
  size_t bytes = 0;
  for (int c = 0; c < cinfo->num_components; ++c) {
    const jpeg_component_info& component = cinfo->comp_info[c];
    bytes += size_t{component.width_in_blocks} * component.height_in_blocks * sizeof(JBLOCK);
  }
  return bytes;
}

// The decoded picture's pixels at the reduction the header was set for.
size_t PixelBytes(j_decompress_ptr cinfo, const fz_image* image) {
  jpeg_calc_output_dimensions(cinfo);
  return size_t{cinfo->output_width} * cinfo->output_height * static_cast<size_t>(image->n);
}

void SetInterpolation(const fz_image* image, fz_pixmap* pixmap) {
  if (image->interpolate) {
    pixmap->flags |= FZ_PIXMAP_FLAG_INTERPOLATE;
  } else {
    pixmap->flags &= ~FZ_PIXMAP_FLAG_INTERPOLATE;
  }
}

// Columns x0..x1 of rows y0..y1 of the picture into `out`, by an output pass cropped
// one iMCU wider on each side and started one iMCU row higher: libjpeg smooths subsampled
// colour across the edges of a crop and the first row of a pass differently from the whole
// picture's. Called with the picture's lock held.
bool ReadPart(HeldJpeg* j, int x0, int y0, int x1, int y1, uint8_t* out, ptrdiff_t stride) {
  j_decompress_ptr cinfo = &j->cinfo;
  if (j->broken) return false;
  if (setjmp(j->failure.jump)) {
    j->broken = true;
    return false;
  }
  jpeg_start_output(cinfo, cinfo->input_scan_number);
  const int mcuWidth = cinfo->max_h_samp_factor * cinfo->min_DCT_scaled_size;
  const int mcuHeight = cinfo->max_v_samp_factor * cinfo->min_DCT_scaled_size;
  JDIMENSION left = static_cast<JDIMENSION>(std::max(0, x0 - mcuWidth));
  JDIMENSION columns = static_cast<JDIMENSION>(std::min(j->width, x1 + mcuWidth)) - left;
  // A crop narrows the output width for the passes after it, and a crop to the whole width
  // is taken for no crop at all: each pass crops from one more than the whole width.
  cinfo->output_width = static_cast<JDIMENSION>(j->width) + 1;
  jpeg_crop_scanline(cinfo, &left, &columns);
  const int first = std::max(0, y0 - mcuHeight);
  if (first > 0) jpeg_skip_scanlines(cinfo, static_cast<JDIMENSION>(first));
  const size_t n = static_cast<size_t>(cinfo->output_components);
  const size_t from = static_cast<size_t>(x0) - left;
  const size_t bytes = static_cast<size_t>(x1 - x0) * n;
  while (cinfo->output_scanline < static_cast<JDIMENSION>(y1)) {
    const int y = static_cast<int>(cinfo->output_scanline);
    JSAMPROW row = j->row.data();
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
      j->broken = true;
      return false;
    }
    if (y >= y0) std::memcpy(out + (y - y0) * stride, j->row.data() + from * n, bytes);
  }
  jpeg_finish_output(cinfo);
  return true;
}

// The part asked for at full size; MuPDF reduces it when it asks for less (*l2factor, left
// as it is). `subarea` becomes the part decoded.
fz_pixmap* GetPart(fz_context* ctx, fz_image* image, fz_irect* subarea, int, int, int*) {
  HeldJpeg* j = reinterpret_cast<HeldImage*>(image)->jpeg;
  const fz_irect whole = {0, 0, image->w, image->h};
  fz_irect area = subarea != nullptr ? fz_intersect_irect(*subarea, whole) : whole;
  if (fz_is_empty_irect(area)) area = whole;
  if (subarea != nullptr) *subarea = area;
  const int x0 = area.x0, y0 = area.y0, x1 = area.x1, y1 = area.y1;
  fz_pixmap* pixmap = fz_new_pixmap(ctx, image->colorspace, x1 - x0, y1 - y0, nullptr, 0);
  SetInterpolation(image, pixmap);
  j->lock.lock();
  const bool read =
      ReadPart(j, x0, y0, x1, y1, fz_pixmap_samples(ctx, pixmap), fz_pixmap_stride(ctx, pixmap));
  j->lock.unlock();
  if (!read) {
    fz_drop_pixmap(ctx, pixmap);
    fz_throw(ctx, FZ_ERROR_GENERIC, "the JPEG picture cannot be decoded again");
  }
  j->finishing.Apply(ctx, pixmap);
  return pixmap;
}

size_t HeldSize(fz_context*, fz_image* image) {
  return sizeof(HeldImage) + reinterpret_cast<HeldImage*>(image)->jpeg->coefficientBytes;
}

void DropHeld(fz_context* ctx, fz_image* image) {
  HeldJpeg* j = reinterpret_cast<HeldImage*>(image)->jpeg;
  if (j == nullptr || --j->pictures > 0) return;
  fz_drop_buffer(ctx, j->stream);
  delete j;
}

HeldImage* NewHeldImage(fz_context* ctx, const fz_image* like) {
  return fz_new_derived_image(ctx, like->w, like->h, 8, like->colorspace, like->xres, like->yres,
                              like->interpolate, 0, nullptr, nullptr, nullptr, HeldImage, GetPart,
                              HeldSize, DropHeld);
}

// The progressive picture read into its coefficients, as a picture whose parts are decoded
// when drawn; null when it cannot be. Takes `jpeg` over, its header read.
fz_image* Hold(fz_context* ctx, fz_image* image, fz_buffer* stream,
               std::unique_ptr<HeldJpeg> jpeg) {
  HeldJpeg* j = jpeg.get();
  j_decompress_ptr cinfo = &j->cinfo;
  if (setjmp(j->failure.jump)) return nullptr;
  cinfo->buffered_image = TRUE;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != image->n) return nullptr;
  for (;;) {
    const int status = jpeg_consume_input(cinfo);
    if (status == JPEG_REACHED_EOI) break;
    if (status == JPEG_SUSPENDED) return nullptr;
  }
  j->width = static_cast<int>(cinfo->output_width);
  j->height = static_cast<int>(cinfo->output_height);
  j->coefficientBytes = CoefficientBytes(cinfo);
  try {
    j->row.resize(static_cast<size_t>(j->width) * static_cast<size_t>(image->n));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  HeldImage* volatile held = nullptr;
  fz_try(ctx) { held = NewHeldImage(ctx, image); }
  fz_catch(ctx) return nullptr;
  j->stream = fz_keep_buffer(ctx, stream);
  held->jpeg = jpeg.release();
  return &held->super;
}

}  // namespace

fz_image* DecodeJpegPicture(fz_context* ctx, fz_image* image, int factor, int64_t mostBytes) {
  if (!Decodable(ctx, image, factor)) return nullptr;
  fz_compressed_buffer* compressed = fz_compressed_image_buffer(ctx, image);
  const int transform = compressed->params.u.jpeg.color_transform;
  unsigned char* data = nullptr;
  const size_t size = fz_buffer_storage(ctx, compressed->buffer, &data);
  std::unique_ptr<HeldJpeg> jpeg;
  try {
    jpeg = std::make_unique<HeldJpeg>(ctx, image, transform);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  j_decompress_ptr cinfo = &jpeg->cinfo;
  fz_pixmap* volatile pixmap = nullptr;
  fz_image* volatile decoded = nullptr;
  cinfo->err = jpeg_std_error(&jpeg->failure.manager);
  jpeg->failure.manager.error_exit = OnJpegError;
  jpeg->failure.manager.emit_message = OnJpegMessage;
  if (setjmp(jpeg->failure.jump)) {
    fz_drop_pixmap(ctx, pixmap);
    return nullptr;
  }
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  if (!ReadHeader(cinfo, image, transform, factor)) return nullptr;
  // Reduced, the pixels take a quarter of the coefficients or less: decoded whole they are
  // what the page holds, the coefficients only while it is decoded.
  const bool hold = jpeg_has_multiple_scans(cinfo) && factor == 0;
  if (static_cast<int64_t>(hold ? CoefficientBytes(cinfo) : PixelBytes(cinfo, image)) > mostBytes) {
    return nullptr;
  }
  if (hold) return Hold(ctx, image, compressed->buffer, std::move(jpeg));
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != image->n) return nullptr;
  fz_try(ctx) {
    pixmap = fz_new_pixmap(ctx, image->colorspace, static_cast<int>(cinfo->output_width),
                           static_cast<int>(cinfo->output_height), nullptr, 0);
  }
  fz_catch(ctx) return nullptr;
  unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
  const ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = samples + stride * cinfo->output_scanline;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  SetInterpolation(image, pixmap);
  fz_try(ctx) {
    jpeg->finishing.Apply(ctx, pixmap);
    decoded = fz_new_image_from_pixmap(ctx, pixmap, nullptr);
    decoded->interpolate = image->interpolate;
  }
  fz_always(ctx) fz_drop_pixmap(ctx, pixmap);
  fz_catch(ctx) return nullptr;
  return decoded;
}

fz_image* PictureForOneDraw(fz_context* ctx, fz_image* decoded) {
  if (decoded == nullptr || decoded->get_pixmap != GetPart) return fz_keep_image(ctx, decoded);
  HeldImage* drawing = NewHeldImage(ctx, decoded);
  drawing->jpeg = reinterpret_cast<HeldImage*>(decoded)->jpeg;
  ++drawing->jpeg->pictures;
  return &drawing->super;
}

}  // namespace docinput
