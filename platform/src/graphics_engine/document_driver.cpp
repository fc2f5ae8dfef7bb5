// The document driver: the graphics engine's calls into a graphics driver for one printer,
// from enabling its device to the last band of the last page.
#include "platform/document_driver.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/devmode.h"
#include "platform/graphics_objects.h"
#include "platform/text.h"
#include "platform/winddi.h"
#include "platform/winspool.h"

namespace platform {

// One enabled device of the driver: its PDEV, its surface and what it reported.
struct DocumentDriver::Device {
  // Handle from CreateDevice. It exists before the driver's PDEV and is deleted after it, since
  // DrvEnablePDEV and DrvCompletePDEV both receive it.
  HDEV device = nullptr;
  DHPDEV pdev = nullptr;
  HSURF surface = nullptr;
  // The lock on surface, held from EnableDevice until DisableDevice, so every driver call of a
  // document can use this pointer directly.
  SURFOBJ* so = nullptr;
  GDIINFO gdi{};
  DEVINFO devinfo{};
  // Kept after enabling because StartDocument enables a replacement device from the same record
  // once a document was cancelled. Empty means the driver got a null record.
  std::vector<BYTE> settings;  // the application's record as the driver was given it
};

namespace {

// Queries of the spooler that are asked for their size first.
template <typename Query>
std::vector<BYTE> AskForBuffer(Query query) {
  // The first call passes no buffer and only reports the size in needed; the second fills a buffer
  // of that size. A size of zero or a failed second call both give an empty vector, which the
  // callers read as "no information".
  DWORD needed = 0;
  query(nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!query(buffer.data(), needed, &needed)) return {};
  return buffer;
}

std::u16string DriverPathOf(HANDLE printer) {
  std::vector<BYTE> buffer = AskForBuffer([printer](LPBYTE b, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, 2, b, size, needed);
  });
  if (buffer.empty()) return {};
  const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  // The strings of the info record are reached through pointers in the buffer, so the path is
  // copied out before the buffer goes away. A null pointer becomes an empty string, which Open
  // treats as a missing driver.
  return info->pDriverPath != nullptr ? std::u16string(info->pDriverPath) : std::u16string();
}

std::u16string PrinterNameOf(HANDLE printer) {
  std::vector<BYTE> buffer = AskForBuffer([printer](LPBYTE b, DWORD size, LPDWORD needed) {
    return GetPrinterW(printer, 2, b, size, needed);
  });
  if (buffer.empty()) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  return info->pPrinterName != nullptr ? std::u16string(info->pPrinterName) : std::u16string();
}

// The driver's table holds every function as a plain PFN; the slot's own type decides the cast, so
// a slot must be paired with the index of the same name.
template <typename F>
void Take(F* slot, PFN pfn) {
  *slot = reinterpret_cast<F>(pfn);
}

// Sorts the driver's table into named slots. The table may be in any order: indexes not listed
// here are skipped, a repeated index leaves the last one in place, and a slot whose index is
// absent is tested as null by HasDocumentEntries, ResetSettings and Escape.
GraphicsDriverEntries EntriesOf(const DRVENABLEDATA& table) {
  GraphicsDriverEntries e;
  for (ULONG i = 0; i < table.c; ++i) {
    PFN pfn = table.pdrvfn[i].pfn;
    switch (table.pdrvfn[i].iFunc) {
      case INDEX_DrvEnablePDEV: Take(&e.DrvEnablePDEV, pfn); break;
      case INDEX_DrvCompletePDEV: Take(&e.DrvCompletePDEV, pfn); break;
      case INDEX_DrvResetPDEV: Take(&e.DrvResetPDEV, pfn); break;
      case INDEX_DrvDisablePDEV: Take(&e.DrvDisablePDEV, pfn); break;
      case INDEX_DrvEnableSurface: Take(&e.DrvEnableSurface, pfn); break;
      case INDEX_DrvDisableSurface: Take(&e.DrvDisableSurface, pfn); break;
      case INDEX_DrvStartDoc: Take(&e.DrvStartDoc, pfn); break;
      case INDEX_DrvEndDoc: Take(&e.DrvEndDoc, pfn); break;
      case INDEX_DrvStartPage: Take(&e.DrvStartPage, pfn); break;
      case INDEX_DrvSendPage: Take(&e.DrvSendPage, pfn); break;
      case INDEX_DrvStartBanding: Take(&e.DrvStartBanding, pfn); break;
      case INDEX_DrvNextBand: Take(&e.DrvNextBand, pfn); break;
      case INDEX_DrvEscape: Take(&e.DrvEscape, pfn); break;
      case INDEX_DrvBitBlt: Take(&e.DrvBitBlt, pfn); break;
      case INDEX_DrvCopyBits: Take(&e.DrvCopyBits, pfn); break;
      case INDEX_DrvStretchBlt: Take(&e.DrvStretchBlt, pfn); break;
      case INDEX_DrvTextOut: Take(&e.DrvTextOut, pfn); break;
      case INDEX_DrvPaint: Take(&e.DrvPaint, pfn); break;
      case INDEX_DrvStrokePath: Take(&e.DrvStrokePath, pfn); break;
      case INDEX_DrvFillPath: Take(&e.DrvFillPath, pfn); break;
      case INDEX_DrvStrokeAndFillPath: Take(&e.DrvStrokeAndFillPath, pfn); break;
      case INDEX_DrvLineTo: Take(&e.DrvLineTo, pfn); break;
      case INDEX_DrvRealizeBrush: Take(&e.DrvRealizeBrush, pfn); break;
      case INDEX_DrvDitherColor: Take(&e.DrvDitherColor, pfn); break;
      default: break;
    }
  }
  return e;
}

// The entries without which no document can be printed.
bool HasDocumentEntries(const GraphicsDriverEntries& e) {
  return e.DrvEnablePDEV && e.DrvCompletePDEV && e.DrvDisablePDEV && e.DrvEnableSurface &&
         e.DrvDisableSurface && e.DrvStartDoc && e.DrvEndDoc && e.DrvStartPage && e.DrvSendPage &&
         e.DrvStartBanding && e.DrvNextBand;
}

// The application's record as the engine hands it to the driver: exactly the bytes it
// declares, after checking that its buffer holds them.
bool CheckedSettings(std::span<const BYTE> settings, std::vector<BYTE>* record,
                     std::string* error) {
  // An empty input is valid and leaves the record empty; a malformed one fails with the reason in
  // error, which must not be null here.
  record->clear();
  if (settings.empty()) return true;
  if (settings.size() < DEVMODE_HEADER_SIZE) {
    *error = "the job settings record has " + std::to_string(settings.size()) +
             " bytes, fewer than its " + std::to_string(DEVMODE_HEADER_SIZE) + "-byte header";
    return false;
  }
  // Only the header is copied, into a zeroed structure, because the caller's buffer may be shorter
  // than a full DEVMODEW and need not be aligned for one.
  DEVMODEW header{};
  std::memcpy(&header, settings.data(), DEVMODE_HEADER_SIZE);
  // The public part plus the driver's private part. With dmSize 220 and dmDriverExtra 100 the
  // record is 320 bytes: a 400-byte buffer is cut to 320, a 300-byte one is refused.
  const size_t declared = size_t{header.dmSize} + header.dmDriverExtra;
  if (header.dmSize < DEVMODE_HEADER_SIZE || declared > settings.size()) {
    *error = "the job settings record declares " + std::to_string(declared) + " bytes (dmSize " +
             std::to_string(header.dmSize) + " + dmDriverExtra " +
             std::to_string(header.dmDriverExtra) + ") but holds " +
             std::to_string(settings.size());
    return false;
  }
  record->assign(settings.begin(), settings.begin() + static_cast<ptrdiff_t>(declared));
  return true;
}

}  // namespace

