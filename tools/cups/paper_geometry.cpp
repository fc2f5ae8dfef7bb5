#include "paper_geometry.h"

#include "platform/document_driver.h"

namespace qdcups {

bool DriverPrintableArea(HANDLE printer, const DriverDevmode& settings, int paperCode, int width,
                         int length, PrintableArea* area, std::string* error) {
  DriverDevmode record = settings;
  record.dmPublic.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
  record.dmPublic.dmOrientation = DMORIENT_PORTRAIT;
  record.dmPublic.dmPaperSize = static_cast<SHORT>(paperCode);
  record.dmPublic.dmPaperWidth = static_cast<SHORT>(width);
  record.dmPublic.dmPaperLength = static_cast<SHORT>(length);
  record.dmPrivate.PaperSize = static_cast<SHORT>(paperCode);
  // One page a sheet on the paper itself: no scaling, the page's own geometry.
  record.dmPrivate.PrintPaper = static_cast<SHORT>(paperCode);
  record.dmPrivate.Layout = 1;
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  std::unique_ptr<platform::DocumentDriver> driver =
      platform::DocumentDriver::Open(printer, {bytes, sizeof record}, error);
  if (driver == nullptr) return false;
  const GDIINFO& info = driver->gdiInfo();
  // Pixels are at the job's resolution unless the job scales its pages (then the logical
  // resolution is the scaled one); the device's own is the resolution of its pixels.
  const double dpi = info.ulLogPixelsX;
  if (dpi <= 0 || info.ulHorzRes == 0 || info.ulVertRes == 0) {
    *error = "the graphics driver reports no printable area";
    return false;
  }
  area->left = info.ptlPhysOffset.x * 72.0 / dpi;
  area->top = info.ptlPhysOffset.y * 72.0 / dpi;
  area->width = info.ulHorzRes * 72.0 / dpi;
  area->height = info.ulVertRes * 72.0 / dpi;
  return true;
}

}  // namespace qdcups
