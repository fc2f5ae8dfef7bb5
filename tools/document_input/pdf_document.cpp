#include "pdf_document.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <vector>

#include "placement_check.h"

namespace docinput {

namespace {

// MuPDF's own messages, kept for ours instead of going to stderr.
void KeepMessage(void* user, const char* message) {
  *static_cast<std::string*>(user) = message ? message : "";
}

// The page count, or -1 when the page tree cannot be read.
int CountPages(fz_context* context, fz_document* document) {
  int pages = -1;
  fz_var(pages);
  fz_try(context) pages = fz_count_pages(context, document);
  fz_catch(context) return -1;
  return pages;
}

bool BoundPage(fz_context* context, fz_document* document, int index, fz_rect* box) {
  fz_page* page = nullptr;
  fz_var(page);
  fz_try(context) {
    page = fz_load_page(context, document, index);
    *box = fz_bound_page(context, page);
  }
  fz_always(context) fz_drop_page(context, page);
  fz_catch(context) return false;
  return true;
}

// Each document has its own MuPDF context (no locks, one thread at a time): that is what
// keeps documents independent of each other and bitmaps independent of their document.
class PdfDocument final : public Document {
 public:
  explicit PdfDocument(std::string name) : Document(std::move(name)) {}

  ~PdfDocument() override {
    if (context_) {
      fz_drop_document(context_, document_);
      fz_drop_context(context_);
    }
  }

  bool open(const std::string& path, InputError* error);

  DocumentFormat format() const override { return DocumentFormat::kPdf; }
  int pageCount() const override { return static_cast<int>(bounds_.size()); }

  PageSize pageSize(int pageIndex) const override {
    const fz_rect& box = bounds_[static_cast<size_t>(pageIndex)];
    return {box.x1 - box.x0, box.y1 - box.y0};
  }

  bool renderPage(int pageIndex, const PagePlacement& placement, PixelFormat format,
                  Bitmap* bitmap, InputError* error) override;

 private:
  fz_matrix PlacementMatrix(const fz_rect& box, const PagePlacement& placement) const;
  bool LoadPageBounds(InputError* error);