// Loads the driver, checks its entries and enables a first device. A null result leaves nothing
// loaded; a non-null one has a device, which later calls replace only after its successor has been
// enabled.
std::unique_ptr<DocumentDriver> DocumentDriver::Open(HANDLE printer, std::span<const BYTE> settings,
                                                     std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::u16string path = DriverPathOf(printer);
  if (path.empty()) {
    *error = "the printer's driver information names no graphics driver";
    return nullptr;
  }
  HANDLE image = EngLoadImage(path.data());
  if (image == nullptr) {
    *error = "cannot load the graphics driver " + ToUtf8(path);
    return nullptr;
  }
  auto enable = reinterpret_cast<PFN_DrvEnableDriver>(
      EngFindImageProcAddress(image, const_cast<LPSTR>("DrvEnableDriver")));
  DRVENABLEDATA table{};
  if (enable == nullptr || !enable(DDI_DRIVER_VERSION_NT4, sizeof table, &table) ||
      table.pdrvfn == nullptr) {
    *error = "the graphics driver " + ToUtf8(path) + " does not enable (DrvEnableDriver)";
    EngUnloadImage(image);
    return nullptr;
  }
  // Checked before any device exists, so the other methods can call these entries without testing
  // them. Optional ones such as DrvResetPDEV and DrvEscape are tested where they are used.
  if (!HasDocumentEntries(EntriesOf(table))) {
    *error = "the graphics driver " + ToUtf8(path) + " lacks a document entry point";
    EngUnloadImage(image);
    return nullptr;
  }
  // From here the object owns the image, and its destructor unloads it. The failures above have no
  // object yet and must unload the image themselves.
  std::unique_ptr<DocumentDriver> driver(
      new DocumentDriver(printer, image, table, PrinterNameOf(printer)));
  driver->device_ = driver->EnableDevice(settings, error);
  if (driver->device_ == nullptr) return nullptr;
  return driver;
}

