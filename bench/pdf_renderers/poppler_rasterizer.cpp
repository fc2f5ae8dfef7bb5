// poppler-cpp's page renderer (Splash), without anti-aliasing, as a printer rasterizes.
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <memory>

#include "pdf_rasterizer.h"

namespace qdbench {

// Renders a PDF's pages in order, with one page and one image alive at a time, and hands each
// image's rows, padding included, to SamplePage along with the caller's run. A load failure, a
// missing page or an invalid image ends it with false, after earlier pages have already been
// sampled.
bool RasterizeWithPoppler(const std::string& path, int dpi, bool grey, RasterRun* run) {
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
  if (!document) return false;
  poppler::page_renderer renderer;
  renderer.set_render_hints(0);
  renderer.set_image_format(grey ? poppler::image::format_gray8 : poppler::image::format_rgb24);
  for (int i = 0; i < document->pages(); ++i) {
    std::unique_ptr<poppler::page> page(document->create_page(i));
    if (!page) return false;
    poppler::image image = renderer.render_page(page.get(), dpi, dpi);
    if (!image.is_valid()) return false;
    SamplePage(reinterpret_cast<const unsigned char*>(image.const_data()),
               static_cast<size_t>(image.bytes_per_row()) * image.height(), run);
  }
  // A document without pages also ends here, with nothing sampled.
  return true;
}

}  // namespace qdbench
