#include "pdf_band_renderer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "group_flattening.h"
#include "rgb_to_bgr.h"

namespace docinput {

namespace {

// Each band redraws the parts of pictures it crosses from their files (MuPDF keeps decoded
// pictures by the part drawn), so a page is cut into few bands: two per thread, enough to
// even out bands of unequal work; one thread draws the page whole.
constexpr int32_t kBandsPerThread = 2;
constexpr int32_t kMinBandRows = 64;
// MuPDF's rasterizer without anti-aliasing rounds edges that cross the clip rectangle
// differently from edges inside it, a few rows deep. Each band is drawn with this many
// rows more above and below and only its own rows kept, so that bands meet without seams.
constexpr int32_t kBandOverlap = 16;

struct BandJob {
  BandJob(fz_display_list* l, fz_matrix m, bool f, const DecodedPictures* p, Bitmap* b,
          int32_t rows, int32_t count, const Document::RowsRendered& r)
      : list(l),
        ctm(m),
        flattenGroups(f),
        pictures(p),
        bitmap(b),
        bandRows(rows),
        bands(count),
        rendered(r) {}

  fz_display_list* list;
  fz_matrix ctm;
  bool flattenGroups;
  const DecodedPictures* pictures;
  Bitmap* bitmap;
  int32_t bandRows;
  int32_t bands;
  const Document::RowsRendered& rendered;
  std::atomic<int32_t> next{0};
  std::atomic<bool> failed{false};
  // The bands done, and how many from the top are.
  std::mutex doneLock;
  std::vector<bool> done = std::vector<bool>(static_cast<size_t>(bands));
  int32_t doneFromTop = 0;

