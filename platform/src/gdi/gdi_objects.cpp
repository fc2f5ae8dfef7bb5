// The object registry, stock objects, object selection and the generic object calls.
#include "gdi_objects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/diagnostics.h"
#include "platform/kernel32.h"
#include "platform/text.h"

namespace platform::gdi {
namespace {

// Guards the object map, not the objects in it: pointers from Find are used after the lock is
// released.
std::recursive_mutex g_mutex;
std::unordered_map<HGDIOBJ, std::unique_ptr<Object>>& Objects() {
  // Allocated once and never freed, so handles can still be looked up while other static objects
  // are being destroyed.
  static auto* objects = new std::unordered_map<HGDIOBJ, std::unique_ptr<Object>>();
  return *objects;
}

// The flag must be set before registration hands out the handle. It exempts the object from
// deletion, from the live count and from bitmap selection tracking.
HGDIOBJ MakeStock(std::unique_ptr<Object> object) {
  object->stock = true;
  return Register(std::move(object));
}

HGDIOBJ StockPen(int style, COLORREF color) {
  auto pen = std::make_unique<Pen>();
  pen->style = style;
  pen->color = color;
  return MakeStock(std::move(pen));
}

HGDIOBJ StockBrush(UINT style, COLORREF color) {
  auto brush = std::make_unique<Brush>();
  brush->style = style;
  brush->color = color;
  return MakeStock(std::move(brush));
}

HGDIOBJ StockFont(LONG height, LONG weight) {
  auto font = std::make_unique<Font>();
  font->logfont.lfHeight = height;
  font->logfont.lfWeight = weight;
  font->logfont.lfCharSet = DEFAULT_CHARSET;
  CopyWide(font->logfont.lfFaceName, LF_FACESIZE, ToUtf16(fonts::kFallbackFamily));
  return MakeStock(std::move(font));
}

HGDIOBJ StockPalette() {
  // The twenty static colours of a palette display.
  static const BYTE colors[20][3] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  auto palette = std::make_unique<Palette>();
  for (const auto& c : colors) palette->entries.push_back({c[0], c[1], c[2], 0});
  return MakeStock(std::move(palette));
}

// Holds the handles of the shared stock objects, indexed by the public stock constants. Slots the
// constructor does not fill stay null, and Stock() returns that null to the caller.
struct StockSet {
  HGDIOBJ objects[18] = {};
  HGDIOBJ monoBitmap = nullptr;
  StockSet() {
    objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    objects[NULL_PEN] = StockPen(PS_NULL, 0);
    // A negative height asks for a character height and a positive one for a cell height, as usual
    // in LOGFONT, so -12 and 16 measure different things.
    objects[ANSI_VAR_FONT] = StockFont(-12, FW_NORMAL);
    objects[SYSTEM_FONT] = StockFont(16, FW_BOLD);
    objects[DEFAULT_PALETTE] = StockPalette();
    objects[DEFAULT_GUI_FONT] = StockFont(-11, FW_NORMAL);
    // Every new memory context starts with this one bitmap. Being stock, it may be selected into
    // many contexts at once, which an ordinary bitmap may not.
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->surface = Surface::Create(1, 1, 1, true);
    bitmap->surface->monoDevice = true;
    bitmap->surface->colors = MonochromeColors();
    monoBitmap = MakeStock(std::move(bitmap));
  }
};

StockSet& Stocks() {
  // Built on first use and never freed. Construction registers each object, so it takes the
  // registry lock several times.
  static auto* set = new StockSet();
  return *set;
}

}  // namespace

// Takes ownership and uses the object's address as its handle. The address has to be read before
// the move empties the pointer.
HGDIOBJ Register(std::unique_ptr<Object> object) {
  std::lock_guard lock(g_mutex);
  HGDIOBJ handle = object.get();
  Objects()[handle] = std::move(object);
  return handle;
}

// Unknown and already deleted handles give null instead of being dereferenced, since only the map
// is consulted. The registry keeps ownership, so the result is valid until Unregister removes the
// object.
Object* Find(HGDIOBJ handle) {
  if (handle == nullptr) return nullptr;
  std::lock_guard lock(g_mutex);
  auto it = Objects().find(handle);
  return it == Objects().end() ? nullptr : it->second.get();
}

void Unregister(HGDIOBJ handle) {
  // Declared outside the locked block, so the object's destructor runs after the mutex is
  // released. An unknown handle is ignored.
  std::unique_ptr<Object> doomed;
  {
    std::lock_guard lock(g_mutex);
    auto it = Objects().find(handle);
    if (it == Objects().end()) return;
    doomed = std::move(it->second);
    Objects().erase(it);
  }
}

HGDIOBJ Stock(int which) {
  if (which < 0 || which >= 18) return nullptr;
  return Stocks().objects[which];
}

HGDIOBJ StockMonoBitmap() { return Stocks().monoBitmap; }

size_t LiveObjects() {
  std::lock_guard lock(g_mutex);
  size_t count = 0;
  // Counts everything a caller could still free, device contexts included, and leaves out stock
  // objects.
  for (const auto& [handle, object] : Objects()) count += object->stock ? 0 : 1;
  return count;
}

// Resolves the family once and keeps the answer, so later changes to logfont would not alter the
// face. A weight of 0 means no preference and becomes 400.
const fonts::ResolvedFace& Font::Face() {
  if (!resolved) {
    fonts::FaceRequest request;
    request.family =
        ToUtf8(std::u16string_view(logfont.lfFaceName, WideLength(logfont.lfFaceName) < LF_FACESIZE
                                                           ? WideLength(logfont.lfFaceName)
                                                           : LF_FACESIZE));
    request.weight = logfont.lfWeight == 0 ? 400 : logfont.lfWeight;
    request.italic = logfont.lfItalic != 0;
    request.trueTypeOnly = logfont.lfOutPrecision == OUT_TT_ONLY_PRECIS;
    face = fonts::ResolveFace(request);
    resolved = true;
  }
  return face;
}

// Keeps one scaled font per combination of size, width and angle. The font object owns it and the
// caller receives a plain pointer.
fonts::ScaledFont* Font::Scaled(int emPixels, int widthPixels, int angleTenths) {
  auto key = std::make_tuple(emPixels, widthPixels, angleTenths);
  auto it = scaled.find(key);
  if (it != scaled.end()) return it->second.get();
  auto font = fonts::ScaledFont::Open(Face(), emPixels, widthPixels, angleTenths);
  fonts::ScaledFont* result = font.get();
  // Failures are not cached, so a later call with the same key tries to open the font again.
  // Moving the owner into the map does not move the font itself, so result stays valid.
  if (font != nullptr) scaled.emplace(key, std::move(font));
  return result;
}

// Surface contexts draw on the surface they were given. Memory contexts look up the selected
// bitmap on each call, so a new selection takes effect at once. Information contexts have none,
// and callers must expect null.
Surface* Dc::Target() const {
  if (dcKind == DcKind::Surface) return target.get();
  if (dcKind == DcKind::Memory) {
    auto* bitmap = FindAs<Bitmap>(state.bitmap, Kind::Bitmap);
    return bitmap != nullptr ? bitmap->surface.get() : nullptr;
  }
  return nullptr;
}

namespace {

// Maps one coordinate between the two spaces and works in either direction, depending on the
// argument order. With origin 5, extents 3 to 2 and target origin 0, value 10 becomes 5 * 3 / 2 =
// 7.5 and rounds to 8. Halves round away from zero.
LONG Transform(LONG value, LONG origin, LONG toExtent, LONG fromExtent, LONG toOrigin) {
  // A zero extent would divide by zero, so every coordinate then falls on the target origin.
  if (fromExtent == 0) return toOrigin;
  double scaled = static_cast<double>(value - origin) * toExtent / fromExtent;
  return static_cast<LONG>(std::lround(scaled)) + toOrigin;
}

}  // namespace

// Results are surface coordinates, because the viewport origin of a surface context already
// contains its bounds corner. MM_TEXT only shifts and never reads the extents.
POINT ToDevice(const DcState& s, int x, int y) {
  if (s.mapMode == MM_TEXT) {
    return {x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y};
  }
  return {Transform(x, s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx, s.viewportOrg.x),
          Transform(y, s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy, s.viewportOrg.y)};
}

// Swaps the roles of the window and viewport arguments. After scaling, rounding means a trip
// through ToDevice and back may not return the same point.
POINT ToLogical(const DcState& s, int x, int y) {
  if (s.mapMode == MM_TEXT) {
    return {x - s.viewportOrg.x + s.windowOrg.x, y - s.viewportOrg.y + s.windowOrg.y};
  }
  return {Transform(x, s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx, s.windowOrg.x),
          Transform(y, s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy, s.windowOrg.y)};
}

// Scales a length, so origins play no part and a flipped axis does not change the sign. Length -12
// with viewport extent -2 and window extent 1 gives v = 24, and the result is -24. The division
// truncates, whereas Transform rounds.
int ScaleY(const DcState& s, int length) {
  if (s.mapMode == MM_TEXT || s.windowExt.cy == 0) return length;
  int64_t v = static_cast<int64_t>(length) * s.viewportExt.cy / s.windowExt.cy;
  return static_cast<int>(v < 0 ? -v : v) * (length < 0 ? -1 : 1);
}

int ScaleX(const DcState& s, int length) {
  if (s.mapMode == MM_TEXT || s.windowExt.cx == 0) return length;
  int64_t v = static_cast<int64_t>(length) * s.viewportExt.cx / s.windowExt.cx;
  return static_cast<int>(v < 0 ? -v : v) * (length < 0 ? -1 : 1);
}

// Intersects the surface, the context's bounds and the clip, in surface coordinates. Drawing code
// can stay inside the returned rectangle without checking the three limits itself.
RECT DrawableArea(const Dc& dc) {
  Surface* target = dc.Target();
  if (target == nullptr) return {0, 0, 0, 0};
  RECT area{0, 0, target->width, target->height};
  if (dc.dcKind == DcKind::Surface) {
    area.left = std::max(area.left, dc.bounds.left);
    area.top = std::max(area.top, dc.bounds.top);
    area.right = std::min(area.right, dc.bounds.right);
    area.bottom = std::min(area.bottom, dc.bounds.bottom);
  }
  if (dc.state.clipped) {
    // The clip is kept relative to the context's origin.
    LONG ox = dc.dcKind == DcKind::Surface ? dc.bounds.left : 0;
    LONG oy = dc.dcKind == DcKind::Surface ? dc.bounds.top : 0;
    area.left = std::max(area.left, dc.state.clip.left + ox);
    area.top = std::max(area.top, dc.state.clip.top + oy);
    area.right = std::min(area.right, dc.state.clip.right + ox);
    area.bottom = std::min(area.bottom, dc.state.clip.bottom + oy);
  }
  // Limits that do not overlap are collapsed to zero size, so callers never see a negative width
  // or height.
  if (area.right < area.left) area.right = area.left;
  if (area.bottom < area.top) area.bottom = area.top;
  return area;
}

uint32_t RawFor(const Surface& surface, COLORREF color) { return surface.RawOf(color & 0xFFFFFF); }

// Bit i of rop is the result for the pixel bits p, s and d that spell i in binary, p being the
// highest. 0xCC has bits 2, 3, 6 and 7 set, exactly those where s is 1, so the result is s. All 32
// bits are computed, with no mask for the pixel size.
uint32_t Rop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if ((rop >> i) & 1) {
      uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
      result |= term;
    }
  }
  return result;
}

