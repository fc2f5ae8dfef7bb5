// GDI objects behind the handles, the device context record and the registry that keeps
// them. Every handle is looked up here; one that is not registered is refused.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "../fonts/font_library.h"
#include "platform/wingdi.h"
#include "surface.h"

namespace platform::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Palette, Dc };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 0;
  COLORREF color = 0;
};

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
};

struct Font : Object {
  Font() : Object(Kind::Font) {}
  LOGFONTW logfont{};
  bool resolved = false;
  fonts::ResolvedFace face;
  // Scaled fonts by (em pixels, width pixels, angle in tenths).
  std::map<std::tuple<int, int, int>, std::unique_ptr<fonts::ScaledFont>> scaled;
  std::map<int, int> emForCell;  // cell height -> character height, in pixels
  const fonts::ResolvedFace& Face();
  fonts::ScaledFont* Scaled(int emPixels, int widthPixels, int angleTenths);
};

struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  std::shared_ptr<Surface> surface;
  bool dibSection = false;
  void* selectedInto = nullptr;  // the memory context holding it
};

struct Palette : Object {
  Palette() : Object(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

enum class DcKind { Information, Memory, Surface };

struct DcState {
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  HGDIOBJ bitmap = nullptr;
  HGDIOBJ palette = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int stretchMode = BLACKONWHITE;
  int rop2 = R2_COPYPEN;
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  POINT viewportOrg{0, 0};
  SIZE windowExt{1, 1};
  SIZE viewportExt{1, 1};
  POINT current{0, 0};
  bool clipped = false;
  RECT clip{0, 0, 0, 0};  // device coordinates, when clipped
};

// What a context reports through GetDeviceCaps.
struct DeviceCaps {
  int technology = DT_RASDISPLAY;
  int horzRes = 1024;
  int vertRes = 768;
  int horzSize = 270;  // millimetres
  int vertSize = 203;
  int bitsPixel = 32;
  int logPixelsX = 96;
  int logPixelsY = 96;
  int physicalWidth = 0;
  int physicalHeight = 0;
  int offsetX = 0;
  int offsetY = 0;
  bool palette = false;
};

struct Dc : Object {
  Dc() : Object(Kind::Dc) {}
  DcKind dcKind = DcKind::Information;
  DeviceCaps caps;
  std::shared_ptr<Surface> target;  // Surface contexts draw here; memory ones on the bitmap
  RECT bounds{0, 0, 0, 0};          // Surface contexts: the part of the target they own
  DcState state;
  std::vector<DcState> saved;
  Surface* Target() const;  // nullptr for information contexts
};

// Registry.
HGDIOBJ Register(std::unique_ptr<Object> object);
Object* Find(HGDIOBJ handle);
template <typename T>
T* FindAs(HGDIOBJ handle, Kind kind) {
  Object* o = Find(handle);
  return o != nullptr && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline Dc* FindDc(HDC dc) { return FindAs<Dc>(dc, Kind::Dc); }
void Unregister(HGDIOBJ handle);
HGDIOBJ Stock(int which);
HGDIOBJ StockMonoBitmap();
size_t LiveObjects();

// Coordinates.
POINT ToDevice(const DcState& state, int x, int y);
POINT ToLogical(const DcState& state, int x, int y);
int ScaleY(const DcState& state, int length);  // a logical height as device pixels
int ScaleX(const DcState& state, int length);
// The rectangle of the target a drawing call may touch: target bounds, context bounds and
// clip. Empty for information contexts.
RECT DrawableArea(const Dc& dc);

// Colours.
uint32_t RawFor(const Surface& surface, COLORREF color);
uint32_t Rop3(uint8_t rop, uint32_t pattern, uint32_t source, uint32_t destination);
uint32_t Rop2(int mode, uint32_t pen, uint32_t destination, uint32_t mask);

// Contexts for the window manager: one drawing on a window's pixels (origin at the
// window's top-left corner), and the screen's capabilities.
HDC CreateSurfaceDc(std::shared_ptr<Surface> surface, RECT bounds);
DeviceCaps ScreenCaps();
void SetScreenBitsPerPixel(int bits);
// A DIB colour table: the header's colours, or palette indices resolved by the context.
bool ColorTableOf(const BITMAPINFO* info, UINT usage, Dc* dc, std::vector<RGBQUAD>* colors);
// Checks a DIB header: size, planes, bit count, compression, dimensions.
bool ValidDibHeader(const BITMAPINFOHEADER& header);

}  // namespace platform::gdi
