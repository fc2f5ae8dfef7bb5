// Device contexts: creation, capabilities, saved states, attributes and coordinates.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "gdi_objects.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "platform/winspool.h"

namespace platform::gdi {
namespace {

// Atomic because ScreenCaps may read the depth on one thread while SetScreenBitsPerPixel stores it
// on another.
std::atomic<int> g_screenBits{32};

// Folds only the ASCII letters a to z and compares everything else exactly. Both strings must end
// at the same index, so a mere prefix does not match, and a null name matches nothing.
bool SameNameIgnoringCase(LPCWSTR a, const char* b) {
  if (a == nullptr) return false;
  size_t i = 0;
  for (; a[i] != 0 && b[i] != 0; ++i) {
    WCHAR x = a[i] >= u'a' && a[i] <= u'z' ? static_cast<WCHAR>(a[i] - 32) : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != static_cast<WCHAR>(y)) return false;
  }
  return a[i] == 0 && b[i] == 0;
}

// Sets just the handle fields that must name a live stock object; the other fields keep the
// defaults of DcState. The bitmap is left to NewDc because only memory contexts get one.
void InitialState(DcState* state, bool guiFont) {
  state->pen = Stock(BLACK_PEN);
  state->brush = Stock(WHITE_BRUSH);
  state->font = Stock(guiFont ? DEFAULT_GUI_FONT : SYSTEM_FONT);
  state->palette = Stock(DEFAULT_PALETTE);
}

// Builds capabilities from a base of 300 dpi and A4, then lets each setting override its own value
// if its dmFields bit is set and the value is positive. Lengths are in tenths of a millimetre.
DeviceCaps PrinterCaps(const DEVMODEW* settings) {
  DeviceCaps caps;
  caps.technology = DT_RASPRINTER;
  caps.bitsPixel = 24;
  int dpi = 300;
  int widthTenths = 2100, lengthTenths = 2970;  // A4 unless the settings say otherwise
  bool landscape = false;
  // dmSize tells how much of the structure the caller filled in. The fields read below lie before
  // dmFormName, so a shorter structure is ignored as a whole.
  if (settings != nullptr && settings->dmSize >= offsetof(DEVMODEW, dmFormName)) {
    if ((settings->dmFields & DM_PRINTQUALITY) && settings->dmPrintQuality > 0) {
      dpi = settings->dmPrintQuality;
    } else if ((settings->dmFields & DM_YRESOLUTION) && settings->dmYResolution > 0) {
      dpi = settings->dmYResolution;
    }
    if ((settings->dmFields & DM_PAPERWIDTH) && settings->dmPaperWidth > 0) {
      widthTenths = settings->dmPaperWidth;
    }
    if ((settings->dmFields & DM_PAPERLENGTH) && settings->dmPaperLength > 0) {
      lengthTenths = settings->dmPaperLength;
    }
    landscape =
        (settings->dmFields & DM_ORIENTATION) && settings->dmOrientation == DMORIENT_LANDSCAPE;
  }
  // The swap has to come before the sizes are derived, so that millimetres and pixels both
  // describe the turned page.
  if (landscape) std::swap(widthTenths, lengthTenths);
  caps.logPixelsX = caps.logPixelsY = dpi;
  caps.horzSize = widthTenths / 10;
  caps.vertSize = lengthTenths / 10;
  // An inch is 254 tenths of a millimetre. A4 at 300 dpi gives 2100 * 300 / 254 = 2480 pixels
  // across and 3507 down, both truncated. The 64-bit product keeps large paper and dpi values from
  // overflowing.
  caps.physicalWidth = static_cast<int>(static_cast<int64_t>(widthTenths) * dpi / 254);
  caps.physicalHeight = static_cast<int>(static_cast<int64_t>(lengthTenths) * dpi / 254);
  caps.horzRes = caps.physicalWidth;
  caps.vertRes = caps.physicalHeight;
  return caps;
}

HDC NewDc(DcKind kind, const DeviceCaps& caps, bool guiFont) {
  auto dc = std::make_unique<Dc>();
  dc->dcKind = kind;
  dc->caps = caps;
  InitialState(&dc->state, guiFont);
  // A memory context starts on the shared 1 by 1 monochrome bitmap, so Target() has a surface
  // before the caller selects one.
  if (kind == DcKind::Memory) dc->state.bitmap = StockMonoBitmap();
  return static_cast<HDC>(Register(std::move(dc)));
}

}  // namespace

DeviceCaps ScreenCaps() {
  DeviceCaps caps;
  caps.bitsPixel = g_screenBits.load();
  caps.palette = caps.bitsPixel <= 8;
  return caps;
}

// Stores only two depths: 8 or less becomes 8, which ScreenCaps reports as a palette display, and
// anything above, such as 16, becomes 32.
void SetScreenBitsPerPixel(int bits) { g_screenBits = bits <= 8 ? 8 : 32; }