DocumentDriver::DocumentDriver(HANDLE printer, HANDLE image, const DRVENABLEDATA& table,
                               std::u16string printerName)
    : printer_(printer),
      image_(image),
      table_(table),
      entries_(EntriesOf(table)),
      printerName_(std::move(printerName)) {}

// The order matters: the abort still needs the device's surface, and disabling the device still
// calls into the driver's code, so the image is unloaded last.
DocumentDriver::~DocumentDriver() {
  AbortDocument();
  DisableDevice(std::move(device_));
  EngUnloadImage(image_);
}

// Builds a complete device without touching device_, which lets callers keep the old one until the
// new one works. Each failure undoes just the steps that had succeeded, in reverse order.
std::unique_ptr<DocumentDriver::Device> DocumentDriver::EnableDevice(std::span<const BYTE> settings,
                                                                     std::string* error) {
  auto d = std::make_unique<Device>();
  if (!CheckedSettings(settings, &d->settings, error)) return nullptr;
  d->device = CreateDevice(printer_);
  if (d->device == nullptr) {
    *error = "the printer handle is not open";
    return nullptr;
  }
  auto* record = d->settings.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(d->settings.data());
  // DrvEnablePDEV takes a writable string, so it gets a copy and printerName_ stays as it was for
  // later devices.
  std::u16string name = printerName_;
  d->pdev =
      entries_.DrvEnablePDEV(record, nullptr, 0, nullptr, sizeof d->gdi, &d->gdi, sizeof d->devinfo,
                             &d->devinfo, d->device, name.data(), printer_);
  if (d->pdev == nullptr) {
    *error =
        "the graphics driver cannot enable the device for these job settings "
        "(DrvEnablePDEV failed)";
    DeleteDevice(d->device);
    return nullptr;
  }
  entries_.DrvCompletePDEV(d->pdev, d->device);
  // The engine learns the PDEV, the function table and the style steps before the driver is asked
  // for its surface, so they are already in place for whatever the driver does with the device
  // there.
  SetDeviceDriver(d->device, d->pdev, &table_);
  SetDeviceStyleSteps(d->device, d->gdi.xStyleStep, d->gdi.yStyleStep, d->gdi.denStyleStep);
  d->surface = entries_.DrvEnableSurface(d->pdev);
  d->so = d->surface != nullptr ? EngLockSurface(d->surface) : nullptr;
  if (d->so == nullptr) {
    *error = "the graphics driver cannot create its device surface (DrvEnableSurface failed)";
    // A surface that exists but could not be locked still has to be released by the driver;
    // without a surface there is nothing to disable.
    if (d->surface != nullptr) entries_.DrvDisableSurface(d->pdev);
    entries_.DrvDisablePDEV(d->pdev);
    DeleteDevice(d->device);
    return nullptr;
  }
  return d;
}

// Takes ownership and undoes EnableDevice in reverse: lock, surface, PDEV, engine device. Null is
// accepted, so the destructor can call it after an Open that failed to enable a device.
void DocumentDriver::DisableDevice(std::unique_ptr<Device> d) {
  if (d == nullptr) return;
  EngUnlockSurface(d->so);
  entries_.DrvDisableSurface(d->pdev);
  entries_.DrvDisablePDEV(d->pdev);
  DeleteDevice(d->device);
}