uint32_t Rop2(int mode, uint32_t pen, uint32_t d, uint32_t mask) {
  // The binary digits of mode - 1 are the results for (pen, destination) = (1, 1), (1, 0),
  // (0, 1) and (0, 0), most significant first.
  int code = (mode - 1) & 15;
  // For R2_COPYPEN, 13, the code is 12, binary 1100, which keeps both pen terms and so gives the
  // pen. R2_XORPEN, 7, gives 0110, the exclusive or. The mask removes the high bits that the
  // complements set beyond the pixel.
  uint32_t result = 0;
  if (code & 8) result |= pen & d;
  if (code & 4) result |= pen & ~d;
  if (code & 2) result |= ~pen & d;
  if (code & 1) result |= ~pen & ~d;
  return result & mask;
}

// Accepts uncompressed DIBs only. A negative height marks a top-down image and is allowed, while
// zero sizes and sides above 0x8000 are refused, which bounds later size calculations and lets the
// height be negated without overflow.
bool ValidDibHeader(const BITMAPINFOHEADER& h) {
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB) {
    return false;
  }
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 0x8000 || h.biHeight > 0x8000 ||
      h.biHeight < -0x8000) {
    return false;
  }
  switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
  }
}

bool ColorTableOf(const BITMAPINFO* info, UINT usage, Dc* dc, std::vector<RGBQUAD>* colors) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  colors->clear();
  // Formats above 8 bits hold colours directly, so an empty table is the correct result and usage
  // is not checked.
  if (h.biBitCount > 8) return true;
  // A biClrUsed of 0 means the full table for the depth, for example 16 entries at 4 bits. The
  // limit of 256 stops a bad header from driving a long read.
  size_t count = h.biClrUsed != 0 ? h.biClrUsed : (1u << h.biBitCount);
  if (count > 256) return false;
  // The table begins after biSize bytes, not after the basic structure, because larger header
  // versions are accepted too.
  const auto* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
  if (usage == DIB_PAL_COLORS) {
    auto* palette = dc != nullptr ? FindAs<Palette>(dc->state.palette, Kind::Palette) : nullptr;
    for (size_t i = 0; i < count; ++i) {
      WORD index = 0;
      // Entries here are 16-bit indexes into the context's palette, copied bytewise so the table
      // needs no alignment. An index past the palette, or a missing palette, gives black.
      std::memcpy(&index, table + 2 * i, 2);
      RGBQUAD q{0, 0, 0, 0};
      if (palette != nullptr && index < palette->entries.size()) {
        const PALETTEENTRY& e = palette->entries[index];
        q = {e.peBlue, e.peGreen, e.peRed, 0};
      }
      colors->push_back(q);
    }
  } else if (usage == DIB_RGB_COLORS) {
    for (size_t i = 0; i < count; ++i) {
      RGBQUAD q;
      std::memcpy(&q, table + 4 * i, 4);
      q.rgbReserved = 0;
      colors->push_back(q);
    }
  } else {
    return false;
  }
  // Forces the table to one entry for each possible pixel value, so lookups cannot run past its
  // end. A 4-bit DIB with 10 colours gets 6 black entries, and surplus entries are cut off.
  colors->resize(size_t{1} << h.biBitCount, RGBQUAD{0, 0, 0, 0});
  return true;
}

}  // namespace platform::gdi

