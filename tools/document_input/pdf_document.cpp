#include "pdf_document.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "group_flattening.h"
#include "pdf_band_renderer.h"
#include "picture_decoding.h"
#include "placement_check.h"
#include "shared/usable_cores.h"

namespace docinput {

namespace {

constexpr int kMaxRenderThreads = 8;
// MuPDF's store of what its contexts share (fonts, pictures as read from the file): with its
// default of 256 MB, the pictures of every page printed so far stayed in memory. A page's
// decoded pictures are held by the page itself (picture_decoding.h), and the page lets them
// go from the store as read from the file when it is done (PdfPageStrips), so the store
// needs only what pages share.
constexpr size_t kStoreBytes = size_t{32} << 20;

// MuPDF's own error messages, kept for ours instead of going to stderr.
void KeepMessage(void* user, const char* message) {
  *static_cast<std::string*>(user) = message ? message : "";
}

// MuPDF's warnings (what it worked around), collected until they are told.
void CollectWarning(void* user, const char* message) {
  if (message != nullptr && *message != 0) {
    static_cast<std::vector<std::string>*>(user)->push_back(message);
  }
}

std::string Joined(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& m : messages) text += (text.empty() ? "" : "; ") + m;
  return text;
}

// The locks MuPDF takes around what its contexts share (resource store, glyph cache).
struct MupdfLocks {
  std::mutex mutexes[FZ_LOCK_MAX];