bool DocumentDriver::StartDocument(const std::u16string& name, std::unique_ptr<JobOutput> output,
                                   const JobOptions& options, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (job_ != nullptr) {
    *error = "a document is already running";
    return false;
  }
  if (device_ == nullptr) {
    *error = "the device is not enabled";
    return false;
  }
  if (cancelled_) {
    // The driver keeps a cancelled document's device aborted: start over on a fresh one.
    std::vector<BYTE> settings = device_->settings;
    // The replacement is enabled first. If that fails, the old device and the cancelled_ mark both
    // stay, and the next StartDocument tries again.
    std::unique_ptr<Device> fresh = EnableDevice(settings, error);
    if (fresh == nullptr) return false;
    DisableDevice(std::move(device_));
    device_ = std::move(fresh);
    cancelled_ = false;
  }
  job_ = StartPrintJob(printer_, std::move(output), options, error);
  if (job_ == nullptr) return false;
  documentName_ = name;
  // Each document gets its own number. ResetSettings passes the same one again when it moves a
  // running document to a new device.
  ++jobId_;
  std::u16string text = name;
  if (!entries_.DrvStartDoc(device_->so, text.data(), jobId_)) {
    // The print job already exists at this point, so a refusal has to go through FailDocument,
    // which aborts it and clears job_.
    return FailDocument("the graphics driver refused the document (DrvStartDoc failed)", error);
  }
  return true;
}

bool DocumentDriver::StartPage(std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (job_ == nullptr || inPage_) {
    *error = job_ == nullptr ? "no document is running" : "a page is already open";
    return false;
  }
  StartJobPage(job_);
  // Set before the driver is asked; if it refuses, AbortDocument clears the mark again together
  // with the job.
  inPage_ = true;
  if (!entries_.DrvStartPage(device_->so)) {
    return FailDocument("the graphics driver refused the page (DrvStartPage failed)", error);
  }
  return true;
}

// The page's drawing happens here, not between StartPage and EndPage: replay runs once for a
// whole-page surface or once for each band. An empty replay sends a page with nothing drawn by it.
// On failure the whole document is aborted, not just the page.
bool DocumentDriver::EndPage(const PageReplay& replay, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (job_ == nullptr || !inPage_) {
    *error = job_ == nullptr ? "no document is running" : "no page is open";
    return false;
  }
  if (banded()) {
    if (!ReplayBanded(replay, error)) return false;
  } else {
    // A surface that is not banded is handed over as a single band, index 0, covering all of it,
    // so replay code needs no separate case.
    PageBand band{device_->so,
                  device_->surface,
                  SurfaceHooks(device_->surface),
                  {0, 0, device_->so->sizlBitmap.cx, device_->so->sizlBitmap.cy},
                  0,
                  device_->device,
                  device_->pdev,
                  device_->devinfo.hpalDefault,
                  &entries_};
    if (replay && !replay(band)) return FailDocument("drawing the page failed", error);
    if (!entries_.DrvSendPage(device_->so)) {
      return FailDocument("the graphics driver failed the page (DrvSendPage failed)", error);
    }
  }
  inPage_ = false;
  EndJobPage(job_);
  return true;
}

// Replays the page once per band. The driver chooses each band's origin through at, and
// DrvNextBand both finishes the current band and gives the next origin, so DrvSendPage has no part
// here.
bool DocumentDriver::ReplayBanded(const PageReplay& replay, std::string* error) {
  const SIZEL size = device_->so->sizlBitmap;
  const LONG pageLines = static_cast<LONG>(device_->gdi.ulVertRes);
  // A page has at most this many bands; a driver that reports more would never end it.
  const LONG mostBands = size.cy > 0 ? pageLines / size.cy + 2 : 1;
  POINTL at{0, 0};
  if (!entries_.DrvStartBanding(device_->so, &at)) {
    return FailDocument("the graphics driver cannot band the page (DrvStartBanding failed)", error);
  }
  for (LONG index = 0;; ++index) {
    if (index >= mostBands) {
      return FailDocument("the graphics driver does not end the page's bands", error);
    }
    RECTL page{at.x, at.y, at.x + size.cx, at.y + size.cy};
    // The last band may reach past the page: a band at 6000 with 1000 lines ends at 6600, not
    // 7000. One starting below the page becomes empty rather than inverted, because bottom never
    // goes above top.
    if (pageLines > 0 && page.bottom > pageLines) page.bottom = std::max(pageLines, page.top);
    PageBand band{
        device_->so,     device_->surface, SurfaceHooks(device_->surface), page,     index,
        device_->device, device_->pdev,    device_->devinfo.hpalDefault,   &entries_};
    if (replay && !replay(band)) return FailDocument("drawing the page failed", error);
    if (!entries_.DrvNextBand(device_->so, &at)) {
      return FailDocument("the graphics driver failed a band (DrvNextBand failed)", error);
    }
    // The origin (-1, -1) is the driver's sign that the page has no further band.
    if (at.x == -1 && at.y == -1) return true;
  }
}