size_t platform::LiveGdiObjects() { return platform::gdi::LiveObjects(); }

using namespace platform::gdi;

HGDIOBJ GetStockObject(int which) { return Stock(which); }

HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ handle) {
  Dc* dc = FindDc(dcHandle);
  Object* object = Find(handle);
  if (dc == nullptr || object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ previous = nullptr;
  // Returns the handle that was replaced, so the caller can select it back later. Palettes and
  // contexts fall to the default case and change nothing.
  switch (object->kind) {
    case Kind::Pen:
      previous = dc->state.pen;
      dc->state.pen = handle;
      return previous;
    case Kind::Brush:
      previous = dc->state.brush;
      dc->state.brush = handle;
      return previous;
    case Kind::Font:
      previous = dc->state.font;
      dc->state.font = handle;
      return previous;
    case Kind::Bitmap: {
      auto* bitmap = static_cast<Bitmap*>(object);
      if (dc->dcKind != DcKind::Memory) return nullptr;
      // An ordinary bitmap belongs to one memory context at a time. Selecting it again into the
      // same context is allowed.
      if (bitmap->selectedInto != nullptr && bitmap->selectedInto != dc && !bitmap->stock) {
        return nullptr;
      }
      previous = dc->state.bitmap;
      // The old link is cleared before the new one is set. When the same bitmap is selected again,
      // the reverse order would leave it marked as unselected, and DeleteObject would then free it
      // while in use.
      if (auto* old = FindAs<Bitmap>(previous, Kind::Bitmap); old != nullptr && !old->stock) {
        old->selectedInto = nullptr;
      }
      if (!bitmap->stock) bitmap->selectedInto = dc;
      dc->state.bitmap = handle;
      return previous;
    }
    default: return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ handle) {
  Object* object = Find(handle);
  // Contexts must go through DeleteDC, which also releases the bitmap selected into them.
  if (object == nullptr || object->kind == Kind::Dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Deleting a stock object reports success but leaves it in place, since contexts share these
  // handles.
  if (object->stock) return TRUE;
  if (object->kind == Kind::Bitmap && static_cast<Bitmap*>(object)->selectedInto != nullptr) {
    return FALSE;  // still selected into a memory context
  }
  Unregister(handle);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle) {
  Object* object = Find(handle);
  if (object == nullptr) return 0;
  switch (object->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Palette: return OBJ_PAL;
    // Only memory contexts have a type of their own; surface and information contexts both report
    // OBJ_DC.
    case Kind::Dc: return static_cast<Dc*>(object)->dcKind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

HGDIOBJ GetCurrentObject(HDC dcHandle, UINT type) {
  Dc* dc = FindDc(dcHandle);
  if (dc == nullptr) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    case OBJ_PAL: return dc->state.palette;
    default: return nullptr;
  }
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
  Object* object = Find(handle);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A null buffer asks for the size needed, whatever size was passed. A buffer that is too small
  // gets nothing, not a partial record, and a larger one is filled only up to the record's length.
  auto give = [&](const void* record, int bytes) {
    if (buffer == nullptr) return bytes;
    if (size < bytes) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(buffer, record, static_cast<size_t>(bytes));
    return bytes;
  };
  switch (object->kind) {
    case Kind::Pen: {
      auto* pen = static_cast<Pen*>(object);
      LOGPEN record{static_cast<UINT>(pen->style), {pen->width, 0}, pen->color};
      return give(&record, sizeof record);
    }
    case Kind::Brush: {
      auto* brush = static_cast<Brush*>(object);
      LOGBRUSH record{brush->style, brush->color, static_cast<ULONG_PTR>(brush->hatch)};
      return give(&record, sizeof record);
    }
    case Kind::Font: return give(&static_cast<Font*>(object)->logfont, sizeof(LOGFONTW));
    case Kind::Palette: {
      // For a palette the record is just the number of entries; the colours are not returned.
      WORD count = static_cast<WORD>(static_cast<Palette*>(object)->entries.size());
      return give(&count, sizeof count);
    }
    case Kind::Bitmap: {
      auto* bitmap = static_cast<Bitmap*>(object);
      const Surface& s = *bitmap->surface;
      DIBSECTION record{};
      record.dsBm = {0,
                     s.width,
                     s.height,
                     s.stride,
                     1,
                     static_cast<WORD>(s.bpp),
                     bitmap->dibSection ? s.bits : nullptr};
      // The size argument picks the record: a DIB section gives the long form when there is room
      // for it and the plain BITMAP otherwise. A size query with size 0 therefore returns
      // sizeof(BITMAP).
      if (bitmap->dibSection && size >= static_cast<int>(sizeof(DIBSECTION))) {
        // The header carries the row order in the sign of its height, negative for top-down, while
        // the BITMAP part above holds the height as it is stored.
        record.dsBmih = {sizeof(BITMAPINFOHEADER),
                         s.width,
                         s.topDown ? -s.height : s.height,
                         1,
                         static_cast<WORD>(s.bpp),
                         BI_RGB,
                         static_cast<DWORD>(s.stride * s.height),
                         0,
                         0,
                         static_cast<DWORD>(s.bpp <= 8 ? s.colors.size() : 0),
                         0};
        return give(&record, sizeof record);
      }
      return give(&record.dsBm, sizeof(BITMAP));
    }
    case Kind::Dc: break;
  }
  return 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto pen = std::make_unique<Pen>();
  pen->style = style;
  // A negative width becomes 0 instead of failing the call.
  pen->width = width < 0 ? 0 : width;
  pen->color = color & 0xFFFFFF;
  return static_cast<HPEN>(Register(std::move(pen)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* record) {
  // The null test comes first because the others read the record. The hatch index is checked only
  // for hatched brushes, as other styles do not depend on it.
  if (record == nullptr ||
      (record->lbStyle != BS_SOLID && record->lbStyle != BS_NULL &&
       record->lbStyle != BS_HATCHED) ||
      (record->lbStyle == BS_HATCHED && record->lbHatch > HS_DIAGCROSS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto brush = std::make_unique<Brush>();
  brush->style = record->lbStyle;
  brush->color = record->lbColor & 0xFFFFFF;
  brush->hatch = static_cast<int>(record->lbHatch);
  return static_cast<HBRUSH>(Register(std::move(brush)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH record{BS_SOLID, color, 0};
  return CreateBrushIndirect(&record);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  // Negative values are refused before the cast to an unsigned type; CreateBrushIndirect checks
  // the upper limit.
  if (hatch < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGBRUSH record{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
  return CreateBrushIndirect(&record);
}

HFONT CreateFontIndirectW(const LOGFONTW* record) {
  if (record == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto font = std::make_unique<Font>();
  font->logfont = *record;
  // The caller's name may fill the whole array, so the last character is overwritten with a
  // terminator. Font::Face measures the name and relies on finding one.
  font->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(Register(std::move(font)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) {
  LOGFONTW record{};
  record.lfHeight = height;
  record.lfWidth = width;
  record.lfEscapement = escapement;
  record.lfOrientation = orientation;
  record.lfWeight = weight;
  // Flags are compared with 0 before narrowing, since a plain cast would turn a value such as
  // 0x100 into 0.
  record.lfItalic = static_cast<BYTE>(italic != 0);
  record.lfUnderline = static_cast<BYTE>(underline != 0);
  record.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  record.lfCharSet = static_cast<BYTE>(charSet);
  record.lfOutPrecision = static_cast<BYTE>(outPrecision);
  record.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  record.lfQuality = static_cast<BYTE>(quality);
  record.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // CopyWide is given the array size as its limit. With a null name the face name stays zeroed
  // from the initialisation above.
  if (faceName != nullptr) {
    platform::CopyWide(record.lfFaceName, LF_FACESIZE,
                       std::u16string_view(faceName, platform::WideLength(faceName)));
  }
  return CreateFontIndirectW(&record);
}
