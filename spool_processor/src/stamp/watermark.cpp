// Rendering the stamp: a printer device context for the job's settings, a memory context
// compatible with it holding a monochrome page bitmap, and the stamp text drawn white (1) on
// black (0) at the place the settings ask for.
#include "stamp/watermark.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/wingdi.h"
#include "shared/driver_services.h"
#include "stamp/watermark_placement.h"

namespace {

constexpr int64_t MAX_FONT_PIXELS = 32767;
constexpr size_t STAMP_TEXT_UNITS = 64;
constexpr size_t STAMP_FACE_UNITS = 64;

HDC DcOf(HANDLE handle) { return static_cast<HDC>(handle); }

BITMAPINFOHEADER& HeaderOf(WatermarkState& watermark) {
  return *reinterpret_cast<BITMAPINFOHEADER*>(watermark.bitmapInfo);
}

bool UsablePageGeometry(const PaperInfo& paper) {
  return paper.ImageWidthPixels > 0 && paper.ImageWidthPixels <= MAX_PAGE_PIXELS &&
         paper.ImageLengthPixels > 0 && paper.ImageLengthPixels <= MAX_PAGE_PIXELS &&
         paper.BandHeight > 0 && paper.BandHeight <= MAX_PAGE_PIXELS;
}

// Bytes of a page bitmap row: the padded image width in whole bytes, rounded up to 4.
DWORD PageRowBytes(const SplContext* context) {
  DWORD pixels = static_cast<DWORD>(context->paper.ImageWidthPixels) + context->padPixels;
  return ((pixels + 7) / 8 + 3) / 4 * 4;
}

// A top-down 1-bit header as wide as the row bytes hold, with the job's resolution; the
// two-entry colour table behind it stays zero until the bitmap is read.
void FillBitmapHeader(SplContext* context, DWORD rowBytes) {
  const PaperInfo& paper = context->paper;
  std::memset(context->watermark.bitmapInfo, 0, sizeof context->watermark.bitmapInfo);
  BITMAPINFOHEADER& header = HeaderOf(context->watermark);
  LONG resolution = static_cast<LONG>(int64_t{paper.Resolution} * paper.Scaling / 10000);
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = static_cast<LONG>(8 * rowBytes);
  header.biHeight = -paper.ImageLengthPixels;
  header.biPlanes = 1;
  header.biBitCount = 1;
  header.biCompression = BI_RGB;
  header.biXPelsPerMeter = resolution;
  header.biYPelsPerMeter = resolution;
}

// Character cell height in pixels: the font size in points at the job's resolution and
// scaling, held to what a font can have.
int FontHeight(const SplContext* context) {
  const PaperInfo& paper = context->paper;
  int64_t height = int64_t{paper.Scaling} * context->settings.dmPrivate.StampData.FontSize *
                   paper.Resolution / 720000;
  return static_cast<int>(std::clamp(height, -MAX_FONT_PIXELS, MAX_FONT_PIXELS));
}

HFONT CreateStampFont(const SplContext* context) {
  const StampInfo& stamp = context->settings.dmPrivate.StampData;
  // The settings' face name need not be terminated.
  WCHAR face[STAMP_FACE_UNITS + 1] = {};
  std::memcpy(face, stamp.FaceName, sizeof stamp.FaceName);
  return CreateFontW(FontHeight(context), 0, stamp.Angle * 10, 0,
                     stamp.Bold == 1 ? FW_BOLD : FW_NORMAL, stamp.Italic == 1, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

int StampTextUnits(const StampInfo& stamp) {
  size_t n = 0;
  while (n < STAMP_TEXT_UNITS && stamp.Text[n] != 0) ++n;
  return static_cast<int>(n);
}

// Draws the stamp text into the page bitmap through the memory context, one logical unit a
// pixel, and leaves the context as it found it.
void DrawStampText(SplContext* context) {
  WatermarkState& watermark = context->watermark;
  const StampInfo& stamp = context->settings.dmPrivate.StampData;
  const PaperInfo& paper = context->paper;
  HDC dc = DcOf(watermark.memoryDC);

  POINT windowOrg{}, viewportOrg{};
  SIZE windowExt{}, viewportExt{};
  SetWindowOrgEx(dc, 0, 0, &windowOrg);
  SetViewportOrgEx(dc, 0, 0, &viewportOrg);
  SetWindowExtEx(dc, 1, 1, &windowExt);
  SetViewportExtEx(dc, 1, 1, &viewportExt);
  int mapMode = SetMapMode(dc, MM_TEXT);

  HFONT font = CreateStampFont(context);
  HGDIOBJ oldBitmap = SelectObject(dc, watermark.pageBitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  COLORREF oldText = SetTextColor(dc, RGB(255, 255, 255));
  COLORREF oldBackground = SetBkColor(dc, RGB(0, 0, 0));
  UINT oldAlign = SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
  int oldMode = SetBkMode(dc, TRANSPARENT);

  const int units = StampTextUnits(stamp);
  SIZE text{0, 0};
  GetTextExtentPoint32W(dc, stamp.Text, units, &text);
  POINT at = StampReferencePoint(paper.ImageWidthPixels, paper.ImageLengthPixels, text, stamp.Angle,
                                 stamp.Position);
  RECT page{0, 0, paper.ImageWidthPixels, paper.ImageLengthPixels};
  ExtTextOutW(dc, at.x, at.y, ETO_CLIPPED, &page, stamp.Text, static_cast<UINT>(units), nullptr);

  SetBkMode(dc, oldMode);
  SetTextAlign(dc, oldAlign);
  SetBkColor(dc, oldBackground);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(font);
  SetMapMode(dc, mapMode);
  SetViewportExtEx(dc, viewportExt.cx, viewportExt.cy, nullptr);
  SetWindowExtEx(dc, windowExt.cx, windowExt.cy, nullptr);
  SetViewportOrgEx(dc, viewportOrg.x, viewportOrg.y, nullptr);
  SetWindowOrgEx(dc, windowOrg.x, windowOrg.y, nullptr);
}

}  // namespace

BOOL CreateWatermark(SplContext* context) {
  DestoryWatermark(context);
  WatermarkState& watermark = context->watermark;
  // The settings' device name need not be terminated.
  WCHAR device[CCHDEVICENAME + 1] = {};
  std::memcpy(device, context->settings.dmPublic.dmDeviceName,
              sizeof context->settings.dmPublic.dmDeviceName);
  HDC printerDC = CreateDCW(u"WINSPOOL", device, nullptr, &context->settings.dmPublic);
  if (printerDC == nullptr) return FALSE;
  watermark.printerDC = printerDC;
  watermark.memoryDC = CreateCompatibleDC(printerDC);
  if (watermark.memoryDC == nullptr || !UsablePageGeometry(context->paper)) {
    DestoryWatermark(context);
    return FALSE;
  }
  const PaperInfo& paper = context->paper;
  const DWORD rowBytes = PageRowBytes(context);
  FillBitmapHeader(context, rowBytes);
  // Compatible with the fresh memory context, so monochrome: 0 black, 1 white.
  watermark.pageBitmap =
      CreateDIBitmap(DcOf(watermark.memoryDC), &HeaderOf(watermark), 0, nullptr, nullptr, 0);
  if (watermark.pageBitmap == nullptr) {
    DestoryWatermark(context);
    return FALSE;
  }
  // A band never takes more lines than the page image has.
  watermark.bandBitsSize =
      static_cast<DWORD>(std::min(paper.BandHeight, paper.ImageLengthPixels)) * rowBytes;
  watermark.bandBits = static_cast<BYTE*>(AllocateGlobalMemory(watermark.bandBitsSize));
  if (watermark.bandBits == nullptr) {
    DestoryWatermark(context);
    return FALSE;
  }
  DrawStampText(context);
  return TRUE;
}

void DestoryWatermark(SplContext* context) {
  WatermarkState& watermark = context->watermark;
  if (watermark.pageBitmap != nullptr) DeleteObject(watermark.pageBitmap);
  if (watermark.memoryDC != nullptr) DeleteDC(DcOf(watermark.memoryDC));
  if (watermark.printerDC != nullptr) DeleteDC(DcOf(watermark.printerDC));
  FreeGlobalMemory(watermark.bandBits);
  std::memset(&watermark, 0, sizeof watermark);
}
