// The print document: its lifecycle on the document driver, the escapes, and the drawing
// state of a page.
#include <algorithm>
#include <cstring>

#include "document_resources.h"
#include "page_recording.h"
#include "platform/drawing_api.h"
#include "platform/graphics_objects.h"
#include "platform/text.h"

namespace platform {

namespace {

// The length in front of each piece is a 16-bit word, so a piece can be no longer than this.
constexpr size_t kMostPassThrough = 0xFFFF;

// Rectangles that do not meet give a result with its edges crossed or touching, so callers test it
// with IsEmpty.
RECTL Intersect(const RECTL& a, const RECTL& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

std::unique_ptr<PrintDocument> PrintDocument::Open(HANDLE printer, std::span<const BYTE> settings,
                                                   std::string* error) {
  return Open(printer, settings, Options{}, error);
}

std::unique_ptr<PrintDocument> PrintDocument::Open(HANDLE printer, std::span<const BYTE> settings,
                                                   const Options& options, std::string* error) {
  std::unique_ptr<DocumentDriver> driver = DocumentDriver::Open(printer, settings, error);
  if (driver == nullptr) return nullptr;
  return std::unique_ptr<PrintDocument>(new PrintDocument(std::move(driver), options));
}

PrintDocument::PrintDocument(std::unique_ptr<DocumentDriver> driver, const Options& options)
    : driver_(std::move(driver)), options_(options), resources_(std::make_unique<Resources>()) {}

// The page goes first because its brushes were made with a reference to the driver.
PrintDocument::~PrintDocument() {
  page_.reset();
  driver_.reset();
}

bool PrintDocument::StartDocument(std::string_view name, std::unique_ptr<JobOutput> output,
                                  const JobOptions& options, std::string* error) {
  return driver_->StartDocument(ToUtf16(name), std::move(output), options, error);
}

// page_ is set only after the driver has accepted the page, and drawing calls are refused while it
// is null.
bool PrintDocument::StartPage(std::string* error) {
  if (!driver_->StartPage(error)) return false;
  page_ = std::make_unique<Page>(*driver_, resources_->rgbPalette);
  return true;
}

// Taking the page out of page_ ends drawing whatever the result, while the local pointer keeps the
// commands alive for the replay callback and frees them on return. Without a page the driver is
// still called, with no callback, and its answer is returned.
bool PrintDocument::EndPage(std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::unique_ptr<Page> page = std::move(page_);
  if (page == nullptr) return driver_->EndPage(nullptr, error);
  std::string failed;
  auto replay = [&page, &failed](const PageBand& band) {
    return application::ReplayBand(page->commands, band, &failed);
  };
  if (driver_->EndPage(replay, error)) return true;
  // failed names the drawing routine that broke off the replay and is more exact than the driver's
  // message, but a cancelled job keeps the latter.
  if (!failed.empty() && !driver_->Cancelled()) *error = "drawing the page failed: " + failed;
  return false;
}

bool PrintDocument::EndDocument(std::string* error) { return driver_->EndDocument(error); }

bool PrintDocument::ResetSettings(std::span<const BYTE> settings, std::string* error) {
  return driver_->ResetSettings(settings, error);
}

// The recorded calls are dropped without being replayed.
void PrintDocument::Abort() {
  page_.reset();
  driver_->AbortDocument();
}

void PrintDocument::Cancel() { driver_->Cancel(); }

// Sends the data in pieces, each behind its length with the low byte first: 70000 bytes go as
// 65535 (FF FF) and then 4465 (71 11). Pieces sent before a refusal are not taken back. Empty data
// sends nothing and succeeds.
bool PrintDocument::PassThrough(std::span<const BYTE> data, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::vector<BYTE> piece;
  for (size_t at = 0; at < data.size(); at += kMostPassThrough) {
    const size_t n = std::min(kMostPassThrough, data.size() - at);
    piece.resize(n + 2);
    piece[0] = static_cast<BYTE>(n);
    piece[1] = static_cast<BYTE>(n >> 8);
    std::memcpy(piece.data() + 2, data.data() + at, n);
    if (driver_->Escape(PASSTHROUGH, piece, {}) == 0) {
      *error = driver_->Cancelled() ? "the print job was cancelled"
                                    : "the graphics driver refused the pass-through data";
      return false;
    }
  }
  return true;
}

// Returns the count the driver wrote back rather than the one asked for. Zero means that the
// escape failed; out starts at zero, so a driver that writes nothing gives zero too.
ULONG PrintDocument::SetCopyCount(ULONG copies) {
  BYTE in[sizeof(ULONG)];
  std::memcpy(in, &copies, sizeof in);
  BYTE out[sizeof(ULONG)] = {};
  if (driver_->Escape(SETCOPYCOUNT, in, out) == 0) return 0;
  ULONG settled = 0;
  std::memcpy(&settled, out, sizeof settled);
  return settled;
}

ULONG PrintDocument::QueryEscapeSupport(ULONG escape) {
  BYTE in[sizeof(ULONG)];
  std::memcpy(in, &escape, sizeof in);
  return driver_->Escape(QUERYESCSUPPORT, in, {});
}

SIZEL PrintDocument::pageSize() const {
  const GDIINFO& g = driver_->gdiInfo();
  return {static_cast<LONG>(g.ulHorzRes), static_cast<LONG>(g.ulVertRes)};
}

LONG PrintDocument::dpiX() const { return static_cast<LONG>(driver_->gdiInfo().ulLogPixelsX); }
LONG PrintDocument::dpiY() const { return static_cast<LONG>(driver_->gdiInfo().ulLogPixelsY); }
bool PrintDocument::InDocument() const { return driver_->InDocument(); }
bool PrintDocument::InPage() const { return page_ != nullptr; }

bool PrintDocument::Refuse(std::string message) {
  lastError_ = std::move(message);
  return false;
}

// Must come before each use of page_ in a drawing or state call. It also clears the last error, so
// a text found afterwards belongs to the latest call.
bool PrintDocument::Drawing() {
  lastError_.clear();
  if (page_ == nullptr) return Refuse("no page is open for drawing");
  return true;
}

void PrintDocument::Record(std::unique_ptr<application::DrawCommand> command, const RECTL& bounds) {
  Record(std::move(command), bounds, bounds);
}

// Drops a call that cannot show, and the caller still reports success. Only the bounds of the clip
// are compared, so a call that falls in a gap between its rectangles is recorded all the same.
void PrintDocument::Record(std::unique_ptr<application::DrawCommand> command, const RECTL& reach,
                           const RECTL& bounds) {
  command->reach = reach;
  command->bounds = bounds;
  // Sharing the region is enough: SetClipRectangles puts a new one in its place and leaves the old
  // one unchanged for earlier commands.
  if (command->clip == nullptr) command->clip = page_->clip;
  RECTL drawn = reach;
  if (command->clip != nullptr) drawn = Intersect(drawn, command->clip->bounds);
  if (IsEmpty(drawn)) return;
  page_->commands.push_back(std::move(command));
}

bool PrintDocument::UsableBrush(const Brush& brush) {
  if (brush.kind() == Brush::Kind::None) return Refuse("the call needs a brush");
  if (!brush.valid()) return Refuse("the pattern brush has no pattern (its bitmap was refused)");
  return true;
}

// Replaces the clip rather than narrowing it. If no rectangle is left after the empty ones are
// skipped, the clip is a region without rectangles, not null, which would mean the whole page.
bool PrintDocument::SetClipRectangles(std::span<const RECTL> rectangles) {
  if (!Drawing()) return false;
  auto region = std::make_shared<application::ClipRegion>();
  for (const RECTL& r : rectangles) {
    if (IsEmpty(r)) continue;
    // The first rectangle sets the bounds outright and later ones widen them: {0, 0, 10, 10} and
    // {20, 5, 30, 40} give {0, 0, 30, 40}.
    region->bounds = region->rects.empty() ? r
                                           : RECTL{std::min(region->bounds.left, r.left),
                                                   std::min(region->bounds.top, r.top),
                                                   std::max(region->bounds.right, r.right),
                                                   std::max(region->bounds.bottom, r.bottom)};
    region->rects.push_back(r);
  }
  page_->clip = std::move(region);
  return true;
}

bool PrintDocument::ClearClip() {
  if (!Drawing()) return false;
  page_->clip = nullptr;
  return true;
}

// Touches later calls only, since RecordPath copies the origin into the command.
bool PrintDocument::SetBrushOrigin(POINTL origin) {
  if (!Drawing()) return false;
  page_->brushOrigin = origin;
  return true;
}

}  // namespace platform
