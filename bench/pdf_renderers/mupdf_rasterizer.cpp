// MuPDF's draw device into a white pixmap, with anti-aliasing off (as a printer
// rasterizes) or at its default eight bits.
#include <mupdf/fitz.h>

#include <vector>

#include "pdf_rasterizer.h"

namespace qdbench {

namespace {

// One page buffer, grown when needed and kept across pages and runs: a fresh 100 MB
// buffer costs more in page faults than rendering a text page.
std::vector<unsigned char>& PageBuffer() {
  static std::vector<unsigned char> buffer;
  return buffer;
}

bool RasterizePage(fz_context* ctx, fz_document* document, int index, int dpi, bool grey,
                   RasterRun* run) {
  fz_page* page = nullptr;
  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  bool ok = true;
  // An error inside fz_try leaves by longjmp. fz_var keeps the values assigned there intact for
  // the drops in fz_always.
  fz_var(page);
  fz_var(pixmap);
  fz_var(device);
  fz_try(ctx) {
    // Page units are 1/72 inch. At 600 dpi the scale is 8.33, so a 595 x 842 page becomes 4959 x
    // 7017 pixels, about 104 MB in RGB.
    const fz_matrix ctm = fz_scale(dpi / 72.0f, dpi / 72.0f);
    page = fz_load_page(ctx, document, index);
    const fz_irect box = fz_round_rect(fz_transform_rect(fz_bound_page(ctx, page), ctm));
    const int components = grey ? 1 : 3;
    const int stride = (box.x1 - box.x0) * components;
    std::vector<unsigned char>& buffer = PageBuffer();
    const size_t bytes = static_cast<size_t>(stride) * (box.y1 - box.y0);
    if (buffer.size() < bytes) buffer.resize(bytes);
    // The pixmap only borrows the buffer, so dropping it leaves the memory for the next page.
    pixmap = fz_new_pixmap_with_data(ctx, grey ? fz_device_gray(ctx) : fz_device_rgb(ctx),
                                     box.x1 - box.x0, box.y1 - box.y0, nullptr, 0, stride,
                                     buffer.data());
    // A page box need not start at 0,0; the pixmap takes over its origin so that the drawing lands
    // inside it.
    pixmap->x = box.x0;
    pixmap->y = box.y0;
    // The buffer still holds the previous page, and the device paints only the page's marks.
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    // Identity here, because fz_run_page already applies ctm; giving it twice would scale twice.
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    fz_run_page(ctx, page, device, ctm, nullptr);
    // Closing finishes pending drawing, so it comes before the sampling.
    fz_close_device(ctx, device);
    SamplePage(fz_pixmap_samples(ctx, pixmap),
               static_cast<size_t>(fz_pixmap_stride(ctx, pixmap)) * fz_pixmap_height(ctx, pixmap),
               run);
  }
  // Runs after success and failure alike; whatever was not created is still null, which the drop
  // functions accept.
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
  }
  fz_catch(ctx) ok = false;
  return ok;
}

bool Rasterize(const std::string& path, int dpi, bool grey, int aaLevel, RasterRun* run) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (!ctx) return false;
  fz_set_aa_level(ctx, aaLevel);
  // Without registered handlers fz_open_document would recognize no format.
  fz_register_document_handlers(ctx);
  fz_document* document = nullptr;
  int pages = 0;
  fz_var(document);
  fz_try(ctx) {
    document = fz_open_document(ctx, path.c_str());
    pages = fz_count_pages(ctx, document);
  }
  fz_catch(ctx) pages = -1;
  // An unreadable document (-1) and one without pages both fail. The loop stops at the first bad
  // page, with the earlier ones already counted in run.
  bool ok = pages > 0;
  for (int i = 0; ok && i < pages; ++i) ok = RasterizePage(ctx, document, i, dpi, grey, run);
  fz_drop_document(ctx, document);
  fz_drop_context(ctx);
  return ok;
}

}  // namespace

bool RasterizeWithMupdf(const std::string& path, int dpi, bool grey, RasterRun* run) {
  // Level 0 turns anti-aliasing off; the variant below uses 8 bits of coverage.
  return Rasterize(path, dpi, grey, 0, run);
}

bool RasterizeWithMupdfAntialiased(const std::string& path, int dpi, bool grey, RasterRun* run) {
  return Rasterize(path, dpi, grey, 8, run);
}

}  // namespace qdbench
