// The graphics engine's side of printing a document. A DocumentDriver loads the graphics
// driver that the printer's driver information names, enables a device for the
// application's job settings and drives the driver through a document: its pages, the bands
// of each page, settings changes between pages, escapes and cancellation. The driver's
// output goes to the print job that StartDocument starts on the printer.
//
// Calls, in order:
//   Open → [Escape] → StartDocument → ( StartPage → EndPage(replay) | ResetSettings
//   | Escape )* → EndDocument   (AbortDocument at any point after StartDocument)
//
// Drawing: the application records what it draws on a page and hands EndPage a replay hook.
// A page that the driver bands is replayed once per band; an unbanded page once. Each call
// of the hook gets the band (its place on the page and the device surface to draw on) and
// draws through the driver's entry points with coordinates relative to the band's top-left,
// clipped to the band. Brush origins alone stay on the page: the driver keeps a pattern
// running on from band to band by the band's place (when the graphics engine draws the call
// itself, it gets the origin moved into the band). The halftone origin of a stretch is in
// band coordinates like the rest.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/print_job.h"
#include "platform/types.h"
#include "platform/winddi_driver.h"

namespace platform {

// The graphics driver's entry points from its entry table; null for those it does not offer.
struct GraphicsDriverEntries {
  PFN_DrvEnablePDEV DrvEnablePDEV = nullptr;
  PFN_DrvCompletePDEV DrvCompletePDEV = nullptr;
  PFN_DrvResetPDEV DrvResetPDEV = nullptr;
  PFN_DrvDisablePDEV DrvDisablePDEV = nullptr;
  PFN_DrvEnableSurface DrvEnableSurface = nullptr;
  PFN_DrvDisableSurface DrvDisableSurface = nullptr;
  PFN_DrvStartDoc DrvStartDoc = nullptr;
  PFN_DrvEndDoc DrvEndDoc = nullptr;
  PFN_DrvStartPage DrvStartPage = nullptr;
  PFN_DrvSendPage DrvSendPage = nullptr;
  PFN_DrvStartBanding DrvStartBanding = nullptr;
  PFN_DrvNextBand DrvNextBand = nullptr;
  PFN_DrvEscape DrvEscape = nullptr;
  PFN_DrvBitBlt DrvBitBlt = nullptr;
  PFN_DrvCopyBits DrvCopyBits = nullptr;
  PFN_DrvStretchBlt DrvStretchBlt = nullptr;
  PFN_DrvTextOut DrvTextOut = nullptr;
  PFN_DrvPaint DrvPaint = nullptr;
  PFN_DrvStrokePath DrvStrokePath = nullptr;
  PFN_DrvFillPath DrvFillPath = nullptr;
  PFN_DrvStrokeAndFillPath DrvStrokeAndFillPath = nullptr;
  PFN_DrvLineTo DrvLineTo = nullptr;
  PFN_DrvRealizeBrush DrvRealizeBrush = nullptr;
  PFN_DrvDitherColor DrvDitherColor = nullptr;
};

// One band of a page, as a replay hook draws into it.
struct PageBand {
  SURFOBJ* surface = nullptr;  // the device surface: the target of every drawing call
  HSURF surfaceHandle = nullptr;
  FLONG hooks = 0;  // the drawing calls the driver takes over (HOOK_...)
  RECTL page{};     // the page pixels this band covers (right, bottom exclusive)
  LONG index = 0;   // 0 for the first band of the page
  HDEV device = nullptr;
  DHPDEV pdev = nullptr;
  HPALETTE palette = nullptr;  // the device's palette: the colours drawing calls use
  const GraphicsDriverEntries* driver = nullptr;
};

// Draws the application's page into one band; false fails the page (and the document).
using PageReplay = std::function<bool(const PageBand& band)>;

class QD_PLATFORM_API DocumentDriver {
 public:
  // Loads the printer's graphics driver and enables a device with the application's job
  // settings: a record of settings.size() bytes, or none (empty) for the printer's own
  // defaults. A record that is shorter than the size it declares is refused. The printer
  // handle stays the caller's and must stay open while the document driver lives. Null, with
  // a message, on failure.
  static std::unique_ptr<DocumentDriver> Open(HANDLE printer, std::span<const BYTE> settings,
                                              std::string* error);
  // Abandons a document still running, then disables the device and unloads the driver.
  ~DocumentDriver();
  DocumentDriver(const DocumentDriver&) = delete;
  DocumentDriver& operator=(const DocumentDriver&) = delete;

  // Starts the print job (its data goes to output) and the document.
  bool StartDocument(const std::u16string& name, std::unique_ptr<JobOutput> output,
                     const JobOptions& options, std::string* error);
  bool StartPage(std::string* error);
  // Replays the page into its bands (or once, unbanded) and sends it. A failure, a failed
  // replay or a cancelled job abandons the document.
  bool EndPage(const PageReplay& replay, std::string* error);
  // Ends the document and its print job; false with a message when the job's output failed.
  bool EndDocument(std::string* error);
  // Abandons the document: nothing of it is presented as printed.
  void AbortDocument();
  // New job settings between pages (or before the document): a new device replaces the old
  // one, and within a started document the driver carries the document over to it.
  bool ResetSettings(std::span<const BYTE> settings, std::string* error);
  // An escape of the driver (QUERYESCSUPPORT, SETCOPYCOUNT, PASSTHROUGH, ...): its result.
  ULONG Escape(ULONG escape, std::span<const BYTE> input, std::span<BYTE> output);

  // Marks the print job cancelled (safe from any thread); the driver notices it at its next
  // band, page end or pass-through.
  void Cancel();
  bool Cancelled() const;

  bool InDocument() const { return job_ != nullptr; }
  bool InPage() const { return inPage_; }
  // The device's capabilities as the driver reported them, and its surface.
  const GDIINFO& gdiInfo() const;
  const DEVINFO& devInfo() const;
  SIZEL surfaceSize() const;
  bool banded() const;
  // The enabled device: its engine device, the driver's PDEV and the device surface.
  HDEV device() const;
  DHPDEV pdev() const;
  HSURF surfaceHandle() const;
  const GraphicsDriverEntries& driver() const { return entries_; }

 private:
  struct Device;
  DocumentDriver(HANDLE printer, HANDLE image, const DRVENABLEDATA& table,
                 std::u16string printerName);
  std::unique_ptr<Device> EnableDevice(std::span<const BYTE> settings, std::string* error);
  void DisableDevice(std::unique_ptr<Device> device);
  bool FailDocument(const std::string& what, std::string* error);
  bool ReplayBanded(const PageReplay& replay, std::string* error);

  HANDLE printer_;
  HANDLE image_;
  DRVENABLEDATA table_;  // the driver's entry table, which lives as long as its image
  GraphicsDriverEntries entries_;
  std::u16string printerName_;
  std::unique_ptr<Device> device_;
  HANDLE job_ = nullptr;
  std::u16string documentName_;
  DWORD jobId_ = 0;
  bool inPage_ = false;
  bool cancelled_ = false;
};

}  // namespace platform