  void Finished(int32_t band) {
    std::lock_guard<std::mutex> hold(doneLock);
    done[static_cast<size_t>(band)] = true;
    const int32_t before = doneFromTop;
    while (doneFromTop < bands && done[static_cast<size_t>(doneFromTop)]) ++doneFromTop;
    if (doneFromTop > before && rendered) {
      rendered(std::min(bitmap->height, doneFromTop * bandRows));
    }
  }
};

void ConvertToGreyRows(const uint8_t* rgb, int32_t width, int32_t rows, uint8_t* grey,
                       ptrdiff_t greyStride) {
  for (int32_t y = 0; y < rows; ++y, grey += greyStride) {
    for (int32_t x = 0; x < width; ++x, rgb += 3) {
      grey[x] = static_cast<uint8_t>((rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11 + 50) / 100);
    }
  }
}

// Rows of RGB (`width` × 3 bytes apart) into rows of the format.
void ConvertRows(const uint8_t* rgb, int32_t width, int32_t rows, PixelFormat format, uint8_t* out,
                 ptrdiff_t stride) {
  const ptrdiff_t rgbStride = static_cast<ptrdiff_t>(width) * 3;
  if (format == PixelFormat::kGray8) {
    ConvertToGreyRows(rgb, width, rows, out, stride);
  } else if (format == PixelFormat::kBgr24) {
    RgbRowsToBgr(rgb, rgbStride, width, rows, out, stride);
  } else {
    for (int32_t y = 0; y < rows; ++y) {
      std::memcpy(out + y * stride, rgb + y * rgbStride, static_cast<size_t>(rgbStride));
    }
  }
}

// One band of a page `width` pixels wide drawn by `ctx` into `samples` (its rows `stride`
// apart); false with the message in `failure` when MuPDF fails.
bool DrawBand(fz_context* ctx, fz_display_list* list, fz_matrix ctm, bool flattenGroups,
              const DecodedPictures* pictures, int32_t width, fz_colorspace* colourspace,
              int32_t top, int32_t rows, unsigned char* samples, int stride, std::string* failure) {
  fz_pixmap* pixmap = nullptr;
  fz_device* draw = nullptr;
  fz_device* device = nullptr;
  bool drawn = true;
  fz_var(pixmap);
  fz_var(draw);
  fz_var(device);
  fz_try(ctx) {
    pixmap = fz_new_pixmap_with_data(ctx, colourspace, width, rows, nullptr, 0, stride, samples);
    pixmap->y = top;
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    draw = fz_new_draw_device(ctx, fz_identity, pixmap);
    device = flattenGroups || pictures != nullptr
                 ? NewPageFilter(ctx, draw, flattenGroups, pictures)
                 : fz_keep_device(ctx, draw);
    // Only what reaches the band is run: each band would otherwise look every glyph of the
    // page up in the shared glyph cache.
    const fz_rect band = {0, static_cast<float>(top), static_cast<float>(width),
                          static_cast<float>(top + rows)};
    fz_run_display_list(ctx, list, device, ctm, band, nullptr);
    fz_close_device(ctx, device);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_device(ctx, draw);
    fz_drop_pixmap(ctx, pixmap);
  }
  fz_catch(ctx) {
    *failure = fz_caught_message(ctx);
    drawn = false;
  }
  return drawn;
}

void Work(fz_context* ctx, BandJob* job, std::vector<uint8_t>* scratch, std::string* failure) {
  Bitmap& bitmap = *job->bitmap;
  const bool grey = bitmap.format == PixelFormat::kGray8;
  // BGR pages are drawn in RGB and turned band by band while the band is in the cache: a
  // page whose content is a transparency group in RGB (as Cairo writes every page) is
  // blended into a BGR target through a whole-page conversion, measured 15 % of a text
  // page's time and a fresh page-sized buffer.
  const bool bgr = bitmap.format == PixelFormat::kBgr24;
  fz_colorspace* colourspace = fz_device_rgb(ctx);
  // A page in one band is drawn straight into the bitmap; bands with their overlap go
  // through the scratch rows.
  const bool direct = job->bands == 1 && !grey;
  const int scratchStride = bitmap.width * 3;
  const size_t scratchBytes =
      static_cast<size_t>(scratchStride) * static_cast<size_t>(job->bandRows + 2 * kBandOverlap);
  if (!direct && scratch->size() < scratchBytes) scratch->resize(scratchBytes);
  for (;;) {
    const int32_t band = job->next.fetch_add(1);
    if (band >= job->bands || job->failed.load()) return;
    const int32_t top = band * job->bandRows;
    const int32_t rows = std::min(job->bandRows, bitmap.height - top);
    if (direct) {
      if (!DrawBand(ctx, job->list, job->ctm, job->flattenGroups, job->pictures, bitmap.width,
                    colourspace, top, rows, bitmap.row(top), static_cast<int>(bitmap.stride),
                    failure)) {
        job->failed = true;
        return;
      }
      if (bgr) {
        RgbRowsToBgr(bitmap.row(top), bitmap.stride, bitmap.width, rows, bitmap.row(top),
                     bitmap.stride);
      }
      job->Finished(band);
      continue;
    }
    const int32_t drawTop = job->bands == 1 ? top : std::max(0, top - kBandOverlap);
    const int32_t drawBottom =
        job->bands == 1 ? top + rows : std::min(bitmap.height, top + rows + kBandOverlap);
    if (!DrawBand(ctx, job->list, job->ctm, job->flattenGroups, job->pictures, bitmap.width,
                  colourspace, drawTop, drawBottom - drawTop, scratch->data(), scratchStride,
                  failure)) {
      job->failed = true;
      return;
    }
    const uint8_t* own = scratch->data() + static_cast<size_t>(top - drawTop) * scratchStride;
    ConvertRows(own, bitmap.width, rows, bitmap.format, bitmap.row(top), bitmap.stride);
    job->Finished(band);
  }
}

}  // namespace

int32_t StripMargin(PixelFormat format) { return format == PixelFormat::kGray8 ? 0 : kBandOverlap; }

bool RenderStrip(fz_context* ctx, std::vector<uint8_t>* scratch, fz_display_list* list,
                 fz_matrix ctm, bool flattenGroups, const DecodedPictures* pictures, int32_t width,
                 int32_t height, int32_t top, int32_t rows, PixelFormat format, uint8_t* pixels,
                 ptrdiff_t stride, std::string* failure) {
  const int32_t drawTop = std::max(0, top - kBandOverlap);
  const int32_t drawBottom = std::min(height, top + rows + kBandOverlap);
  if (StripMargin(format) > 0) {
    // Drawn in RGB where the strip and its margins lie, and turned in place.
    uint8_t* first = pixels - static_cast<ptrdiff_t>(top - drawTop) * stride;
    if (!DrawBand(ctx, list, ctm, flattenGroups, pictures, width, fz_device_rgb(ctx), drawTop,
                  drawBottom - drawTop, first, static_cast<int>(stride), failure)) {
      return false;
    }
    if (format == PixelFormat::kBgr24) RgbRowsToBgr(pixels, stride, width, rows, pixels, stride);
    return true;
  }
  const int scratchStride = width * 3;
  const size_t scratchBytes =
      static_cast<size_t>(scratchStride) * static_cast<size_t>(drawBottom - drawTop);
  if (scratch->size() < scratchBytes) scratch->resize(scratchBytes);
  if (!DrawBand(ctx, list, ctm, flattenGroups, pictures, width, fz_device_rgb(ctx), drawTop,
                drawBottom - drawTop, scratch->data(), scratchStride, failure)) {
    return false;
  }
  ConvertRows(scratch->data() + static_cast<size_t>(top - drawTop) * scratchStride, width, rows,
              format, pixels, stride);
  return true;
}

bool RenderBands(const std::vector<fz_context*>& contexts,
                 std::vector<std::vector<uint8_t>>* scratch, fz_display_list* list, fz_matrix ctm,
                 bool flattenGroups, const DecodedPictures* pictures, Bitmap* bitmap,
                 const Document::RowsRendered& rendered, std::string* failure) {
  const int32_t contextCount = static_cast<int32_t>(contexts.size());
  const int32_t wanted = contextCount == 1 ? 1 : contextCount * kBandsPerThread;
  const int32_t bandRows = std::max(kMinBandRows, (bitmap->height + wanted - 1) / wanted);
  BandJob job(list, ctm, flattenGroups, pictures, bitmap, bandRows,
              (bitmap->height + bandRows - 1) / bandRows, rendered);
  const size_t workers = std::min(contexts.size(), static_cast<size_t>(job.bands));
  if (scratch->size() < workers) scratch->resize(workers);
  std::vector<std::string> failures(workers);
  std::vector<std::thread> threads;
  for (size_t i = 1; i < workers; ++i)
    threads.emplace_back(Work, contexts[i], &job, &(*scratch)[i], &failures[i]);
  Work(contexts[0], &job, &(*scratch)[0], &failures[0]);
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
