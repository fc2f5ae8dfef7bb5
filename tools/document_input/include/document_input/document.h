// A document to print: a PDF file, or a PNG or JPEG picture as a one-page document.
// OpenDocument reads the file by its content (never by its name), checks it and refuses
// a damaged, truncated, encrypted or unsupported file with a message naming the file and
// the fault before any page is rendered. A PDF file that MuPDF can repair is opened, and
// the repair, as whatever else MuPDF works around, is told as a warning (OpenOptions).
//
// Threads: a Document is used by one thread at a time (renders of the same document must
// not overlap); different documents are independent. A rendered Bitmap does not refer to
// its document, so one thread may render page N+1 while another still works on page N's
// bitmap, and a document may be closed while its bitmaps live on. Inside one render a PDF
// page is rasterized in bands by worker threads of the document's own (OpenOptions).
// A page may instead be prepared once (preparePage) and rendered in strips of rows, on as
// many threads at once as the document has strip workers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "document_input/bitmap.h"
#include "document_input/input_error.h"
#include "document_input/page_placement.h"

namespace docinput {

enum class DocumentFormat : uint8_t { kPdf, kPng, kJpeg };

// A page made ready to be rendered in strips of rows (Document::preparePage).
class PageStrips {
 public:
  virtual ~PageStrips() = default;
  // Renders rows [top, top + rows) of the visible part of the placed page onto white paper
  // into `pixels` (rows `stride` bytes apart, in the page's format), as renderPage renders
  // them: text, strokes and fills exactly, pictures and gradients of a PDF page within a
  // few levels (as its bands do). Threads may render strips of one page at once, each with
  // a worker number of its own below the document's stripWorkers().
  virtual bool renderRows(int worker, int32_t top, int32_t rows, uint8_t* pixels, ptrdiff_t stride,
                          InputError* error) = 0;
  // Rows of room above and below a strip that renderRows may draw into and leave changed:
  // the caller's buffer holds that many rows more on each side of `pixels`.
  virtual int32_t margin() const = 0;
};

const char* DocumentFormatName(DocumentFormat format);

class Document {
 public:
  virtual ~Document() = default;

  virtual DocumentFormat format() const = 0;
  virtual int pageCount() const = 0;
  // pageIndex counts from 0 and must be below pageCount().
  virtual PageSize pageSize(int pageIndex) const = 0;

  // Told during a render that the bitmap's rows [0, rows) are final, so that a caller may use
  // them while the rest is rendered: rows only grow, the calls come one after another from
  // any of the render's threads, and the last one (before a successful render returns)
  // gives the bitmap's height. The bitmap's size and pixels are set before the first call.
  using RowsRendered = std::function<void(int32_t rows)>;

  // Renders the visible part of the placed page (placement.visible, of a page placed at
  // placement.page) onto white paper. A library-owned or empty bitmap is sized for it; a
  // lent one must have exactly that size and the format.
  virtual bool renderPage(int pageIndex, const PagePlacement& placement, PixelFormat format,
                          Bitmap* bitmap, InputError* error, const RowsRendered& rendered = {}) = 0;

  // How many threads may render strips at once (workers 0 to stripWorkers() - 1).
  virtual int stripWorkers() const = 0;

  // Makes the placed page ready to be rendered in strips of `format` rows: what a page needs
  // once (a PDF page's drawing recorded, its pictures decoded) is done here, with worker
  // `worker`'s resources. One page is prepared at a time; strips of pages prepared before
  // may be rendered meanwhile, by other workers. Null with a message naming the page when
  // it cannot be read. The document outlives its prepared pages.
  virtual std::unique_ptr<PageStrips> preparePage(int worker, int pageIndex,
                                                  const PagePlacement& placement,
                                                  PixelFormat format, InputError* error) = 0;

  // The file name used in messages.
  const std::string& name() const { return name_; }

 protected:
  explicit Document(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

// Told what reading a document had to work around, one message each, naming the file (and
// the page where it is one page's): a damaged PDF file that MuPDF repaired, a font it could
// not load and replaced. The document still prints, as MuPDF made it out.
using Warning = std::function<void(const std::string& message)>;

// Writes "warning: MESSAGE" on standard error.
void WarnOnStandardError(const std::string& message);

struct OpenOptions {
  // Threads that rasterize the bands of a PDF page, the calling one included; 0 takes one
  // per processor core the process may run on, at most 8.
  int renderThreads = 0;
  // Called while the document is opened and rendered, on the thread that opens or renders.
  Warning warning = WarnOnStandardError;
};

std::unique_ptr<Document> OpenDocument(const std::string& path, const OpenOptions& options,
                                       InputError* error);
std::unique_ptr<Document> OpenDocument(const std::string& path, InputError* error);

}  // namespace docinput