HDC CreateSurfaceDc(std::shared_ptr<Surface> surface, RECT bounds) {
  auto dc = std::make_unique<Dc>();
  dc->dcKind = DcKind::Surface;
  dc->caps = ScreenCaps();
  dc->target = std::move(surface);
  dc->bounds = bounds;
  InitialState(&dc->state, true);
  // The viewport origin is held in surface coordinates, so logical (0, 0) lands on the corner of
  // the bounds. The viewport and point conversion calls subtract this offset again before they
  // report device values.
  dc->state.viewportOrg = {bounds.left, bounds.top};
  return static_cast<HDC>(Register(std::move(dc)));
}

}  // namespace platform::gdi

using namespace platform::gdi;

// Yields information contexts only. Target() is null for these, so they answer capability and
// state queries but have no pixels to read or write.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW* settings) {
  if (SameNameIgnoringCase(driver, "DISPLAY"))
    return NewDc(DcKind::Information, ScreenCaps(), false);
  if (!SameNameIgnoringCase(driver, "WINSPOOL") || device == nullptr || device[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE printer = nullptr;
  // OpenPrinterW takes a writable name, hence the copy. The printer is opened only to prove that
  // it exists and is closed straight away.
  std::u16string name(device, platform::WideLength(device));
  if (!OpenPrinterW(name.data(), &printer, nullptr)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  ClosePrinter(printer);
  return NewDc(DcKind::Information, PrinterCaps(settings), false);
}

HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* settings) {
  return CreateDCW(driver, device, port, settings);
}

// Inherits the model's capabilities, so a context made from a printer context keeps the printer's
// resolution. A null model means the screen, while an unknown handle is an error.
HDC CreateCompatibleDC(HDC model) {
  DeviceCaps caps = ScreenCaps();
  if (model != nullptr) {
    Dc* dc = FindDc(model);
    if (dc == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    caps = dc->caps;
  }
  return NewDc(DcKind::Memory, caps, false);
}

BOOL DeleteDC(HDC handle) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The bitmap outlives the context, so its back pointer must be cleared before the context is
  // destroyed. Otherwise DeleteObject would refuse the bitmap for good and SelectObject would
  // compare against a dead context.
  if (auto* bitmap = FindAs<Bitmap>(dc->state.bitmap, Kind::Bitmap); bitmap && !bitmap->stock) {
    bitmap->selectedInto = nullptr;
  }
  Unregister(handle);
  return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  const DeviceCaps& c = dc->caps;
  int bits = c.bitsPixel;
  // A memory context reports the depth of its selected bitmap, not of the device it was modelled
  // on. Fresh from NewDc it therefore reports 1 bit.
  if (dc->dcKind == DcKind::Memory) {
    if (Surface* s = dc->Target(); s != nullptr) bits = s->bpp;
  }
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return c.technology;
    case HORZSIZE: return c.horzSize;
    case VERTSIZE: return c.vertSize;
    case HORZRES: return c.horzRes;
    case VERTRES: return c.vertRes;
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    // A palette device reports its 20 static colours. Otherwise 1 bit gives 2, 8 bits give 256,
    // and deeper formats give -1.
    case NUMCOLORS: return c.palette ? 20 : (bits <= 8 ? 1 << bits : -1);
    case RASTERCAPS:
      return RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB | (c.palette ? RC_PALETTE : 0);
    case LOGPIXELSX: return c.logPixelsX;
    case LOGPIXELSY: return c.logPixelsY;
    case SIZEPALETTE: return c.palette ? 256 : 0;
    case NUMRESERVED: return c.palette ? 20 : 0;
    case COLORRES: return c.palette ? 18 : 24;
    case PHYSICALWIDTH: return c.physicalWidth;
    case PHYSICALHEIGHT: return c.physicalHeight;
    case PHYSICALOFFSETX: return c.offsetX;
    case PHYSICALOFFSETY: return c.offsetY;
    default: return 0;
  }
}

// The returned level is the new stack depth, so the first save returns 1. That number can be
// passed to RestoreDC later; 0 means failure.
int SaveDC(HDC handle) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // Negative levels count back from the newest save. With three saved states, -1 gives 3 + (-1) +
  // 1 = 3 and -3 gives 1; level 0 and levels beyond the stack are refused.
  int target = level < 0 ? count + level + 1 : level;
  if (target < 1 || target > count) return FALSE;
  // Copied out first, because the resize drops the target level along with all levels above it.
  DcState restored = dc->saved[static_cast<size_t>(target - 1)];
  dc->saved.resize(static_cast<size_t>(target - 1));
  // The bitmap goes through SelectObject so that the selectedInto links of both bitmaps follow the
  // change. If that selection is refused, the context keeps its current bitmap, and the next line
  // writes that handle into the restored state so the assignment cannot undo it.
  if (restored.bitmap != dc->state.bitmap) SelectObject(handle, restored.bitmap);
  restored.bitmap = dc->state.bitmap;
  dc->state = restored;
  return TRUE;
}

