#include "pdf_band_renderer.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace docinput {

namespace {

struct BandJob {
  fz_display_list* list;
  fz_matrix ctm;
  Bitmap* bitmap;
  int32_t bands;
  std::atomic<int32_t> next{0};
  std::atomic<bool> failed{false};
};

void ConvertToGreyRows(const uint8_t* rgb, int32_t width, int32_t rows, uint8_t* grey,
                       ptrdiff_t greyStride) {
  for (int32_t y = 0; y < rows; ++y, grey += greyStride) {
    for (int32_t x = 0; x < width; ++x, rgb += 3) {
      grey[x] = static_cast<uint8_t>((rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11 + 50) / 100);
    }
  }
}

// One band drawn by `ctx` into `samples` (its rows `stride` apart); false with the
// message in `failure` when MuPDF fails.
bool DrawBand(fz_context* ctx, const BandJob& job, fz_colorspace* colourspace, int32_t top,
              int32_t rows, unsigned char* samples, int stride, std::string* failure) {
  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  bool drawn = true;
  fz_var(pixmap);
  fz_var(device);
  fz_try(ctx) {
    pixmap = fz_new_pixmap_with_data(ctx, colourspace, job.bitmap->width, rows, nullptr, 0,
                                     stride, samples);
    pixmap->y = top;
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    const fz_rect band = {0, static_cast<float>(top), static_cast<float>(job.bitmap->width),
                          static_cast<float>(top + rows)};
    fz_run_display_list(ctx, job.list, device, job.ctm, band, nullptr);
    fz_close_device(ctx, device);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
  }
  fz_catch(ctx) {
    *failure = fz_caught_message(ctx);
    drawn = false;
  }
  return drawn;
}

void Work(fz_context* ctx, BandJob* job, std::string* failure) {
  Bitmap& bitmap = *job->bitmap;
  const bool grey = bitmap.format == PixelFormat::kGray8;
  fz_colorspace* colourspace = bitmap.format == PixelFormat::kBgr24 ? fz_device_bgr(ctx)
                                                                     : fz_device_rgb(ctx);
  std::vector<uint8_t> scratch;
  if (grey) scratch.resize(static_cast<size_t>(bitmap.width) * 3 * kBandRows);
  for (;;) {
    const int32_t band = job->next.fetch_add(1);
    if (band >= job->bands || job->failed.load()) return;
    const int32_t top = band * kBandRows;
    const int32_t rows = std::min(kBandRows, bitmap.height - top);
    const bool drawn =
        grey ? DrawBand(ctx, *job, colourspace, top, rows, scratch.data(), bitmap.width * 3, failure)
             : DrawBand(ctx, *job, colourspace, top, rows, bitmap.row(top),
                        static_cast<int>(bitmap.stride), failure);
    if (!drawn) {
      job->failed = true;
      return;
    }
    if (grey) ConvertToGreyRows(scratch.data(), bitmap.width, rows, bitmap.row(top), bitmap.stride);
  }
}

}  // namespace

bool RenderBands(const std::vector<fz_context*>& contexts, fz_display_list* list, fz_matrix ctm,
                 Bitmap* bitmap, std::string* failure) {
  BandJob job{list, ctm, bitmap, (bitmap->height + kBandRows - 1) / kBandRows};
  const size_t workers = std::min(contexts.size(), static_cast<size_t>(job.bands));
  std::vector<std::string> failures(workers);
  std::vector<std::thread> threads;
  for (size_t i = 1; i < workers; ++i) threads.emplace_back(Work, contexts[i], &job, &failures[i]);
  Work(contexts[0], &job, &failures[0]);
  for (std::thread& t : threads) t.join();
  if (!job.failed) return true;
  for (const std::string& f : failures) {
    if (!f.empty()) {
      *failure = f;
      break;
    }
  }
  return false;
}

}  // namespace docinput
