#include "picture_decoding.h"

#include <cmath>
#include <cstdint>

namespace docinput {

namespace {

// A picture decoded whole takes at most this much memory (a 5640 x 3172 camera photograph
// in RGB takes 54 MB); a larger one is decoded by the bands, each for the part it shows.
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

// The bytes of the picture decoded for drawing through ctm: MuPDF halves a picture's size
// (up to 6 times) while it stays 2 pixels larger than it is drawn.
int64_t DecodedBytes(const fz_image* image, fz_matrix ctm) {
  int w = static_cast<int>(std::sqrt(ctm.a * ctm.a + ctm.b * ctm.b));
  int h = static_cast<int>(std::sqrt(ctm.c * ctm.c + ctm.d * ctm.d));
  if (w > image->w) w = image->w;
  if (h > image->h) h = image->h;
  int factor = 0;
  while (w > 0 && h > 0 && factor < 6 && (image->w >> (factor + 1)) >= w + 2 &&
         (image->h >> (factor + 1)) >= h + 2) {
    ++factor;
  }
  return int64_t{image->w >> factor} * (image->h >> factor) * (image->n + 1);
}

void Decode(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm) {
  Decoder* d = reinterpret_cast<Decoder*>(device);
  if (image == nullptr || image->w <= 0 || image->h <= 0) return;
  if (image->interpolate || std::sqrt(ctm.a * ctm.a + ctm.b * ctm.b) < image->w ||
      std::sqrt(ctm.c * ctm.c + ctm.d * ctm.d) < image->h) {
    d->pictures->smoothed = true;
  }
  if (image->decoded || image->scalable) return;
  // A picture mostly off the page is decoded by the bands for the part they show.
  const fz_irect drawn = fz_round_rect(fz_transform_rect(fz_unit_rect, ctm));
  if (2 * Area(fz_intersect_irect(drawn, d->page)) < Area(drawn)) return;
  if (DecodedBytes(image, ctm) > kMostPictureBytes) return;
  DecodedPictures* p = d->pictures;
  fz_pixmap* pixmap = nullptr;
  fz_try(ctx) {
    if (p->count == p->capacity) {
      const int capacity = p->capacity == 0 ? 8 : 2 * p->capacity;
      p->pixmaps = fz_realloc_array(ctx, p->pixmaps, capacity, fz_pixmap*);
      p->capacity = capacity;
    }
    pixmap = fz_get_pixmap_from_image(ctx, image, nullptr, &ctm, nullptr, nullptr);
    p->pixmaps[p->count++] = pixmap;
  }
  fz_catch(ctx) {}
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
  for (int i = 0; i < pictures->count; ++i) fz_drop_pixmap(ctx, pictures->pixmaps[i]);
  fz_free(ctx, pictures->pixmaps);
  *pictures = {};
}

}  // namespace docinput
