#include "picture_decoding.h"

#include <cmath>
#include <cstdint>

#include "jpeg_picture.h"

namespace docinput {

namespace {

// A picture decoded here holds at most this much memory for its page (a 5640 x 3172 camera
// photograph takes 54 MB in RGB pixels, 72 MB as a progressive file's coefficients); a
// larger one is decoded by the bands, each for the part it shows.
constexpr int64_t kMostPictureBytes = 96 << 20;

// MuPDF calls these from C and unwinds by longjmp: they hold nothing that needs destroying.
struct Decoder {
  fz_device base;
  fz_irect page;
  DecodedPictures* pictures;
};

int64_t Area(fz_irect r) {
  return r.x1 > r.x0 && r.y1 > r.y0 ? int64_t{r.x1 - r.x0} * (r.y1 - r.y0) : 0;
}

// The size factor (a power of two, 0 to 6) MuPDF decodes the picture at for drawing
// through ctm: it halves a picture's size while it stays 2 pixels larger than it is drawn.
int DecodeFactor(const fz_image* image, fz_matrix ctm) {
  int w = static_cast<int>(std::sqrt(ctm.a * ctm.a + ctm.b * ctm.b));
  int h = static_cast<int>(std::sqrt(ctm.c * ctm.c + ctm.d * ctm.d));
  if (w > image->w) w = image->w;
  if (h > image->h) h = image->h;
  int factor = 0;
  while (w > 0 && h > 0 && factor < 6 && (image->w >> (factor + 1)) >= w + 2 &&
         (image->h >> (factor + 1)) >= h + 2) {
    ++factor;
  }
  return factor;
}

// The picture decoded at `factor` and a picture of what was decoded kept for the page; by
// MuPDF only when its pixels `fit`.
void Keep(fz_context* ctx, DecodedPictures* p, fz_image* image, fz_matrix ctm, int factor,
          bool fit) {
  fz_pixmap* volatile pixmap = nullptr;
  fz_image* volatile decoded = nullptr;
  fz_try(ctx) {
    if (p->count == p->capacity) {
      const int capacity = p->capacity == 0 ? 8 : 2 * p->capacity;
      p->pictures = fz_realloc_array(ctx, p->pictures, capacity, fz_image*);
      p->decoded = fz_realloc_array(ctx, p->decoded, capacity, fz_image*);
      p->capacity = capacity;
    }
    decoded = DecodeJpegPicture(ctx, image, factor, kMostPictureBytes);
    if (decoded == nullptr && fit) {
      fz_matrix drawn = ctm;
      pixmap = fz_get_pixmap_from_image(ctx, image, nullptr, &drawn, nullptr, nullptr);
      decoded = fz_new_image_from_pixmap(ctx, pixmap, nullptr);
      decoded->interpolate = image->interpolate;
    }
    if (decoded != nullptr) {
      p->pictures[p->count] = fz_keep_image(ctx, image);
      p->decoded[p->count] = decoded;
      ++p->count;
    }
  }
  fz_always(ctx) fz_drop_pixmap(ctx, pixmap);
  fz_catch(ctx) {}
}

void Decode(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm) {
  Decoder* d = reinterpret_cast<Decoder*>(device);
  if (image == nullptr || image->w <= 0 || image->h <= 0) return;
  if (image->decoded || image->scalable) return;
  // A picture mostly off the page is decoded by the bands for the part they show.
  const fz_irect drawn = fz_round_rect(fz_transform_rect(fz_unit_rect, ctm));
  if (2 * Area(fz_intersect_irect(drawn, d->page)) < Area(drawn)) return;
  const int factor = DecodeFactor(image, ctm);
  if (DecodedPicture(d->pictures, image) != image) return;  // drawn more than once
  // A progressive JPEG picture held as its coefficients may fit where its pixels would not.
  Keep(ctx, d->pictures, image, ctm, factor,
       int64_t{image->w >> factor} * (image->h >> factor) * (image->n + 1) <= kMostPictureBytes);
}

void FillImage(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, float,
               fz_color_params) {
  Decode(ctx, device, image, ctm);
}

void FillImageMask(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm,
                   fz_colorspace*, const float*, float, fz_color_params) {
  Decode(ctx, device, image, ctm);
}

void ClipImageMask(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, fz_rect) {
  Decode(ctx, device, image, ctm);
}

}  // namespace

void DecodePictures(fz_context* ctx, fz_display_list* list, fz_matrix ctm, fz_irect page,
                    DecodedPictures* pictures) {
  Decoder* decoder = nullptr;
  fz_var(decoder);
  fz_try(ctx) {
    decoder = fz_new_derived_device(ctx, Decoder);
    decoder->base.fill_image = FillImage;
    decoder->base.fill_image_mask = FillImageMask;
    decoder->base.clip_image_mask = ClipImageMask;
    decoder->page = page;
    decoder->pictures = pictures;
    fz_run_display_list(ctx, list, &decoder->base, ctm, fz_rect_from_irect(page), nullptr);
    fz_close_device(ctx, &decoder->base);
  }
  fz_always(ctx) fz_drop_device(ctx, decoder != nullptr ? &decoder->base : nullptr);
  fz_catch(ctx) {}
}

void DropPictures(fz_context* ctx, DecodedPictures* pictures) {
  for (int i = 0; i < pictures->count; ++i) {
    fz_drop_image(ctx, pictures->decoded[i]);
    fz_drop_image(ctx, pictures->pictures[i]);
  }
  fz_free(ctx, pictures->pictures);
  fz_free(ctx, pictures->decoded);
  *pictures = {};
}

fz_image* DecodedPicture(const DecodedPictures* pictures, fz_image* image) {
  if (pictures == nullptr) return image;
  for (int i = 0; i < pictures->count; ++i) {
    if (pictures->pictures[i] == image) return pictures->decoded[i];
  }
  return image;
}

}  // namespace docinput