  fz_context* context_ = nullptr;
  fz_document* document_ = nullptr;
  std::vector<fz_rect> bounds_;  // each page's box in its own coordinates, turned upright
  std::string message_;
};

bool PdfDocument::open(const std::string& path, InputError* error) {
  context_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (!context_) return Fail(error, name() + ": out of memory opening the PDF file");
  fz_set_error_callback(context_, KeepMessage, &message_);
  fz_set_warning_callback(context_, KeepMessage, &message_);
  // Printers rasterize without anti-aliasing: edges stay sharp for the screens and block
  // coders downstream, as Ghostscript's printer devices do.
  fz_set_aa_level(context_, 0);
  fz_stream* stream = nullptr;
  fz_document* document = nullptr;
  bool opened = true;
  fz_var(stream);
  fz_var(document);
  fz_try(context_) {
    stream = fz_open_file(context_, path.c_str());
    document = &pdf_open_document_with_stream(context_, stream)->super;
  }
  fz_always(context_) fz_drop_stream(context_, stream);
  fz_catch(context_) opened = false;
  if (!opened) {
    return Fail(error, name() + ": damaged PDF file (" + fz_caught_message(context_) + ")");
  }
  document_ = document;
  if (fz_needs_password(context_, document_)) {
    return Fail(error, name() + ": the PDF file is encrypted and needs a password");
  }
  return LoadPageBounds(error);
}

// Every page is loaded once here, so that a broken page tree or page object is found
// before anything is printed.
bool PdfDocument::LoadPageBounds(InputError* error) {
  const int pages = CountPages(context_, document_);
  if (pages < 0) {
    return Fail(error, name() + ": damaged PDF file (" + fz_caught_message(context_) + ")");
  }
  if (pages == 0) return Fail(error, name() + ": the PDF file has no pages");
  bounds_.reserve(static_cast<size_t>(pages));
  for (int i = 0; i < pages; ++i) {
    fz_rect box = fz_empty_rect;
    const std::string pageName = name() + ": page " + std::to_string(i + 1);
    if (!BoundPage(context_, document_, i, &box)) {
      return Fail(error, pageName + " cannot be read (" + fz_caught_message(context_) + ")");
    }
    if (fz_is_empty_rect(box) || fz_is_infinite_rect(box) || !(box.x1 - box.x0 >= 1) ||
        !(box.y1 - box.y0 >= 1)) {
      return Fail(error, pageName + " has an empty page box");
    }
    bounds_.push_back(box);
  }
  return true;
}

// Page coordinates (points, y down, the page's own rotation applied by MuPDF) to bitmap
// pixels: turned on the sheet, scaled to the placed size, shifted to the visible part.
fz_matrix PdfDocument::PlacementMatrix(const fz_rect& box, const PagePlacement& placement) const {
  fz_matrix m{};
  float frameWidth = box.x1 - box.x0, frameHeight = box.y1 - box.y0;
  switch (placement.rotation) {
    case Rotation::k0: m = {1, 0, 0, 1, -box.x0, -box.y0}; break;
    case Rotation::k90: m = {0, -1, 1, 0, -box.y0, box.x1}; break;
    case Rotation::k180: m = {-1, 0, 0, -1, box.x1, box.y1}; break;
    case Rotation::k270: m = {0, 1, -1, 0, box.y1, -box.x0}; break;
  }
  if (placement.rotation == Rotation::k90 || placement.rotation == Rotation::k270) {
    std::swap(frameWidth, frameHeight);
  }
  const float sx = static_cast<float>(placement.page.width) / frameWidth;
  const float sy = static_cast<float>(placement.page.height) / frameHeight;
  const float tx = static_cast<float>(placement.page.left - placement.visible.left);
  const float ty = static_cast<float>(placement.page.top - placement.visible.top);
  return {m.a * sx, m.b * sy, m.c * sx, m.d * sy, m.e * sx + tx, m.f * sy + ty};
}

bool PdfDocument::renderPage(int pageIndex, const PagePlacement& placement, PixelFormat format,
                             Bitmap* bitmap, InputError* error) {
  if (!CheckRenderRequest(name(), pageIndex, pageCount(), placement, error)) return false;
  InputError bitmapError;
  if (!PrepareBitmap(bitmap, placement.visible.width, placement.visible.height, format,
                     &bitmapError)) {
    return Fail(error, name() + ": " + bitmapError.message);
  }
  fz_colorspace* colourspace = format == PixelFormat::kGray8   ? fz_device_gray(context_)
                               : format == PixelFormat::kBgr24 ? fz_device_bgr(context_)
                                                               : fz_device_rgb(context_);
  const fz_matrix ctm = PlacementMatrix(bounds_[static_cast<size_t>(pageIndex)], placement);
  fz_pixmap* pixmap = nullptr;
  fz_page* page = nullptr;
  fz_device* device = nullptr;
  bool rendered = true;
  fz_var(pixmap);
  fz_var(page);
  fz_var(device);
  fz_try(context_) {
    // The pixmap draws straight into the bitmap's rows, whoever owns them.
    pixmap = fz_new_pixmap_with_data(context_, colourspace, bitmap->width, bitmap->height,
                                     nullptr, 0, static_cast<int>(bitmap->stride), bitmap->pixels);
    fz_clear_pixmap_with_value(context_, pixmap, 255);
    page = fz_load_page(context_, document_, pageIndex);
    device = fz_new_draw_device(context_, fz_identity, pixmap);
    // "Print" usage: optional content and annotations as they are meant for paper.
    pdf_run_page_with_usage(context_, pdf_page_from_fz_page(context_, page), device, ctm, "Print",
                            nullptr);
    fz_close_device(context_, device);
  }
  fz_always(context_) {
    fz_drop_device(context_, device);
    fz_drop_page(context_, page);
    fz_drop_pixmap(context_, pixmap);
  }
  fz_catch(context_) rendered = false;
  if (!rendered) {
    return Fail(error, name() + ": page " + std::to_string(pageIndex + 1) + " cannot be rendered (" +
                           fz_caught_message(context_) + ")");
  }
  return true;
}

}  // namespace

std::unique_ptr<Document> OpenPdfDocument(const std::string& path, InputError* error) {
  auto document = std::make_unique<PdfDocument>(path);
  if (!document->open(path, error)) return nullptr;
  return document;
}

}  // namespace docinput