namespace {

// Shared body of the attribute setters: swaps in the value and returns the old one. T is the
// public type and Field the stored one, so the two may differ. Range checks belong in the callers.
template <typename T, typename Field>
T Exchange(HDC handle, Field DcState::*field, T value, T failure) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return failure;
  T previous = static_cast<T>(dc->state.*field);
  dc->state.*field = value;
  return previous;
}

template <typename T, typename Field>
T Read(HDC handle, Field DcState::*field, T failure) {
  Dc* dc = FindDc(handle);
  return dc == nullptr ? failure : static_cast<T>(dc->state.*field);
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) {
  // Masking to 24 bits also means this setter cannot store CLR_INVALID, so that return value stays
  // distinct from a colour set here.
  return Exchange<COLORREF>(dc, &DcState::textColor, c & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return Read<COLORREF>(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF c) {
  return Exchange<COLORREF>(dc, &DcState::bkColor, c & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return Read<COLORREF>(dc, &DcState::bkColor, CLR_INVALID); }
int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange<int>(dc, &DcState::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return Read<int>(dc, &DcState::bkMode, 0); }
UINT SetTextAlign(HDC dc, UINT align) {
  return Exchange<UINT>(dc, &DcState::textAlign, align, GDI_ERROR);
}
UINT GetTextAlign(HDC dc) { return Read<UINT>(dc, &DcState::textAlign, GDI_ERROR); }
int SetStretchBltMode(HDC dc, int mode) {
  // The accepted modes form one contiguous range, so two comparisons cover them. 0 lies outside it
  // and can signal failure.
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange<int>(dc, &DcState::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC dc) { return Read<int>(dc, &DcState::stretchMode, 0); }
int SetROP2(HDC dc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return Exchange<int>(dc, &DcState::rop2, mode, 0);
}
int GetROP2(HDC dc) { return Read<int>(dc, &DcState::rop2, 0); }

int SetMapMode(HDC handle, int mode) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)) {
    return 0;
  }
  int previous = dc->state.mapMode;
  dc->state.mapMode = mode;
  // MM_TEXT is one unit per pixel, so the extents are reset here and SetExtent leaves them alone
  // while the mode lasts. The other modes take over whatever extents are current.
  if (mode == MM_TEXT) {
    dc->state.windowExt = {1, 1};
    dc->state.viewportExt = {1, 1};
  }
  return previous;
}
int GetMapMode(HDC dc) { return Read<int>(dc, &DcState::mapMode, 0); }

namespace {

BOOL SetPoint(HDC handle, POINT DcState::*field, int x, int y, LPPOINT previous) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->state.*field;
  dc->state.*field = {x, y};
  return TRUE;
}

BOOL SetExtent(HDC handle, SIZE DcState::*field, int x, int y, LPSIZE previous) {
  Dc* dc = FindDc(handle);
  // Zero extents are refused in every mode, because Transform divides by an extent.
  if (dc == nullptr || x == 0 || y == 0) return FALSE;
  if (previous != nullptr) *previous = dc->state.*field;
  if (dc->state.mapMode == MM_TEXT) return TRUE;  // fixed at 1:1
  dc->state.*field = {x, y};
  return TRUE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT p) {
  return SetPoint(dc, &DcState::windowOrg, x, y, p);
}
BOOL SetViewportOrgEx(HDC handle, int x, int y, LPPOINT p) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  // A window context's viewport origin is relative to its window.
  LONG ox = dc->dcKind == DcKind::Surface ? dc->bounds.left : 0;
  LONG oy = dc->dcKind == DcKind::Surface ? dc->bounds.top : 0;
  // Converts between the stored surface coordinates and the caller's window coordinates. With
  // bounds.left 40, setting x to 10 stores 50, and the next call reports 10 as the previous value.
  if (p != nullptr) *p = {dc->state.viewportOrg.x - ox, dc->state.viewportOrg.y - oy};
  dc->state.viewportOrg = {x + ox, y + oy};
  return TRUE;
}
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE p) {
  return SetExtent(dc, &DcState::windowExt, x, y, p);
}
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE p) {
  return SetExtent(dc, &DcState::viewportExt, x, y, p);
}
BOOL GetWindowOrgEx(HDC handle, LPPOINT p) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || p == nullptr) return FALSE;
  *p = dc->state.windowOrg;
  return TRUE;
}
BOOL GetViewportOrgEx(HDC handle, LPPOINT p) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || p == nullptr) return FALSE;
  LONG ox = dc->dcKind == DcKind::Surface ? dc->bounds.left : 0;
  LONG oy = dc->dcKind == DcKind::Surface ? dc->bounds.top : 0;
  *p = {dc->state.viewportOrg.x - ox, dc->state.viewportOrg.y - oy};
  return TRUE;
}
BOOL GetWindowExtEx(HDC handle, LPSIZE s) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || s == nullptr) return FALSE;
  *s = dc->state.windowExt;
  return TRUE;
}
BOOL GetViewportExtEx(HDC handle, LPSIZE s) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || s == nullptr) return FALSE;
  *s = dc->state.viewportExt;
  return TRUE;
}