  static void Lock(void* user, int lock) { static_cast<MupdfLocks*>(user)->mutexes[lock].lock(); }
  static void Unlock(void* user, int lock) {
    static_cast<MupdfLocks*>(user)->mutexes[lock].unlock();
  }
};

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

// The page's drawing as MuPDF records it, with "Print" usage: optional content and
// annotations as they are meant for paper. Null on failure.
fz_display_list* RecordPage(fz_context* context, fz_document* document, int index) {
  fz_page* page = nullptr;
  fz_device* device = nullptr;
  fz_display_list* list = nullptr;
  fz_var(page);
  fz_var(device);
  fz_var(list);
  fz_try(context) {
    page = fz_load_page(context, document, index);
    list = fz_new_display_list(context, fz_bound_page(context, page));
    device = fz_new_list_device(context, list);
    pdf_run_page_with_usage(context, pdf_page_from_fz_page(context, page), device, fz_identity,
                            "Print", nullptr);
    fz_close_device(context, device);
  }
  fz_always(context) {
    fz_drop_device(context, device);
    fz_drop_page(context, page);
  }
  fz_catch(context) {
    fz_drop_display_list(context, list);
    return nullptr;
  }
  return list;
}

// The picture resources of page `index` (its own XObject dictionary) that MuPDF keeps in its
// store as read from the file and that the page's strips draw decoded by `pictures`: a
// photograph as a camera writes it takes 8 to 18 MB there, and the store kept the last
// page's while the next page's was decoded (four pages of photographs: 134 MB at the peak
// against 126 MB). Kept references, for the page to let go.
std::vector<pdf_obj*> DecodedPictureResources(fz_context* ctx, fz_document* document, int index,
                                              const DecodedPictures* pictures) {
  std::vector<pdf_obj*> found;
  fz_page* volatile page = nullptr;
  fz_try(ctx) {
    page = fz_load_page(ctx, document, index);
    pdf_obj* resources = pdf_page_resources(ctx, pdf_page_from_fz_page(ctx, page));
    pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
    for (int i = 0; i < pdf_dict_len(ctx, xobjects); ++i) {
      pdf_obj* object = pdf_dict_get_val(ctx, xobjects, i);
      if (!pdf_name_eq(ctx, pdf_dict_get(ctx, object, PDF_NAME(Subtype)), PDF_NAME(Image))) {
        continue;
      }
      auto* stored = static_cast<fz_image*>(pdf_find_item(ctx, fz_drop_image_imp, object));
      if (stored == nullptr) continue;
      if (DecodedPicture(pictures, stored) != stored) found.push_back(pdf_keep_obj(ctx, object));
      fz_drop_image(ctx, stored);
    }
  }
  fz_always(ctx) fz_drop_page(ctx, page);
  fz_catch(ctx) {}
  return found;
}

// Page coordinates (points, y down, the page's own rotation applied by MuPDF) to bitmap
// pixels: turned on the sheet, scaled to the placed size, shifted to the visible part.
fz_matrix PlacementMatrix(const fz_rect& box, const PagePlacement& placement) {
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

// Each document has MuPDF contexts of its own (one per render thread, clones sharing one
// resource store): that keeps documents independent of each other and bitmaps of their
// document.
class PdfDocument final : public Document {
 public:
  PdfDocument(std::string name, Warning warning)
      : Document(std::move(name)), warning_(std::move(warning)) {}

  ~PdfDocument() override {
    for (size_t i = 1; i < contexts_.size(); ++i) fz_drop_context(contexts_[i]);
    if (!contexts_.empty()) {
      fz_drop_document(contexts_[0], document_);
      fz_drop_context(contexts_[0]);
    }
  }

  bool open(const std::string& path, int renderThreads, InputError* error);

  DocumentFormat format() const override { return DocumentFormat::kPdf; }
  int pageCount() const override { return static_cast<int>(bounds_.size()); }

  PageSize pageSize(int pageIndex) const override {
    const fz_rect& box = bounds_[static_cast<size_t>(pageIndex)];
    return {box.x1 - box.x0, box.y1 - box.y0};
  }

  bool renderPage(int pageIndex, const PagePlacement& placement, PixelFormat format, Bitmap* bitmap,
                  InputError* error, const RowsRendered& rendered) override;

  int stripWorkers() const override { return static_cast<int>(contexts_.size()); }
  std::unique_ptr<PageStrips> preparePage(int worker, int pageIndex, const PagePlacement& placement,
                                          PixelFormat format, InputError* error) override;

 private:
  friend class PdfPageStrips;

  bool CreateContexts(int renderThreads);
  bool LoadPageBounds(InputError* error);
  // Tells what MuPDF worked around since the last call, each message once a document: a
  // repair of the file (once), then the other warnings, after `where` (the file, or a page).
  void TellWarnings(const std::string& where);

  fz_context* context() const { return contexts_[0]; }

  MupdfLocks locks_;
  std::vector<fz_context*> contexts_;               // [0] the document's own, then the clones
  std::vector<std::string> messages_;               // each context's last error message
  std::vector<std::vector<std::string>> warnings_;  // each context's warnings not yet told
  Warning warning_;
  std::set<std::string> told_;  // the warnings told so far
  bool repairTold_ = false;
  std::vector<std::vector<uint8_t>> scratch_;  // each context's RGB band for grey pages
  fz_document* document_ = nullptr;
  std::vector<fz_rect> bounds_;  // each page's box in its own coordinates, turned upright
};

// A recorded page with its pictures decoded, rendered strip by strip with the document's
// contexts (worker n with context n). Dropped with the document's own context, when no
// strip of it is being rendered.
class PdfPageStrips final : public PageStrips {
 public:
  PdfPageStrips(PdfDocument& document, std::string name, fz_display_list* list, fz_matrix ctm,
                bool flatten, const PixelRect& visible, PixelFormat format)
      : document_(document),
        name_(std::move(name)),
        list_(list),
        ctm_(ctm),
        flatten_(flatten),
        width_(visible.width),
        height_(visible.height),
        format_(format) {}

  ~PdfPageStrips() override {
    fz_context* ctx = document_.context();
    DropPictures(ctx, &pictures_);
    fz_drop_display_list(ctx, list_);
    for (pdf_obj* resource : storedPictures_) {
      pdf_remove_item(ctx, fz_drop_image_imp, resource);
      pdf_drop_obj(ctx, resource);
    }
  }

  DecodedPictures* pictures() { return &pictures_; }
  // The page's decoded pictures as MuPDF's store keeps them, let go from it with the page.
  void letGoWithPage(std::vector<pdf_obj*> resources) { storedPictures_ = std::move(resources); }

  int32_t margin() const override { return StripMargin(format_); }

  bool renderRows(int worker, int32_t top, int32_t rows, uint8_t* pixels, ptrdiff_t stride,
                  InputError* error) override {
    if (worker < 0 || worker >= document_.stripWorkers() || top < 0 || rows <= 0 ||
        top > height_ - rows) {
      return Fail(error, name_ + ": rows " + std::to_string(top) + " to " +
                             std::to_string(top + rows) + " are not rows of the page");
    }
    std::string failure;
    if (RenderStrip(document_.contexts_[static_cast<size_t>(worker)],
                    &document_.scratch_[static_cast<size_t>(worker)], list_, ctm_, flatten_,
                    &pictures_, width_, height_, top, rows, format_, pixels, stride, &failure)) {
      return true;
    }
    return Fail(error, name_ + " cannot be rendered (" +
                           (failure.empty() ? std::string("unknown error") : failure) + ")");
  }

 private:
  PdfDocument& document_;
  std::string name_;
  fz_display_list* list_;
  fz_matrix ctm_;
  bool flatten_;
  int32_t width_;
  int32_t height_;
  PixelFormat format_;
  DecodedPictures pictures_;
  std::vector<pdf_obj*> storedPictures_;
};

bool PdfDocument::CreateContexts(int renderThreads) {
  int threads = renderThreads > 0 ? renderThreads : UsableCores();
  threads = std::clamp(threads, 1, kMaxRenderThreads);
  const fz_locks_context locks = {&locks_, MupdfLocks::Lock, MupdfLocks::Unlock};
  fz_context* base = fz_new_context(nullptr, &locks, kStoreBytes);
  if (!base) return false;
  contexts_.push_back(base);
  for (int i = 1; i < threads; ++i) {
    fz_context* clone = fz_clone_context(base);
    if (!clone) break;
    contexts_.push_back(clone);
  }
  messages_.resize(contexts_.size());
  warnings_.resize(contexts_.size());
  scratch_.resize(contexts_.size());
  for (size_t i = 0; i < contexts_.size(); ++i) {
    fz_set_error_callback(contexts_[i], KeepMessage, &messages_[i]);
    fz_set_warning_callback(contexts_[i], CollectWarning, &warnings_[i]);
    // Printers rasterize without anti-aliasing: edges stay sharp for the screens and block
    // coders downstream, as Ghostscript's printer devices do.
    fz_set_aa_level(contexts_[i], 0);
  }
  return true;
}

bool PdfDocument::open(const std::string& path, int renderThreads, InputError* error) {
  if (!CreateContexts(renderThreads)) {
    return Fail(error, name() + ": out of memory opening the PDF file");
  }
  fz_stream* stream = nullptr;
  fz_document* document = nullptr;
  bool opened = true;
  fz_var(stream);
  fz_var(document);
  fz_try(context()) {
    stream = fz_open_file(context(), path.c_str());
    document = &pdf_open_document_with_stream(context(), stream)->super;
  }
  fz_always(context()) fz_drop_stream(context(), stream);
  fz_catch(context()) opened = false;
  if (!opened) {
    return Fail(error, name() + ": damaged PDF file (" + fz_caught_message(context()) + ")");
  }
  document_ = document;
  if (fz_needs_password(context(), document_)) {
    return Fail(error, name() + ": the PDF file is encrypted and needs a password");
  }
  if (!LoadPageBounds(error)) return false;
  TellWarnings(name());
  return true;
}

void PdfDocument::TellWarnings(const std::string& where) {
  std::vector<std::string> fresh;
  for (size_t i = 0; i < contexts_.size(); ++i) {
    fz_flush_warnings(contexts_[i]);
    for (std::string& m : warnings_[i]) {
      if (told_.insert(m).second) fresh.push_back(std::move(m));
    }
    warnings_[i].clear();
  }
  pdf_document* pdf = pdf_document_from_fz_document(context(), document_);
  if (!repairTold_ && pdf_was_repaired(context(), pdf)) {
    repairTold_ = true;
    warning_(name() + ": the PDF file is damaged (" +
             (fresh.empty() ? std::string("its cross-reference table") : Joined(fresh)) +
             "); it prints as MuPDF repaired it, and what was lost is missing or replaced");
    return;
  }
  for (const std::string& m : fresh) warning_(where + ": " + m);
}

// Every page is loaded once here, so that a broken page tree or page object is found
// before anything is printed.
bool PdfDocument::LoadPageBounds(InputError* error) {
  const int pages = CountPages(context(), document_);
  if (pages < 0) {
    return Fail(error, name() + ": damaged PDF file (" + fz_caught_message(context()) + ")");
  }
  if (pages == 0) return Fail(error, name() + ": the PDF file has no pages");
  // The count is what the file claims (a damaged one may claim a billion pages): memory is
  // taken for the pages that load, not for the claim.
  for (int i = 0; i < pages; ++i) {
    fz_rect box = fz_empty_rect;
    const std::string pageName = name() + ": page " + std::to_string(i + 1);
    if (!BoundPage(context(), document_, i, &box)) {
      return Fail(error, pageName + " cannot be read (" + fz_caught_message(context()) + ")");
    }
    if (fz_is_empty_rect(box) || fz_is_infinite_rect(box) || !(box.x1 - box.x0 >= 1) ||
        !(box.y1 - box.y0 >= 1)) {
      return Fail(error, pageName + " has an empty page box");
    }
    bounds_.push_back(box);
  }
  return true;
}

bool PdfDocument::renderPage(int pageIndex, const PagePlacement& placement, PixelFormat format,
                             Bitmap* bitmap, InputError* error, const RowsRendered& rowsRendered) {
  if (!CheckRenderRequest(name(), pageIndex, pageCount(), placement, error)) return false;
  InputError bitmapError;
  if (!PrepareBitmap(bitmap, placement.visible.width, placement.visible.height, format,
                     &bitmapError)) {
    return Fail(error, name() + ": " + bitmapError.message);
  }
  const std::string pageName = name() + ": page " + std::to_string(pageIndex + 1);
  fz_display_list* list = RecordPage(context(), document_, pageIndex);
  TellWarnings(pageName);
  if (!list) {
    return Fail(error, pageName + " cannot be read (" + fz_caught_message(context()) + ")");
  }
  const fz_matrix ctm = PlacementMatrix(bounds_[static_cast<size_t>(pageIndex)], placement);
  std::string failure;
  const bool flatten = !ListHasBlending(context(), list);
  // Bands on several threads would each decode the pictures they cross.
  DecodedPictures pictures;
  if (contexts_.size() > 1) {
    DecodePictures(context(), list, ctm, {0, 0, bitmap->width, bitmap->height}, &pictures);
  }
  const bool rendered =
      RenderBands(contexts_, &scratch_, list, ctm, flatten,
                  contexts_.size() > 1 ? &pictures : nullptr, bitmap, rowsRendered, &failure);
  DropPictures(context(), &pictures);
  fz_drop_display_list(context(), list);
  TellWarnings(pageName);
  if (!rendered) {
    return Fail(error, pageName + " cannot be rendered (" +
                           (failure.empty() ? std::string("unknown error") : failure) + ")");
  }
  return true;
}

std::unique_ptr<PageStrips> PdfDocument::preparePage(int worker, int pageIndex,
                                                     const PagePlacement& placement,
                                                     PixelFormat format, InputError* error) {
  if (!CheckRenderRequest(name(), pageIndex, pageCount(), placement, error)) return nullptr;
  if (worker < 0 || worker >= stripWorkers()) {
    Fail(error, name() + ": there is no render worker " + std::to_string(worker));
    return nullptr;
  }
  fz_context* ctx = contexts_[static_cast<size_t>(worker)];
  const std::string pageName = name() + ": page " + std::to_string(pageIndex + 1);
  fz_display_list* list = RecordPage(ctx, document_, pageIndex);
  if (!list) {
    Fail(error, pageName + " cannot be read (" + fz_caught_message(ctx) + ")");
    return nullptr;
  }
  const fz_matrix ctm = PlacementMatrix(bounds_[static_cast<size_t>(pageIndex)], placement);
  auto page = std::make_unique<PdfPageStrips>(
      *this, pageName, list, ctm, !ListHasBlending(ctx, list), placement.visible, format);
  // Strips would each decode the pictures they cross.
  DecodePictures(ctx, list, ctm, {0, 0, placement.visible.width, placement.visible.height},
                 page->pictures());
  page->letGoWithPage(DecodedPictureResources(ctx, document_, pageIndex, page->pictures()));
  return page;
}

}  // namespace

std::unique_ptr<Document> OpenPdfDocument(const std::string& path, const OpenOptions& options,
                                          InputError* error) {
  auto document = std::make_unique<PdfDocument>(
      path, options.warning ? options.warning : Warning([](const std::string&) {}));
  if (!document->open(path, options.renderThreads, error)) return nullptr;
  return document;
}

}  // namespace docinput