bool DocumentDriver::EndDocument(std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (job_ == nullptr) {
    *error = "no document is running";
    return false;
  }
  if (inPage_) {
    *error = "a page is still open";
    return false;
  }
  entries_.DrvEndDoc(device_->so, 0);
  HANDLE job = job_;
  // Cleared before the job is ended, so the document is over here whatever EndPrintJob returns and
  // a new one can start.
  job_ = nullptr;
  return EndPrintJob(job, error);
}

// Does nothing without a job, so the destructor may call it at any time. The driver hears of the
// abort first, while its job still exists.
void DocumentDriver::AbortDocument() {
  if (job_ == nullptr) return;
  if (device_ != nullptr) entries_.DrvEndDoc(device_->so, ED_ABORTDOC);
  // Read while the job handle is still valid. Cancelled() answers from this value once job_ is
  // null, and StartDocument uses it to decide on a fresh device.
  cancelled_ = PrintJobCancelled(job_);
  HANDLE job = job_;
  job_ = nullptr;
  inPage_ = false;
  AbortPrintJob(job);
}

// Common exit for failures inside a document. It always returns false so callers can return its
// result, and a cancelled job is reported as such, since a driver call may fail merely because of
// the cancellation. error must not be null.
bool DocumentDriver::FailDocument(const std::string& what, std::string* error) {
  *error = Cancelled() ? "the print job was cancelled" : what;
  AbortDocument();
  return false;
}

// Replaces the device by one with other settings. Until the new device is enabled and, within a
// document, accepted by DrvResetPDEV, the old one stays in service, so those failures leave the
// document running.
bool DocumentDriver::ResetSettings(std::span<const BYTE> settings, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (inPage_) {
    *error = "job settings change only between pages";
    return false;
  }
  if (entries_.DrvResetPDEV == nullptr && job_ != nullptr) {
    *error = "the graphics driver cannot change settings within a document";
    return false;
  }
  std::unique_ptr<Device> fresh = EnableDevice(settings, error);
  if (fresh == nullptr) return false;
  if (job_ != nullptr && !entries_.DrvResetPDEV(device_->pdev, fresh->pdev)) {
    *error = "the graphics driver refused the new job settings (DrvResetPDEV failed)";
    DisableDevice(std::move(fresh));
    return false;
  }
  // DrvResetPDEV needed both PDEVs alive, so the old device goes only after it.
  DisableDevice(std::move(device_));
  device_ = std::move(fresh);
  if (job_ != nullptr) {
    // The new device carries the document on; one that replaced a device before the
    // document's first page starts it afresh under its own settings.
    std::u16string name = documentName_;
    if (!entries_.DrvStartDoc(device_->so, name.data(), jobId_)) {
      return FailDocument("the graphics driver refused the document (DrvStartDoc failed)", error);
    }
  }
  return true;
}

// Returns 0 when the driver has no DrvEscape, the same value a driver may give for an escape it
// does not support. Empty spans are passed as null pointers with size 0.
ULONG DocumentDriver::Escape(ULONG escape, std::span<const BYTE> input, std::span<BYTE> output) {
  if (device_ == nullptr || entries_.DrvEscape == nullptr) return 0;
  return entries_.DrvEscape(device_->so, escape, static_cast<ULONG>(input.size()),
                            input.empty() ? nullptr : const_cast<BYTE*>(input.data()),
                            static_cast<ULONG>(output.size()),
                            output.empty() ? nullptr : output.data());
}

// Only signals the job. The document stays open here until a failing call, EndDocument or
// AbortDocument ends it.
void DocumentDriver::Cancel() {
  if (job_ != nullptr) CancelPrintJob(job_);
}

bool DocumentDriver::Cancelled() const {
  return job_ != nullptr ? PrintJobCancelled(job_) : cancelled_;
}

// These accessors need an enabled device. The references and handles belong to the current device
// and go stale when ResetSettings, or StartDocument after a cancellation, replaces it.
const GDIINFO& DocumentDriver::gdiInfo() const { return device_->gdi; }
const DEVINFO& DocumentDriver::devInfo() const { return device_->devinfo; }
SIZEL DocumentDriver::surfaceSize() const { return device_->so->sizlBitmap; }
bool DocumentDriver::banded() const { return IsBandingSurface(device_->surface) != 0; }
HDEV DocumentDriver::device() const { return device_->device; }
DHPDEV DocumentDriver::pdev() const { return device_->pdev; }
HSURF DocumentDriver::surfaceHandle() const { return device_->surface; }

}  // namespace platform