BOOL LPtoDP(HDC handle, LPPOINT points, int count) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  LONG ox = dc->dcKind == DcKind::Surface ? dc->bounds.left : 0;
  LONG oy = dc->dcKind == DcKind::Surface ? dc->bounds.top : 0;
  for (int i = 0; i < count; ++i) {
    // ToDevice yields surface coordinates; subtracting the bounds corner makes them relative to
    // the window. DPtoLP adds the same corner before it maps back.
    POINT d = ToDevice(dc->state, points[i].x, points[i].y);
    points[i] = {d.x - ox, d.y - oy};
  }
  return TRUE;
}

BOOL DPtoLP(HDC handle, LPPOINT points, int count) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  LONG ox = dc->dcKind == DcKind::Surface ? dc->bounds.left : 0;
  LONG oy = dc->dcKind == DcKind::Surface ? dc->bounds.top : 0;
  for (int i = 0; i < count; ++i) {
    points[i] = ToLogical(dc->state, points[i].x + ox, points[i].y + oy);
  }
  return TRUE;
}

// Region results.
namespace {
constexpr int kNullRegion = 1;
constexpr int kSimpleRegion = 2;
}  // namespace

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  LONG ox = dc->dcKind == DcKind::Surface ? dc->bounds.left : 0;
  LONG oy = dc->dcKind == DcKind::Surface ? dc->bounds.top : 0;
  POINT a = ToDevice(dc->state, left, top);
  POINT b = ToDevice(dc->state, right, bottom);
  // Sorted with min and max because a negative extent can swap the corners. The clip is kept
  // relative to the context's corner, and DrawableArea adds that corner back.
  RECT r{std::min(a.x, b.x) - ox, std::min(a.y, b.y) - oy, std::max(a.x, b.x) - ox,
         std::max(a.y, b.y) - oy};
  if (dc->state.clipped) {
    r.left = std::max(r.left, dc->state.clip.left);
    r.top = std::max(r.top, dc->state.clip.top);
    r.right = std::min(r.right, dc->state.clip.right);
    r.bottom = std::min(r.bottom, dc->state.clip.bottom);
  }
  // Disjoint rectangles would leave right < left. Collapsing them to zero size keeps an empty clip
  // well formed, and clipped stays true so that nothing is drawable.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  dc->state.clipped = true;
  dc->state.clip = r;
  return r.right > r.left && r.bottom > r.top ? kSimpleRegion : kNullRegion;
}

int GetClipBox(HDC handle, LPRECT box) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || box == nullptr) return 0;
  // The box is the clip already limited to the surface and the bounds, mapped back to logical
  // units. The result code is taken from the device rectangle, since scaling down may round a
  // small area to nothing.
  RECT area = DrawableArea(*dc);
  POINT a = ToLogical(dc->state, area.left, area.top);
  POINT b = ToLogical(dc->state, area.right, area.bottom);
  *box = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return area.right > area.left && area.bottom > area.top ? kSimpleRegion : kNullRegion;
}

COLORREF GetPixel(HDC handle, int x, int y) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return CLR_INVALID;
  Surface* s = dc->Target();
  RECT area = DrawableArea(*dc);
  POINT d = ToDevice(dc->state, x, y);
  // The right and bottom edges are exclusive. The area is empty without a surface and already
  // includes the clip, so a clipped pixel reads as CLR_INVALID.
  if (s == nullptr || d.x < area.left || d.y < area.top || d.x >= area.right ||
      d.y >= area.bottom) {
    return CLR_INVALID;
  }
  return s->ColorOf(s->Get(d.x, d.y));
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return CLR_INVALID;
  Surface* s = dc->Target();
  RECT area = DrawableArea(*dc);
  POINT d = ToDevice(dc->state, x, y);
  if (s == nullptr || d.x < area.left || d.y < area.top || d.x >= area.right ||
      d.y >= area.bottom) {
    return CLR_INVALID;
  }
  uint32_t raw = RawFor(*s, color);
  s->Set(d.x, d.y, raw);
  // Returns the colour the surface actually holds, which can differ from the requested one when
  // the format has fewer colours.
  return s->ColorOf(raw);
}
