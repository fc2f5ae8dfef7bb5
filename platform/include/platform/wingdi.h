// GDI in user mode: device contexts (screen, printer by the "WINSPOOL" driver name, memory,
// window and owner-draw item contexts), bitmaps and DIB sections, pens, brushes, fonts with
// escapement, text, palettes, bit-block transfers with raster operations and stretching.
// Drawing lands in real pixels of the bitmap or window surface the context draws on.
#pragma once

#include <cstddef>

#include "platform/devmode.h"
#include "platform/windef.h"

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
  WORD bfType;  // "BM"
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(offsetof(BITMAPFILEHEADER, bfOffBits) == 10);

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows are stored top row first
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(offsetof(BITMAPINFOHEADER, biBitCount) == 14);
static_assert(offsetof(BITMAPINFOHEADER, biClrUsed) == 32);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];  // the colour table runs on past the record
};

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;  // the colour table holds 16-bit palette indices
inline constexpr DWORD CBM_INIT = 0x4;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

inline constexpr size_t LF_FACESIZE = 32;
struct LOGFONTW {
  LONG lfHeight;  // < 0: character (em) height, > 0: cell height, 0: default
  LONG lfWidth;
  LONG lfEscapement;   // tenths of a degree, counter-clockwise
  LONG lfOrientation;  // ignored: glyphs turn with the escapement
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTW) == 92);
static_assert(offsetof(LOGFONTW, lfFaceName) == 28);

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

struct ENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[64];
  WCHAR elfStyle[32];
  WCHAR elfScript[32];
};

struct NEWTEXTMETRICW {
  TEXTMETRICW tm;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};

// The callback sees an ENUMLOGFONTEXW and a NEWTEXTMETRICW behind the two pointers; a zero
// result stops the enumeration.
using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType,
                              LPARAM parameter);
inline constexpr DWORD RASTER_FONTTYPE = 0x1;
inline constexpr DWORD DEVICE_FONTTYPE = 0x2;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x4;

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];  // runs on past the record
};
inline constexpr BYTE PC_RESERVED = 0x1;
inline constexpr BYTE PC_EXPLICIT = 0x2;
inline constexpr BYTE PC_NOCOLLAPSE = 0x4;

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};

// Font weights, character sets, precisions, qualities, pitch and family.
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;  // set for variable pitch, as the platform does
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Pen and brush styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

// GetObjectType / GetCurrentObject kinds.
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_DC = 3;
inline constexpr UINT OBJ_PAL = 5;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr UINT OBJ_MEMDC = 10;

// Background modes, text alignment, text-out options.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
inline constexpr UINT ETO_OPAQUE = 0x2;
inline constexpr UINT ETO_CLIPPED = 0x4;

// DrawTextW formats.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_NOCLIP = 0x100;
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;

// Mapping modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Stretch modes.
inline constexpr int BLACKONWHITE = 1;  // eliminated pixels are ANDed
inline constexpr int WHITEONBLACK = 2;  // eliminated pixels are ORed
inline constexpr int COLORONCOLOR = 3;  // eliminated pixels are dropped
inline constexpr int HALFTONE = 4;      // eliminated pixels are averaged
inline constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
inline constexpr int STRETCH_ORSCANS = WHITEONBLACK;
inline constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
inline constexpr int STRETCH_HALFTONE = HALFTONE;

// Ternary raster operations (operation index in bits 16..23).
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Binary raster operations for pens.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_WHITE = 16;

// GetDeviceCaps indices and values.
inline constexpr int DRIVERVERSION = 0;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int NUMRESERVED = 106;
inline constexpr int COLORRES = 108;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int RC_BITBLT = 0x1;
inline constexpr int RC_PALETTE = 0x100;
inline constexpr int RC_DIBTODEV = 0x200;
inline constexpr int RC_STRETCHBLT = 0x800;
inline constexpr int RC_STRETCHDIB = 0x2000;

extern "C" {

// Device contexts. CreateDCW knows the drivers "DISPLAY" (the screen) and "WINSPOOL" (a
// printer of the printer store, by its name; the settings record gives its resolution and
// paper). A printer or screen context is an information context: it measures, enumerates
// and serves as the model of compatible memory contexts, but draws nothing itself.
QD_PLATFORM_API HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port,
                              const DEVMODEW* settings);
QD_PLATFORM_API HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR port,
                              const DEVMODEW* settings);
QD_PLATFORM_API HDC CreateCompatibleDC(HDC model);
QD_PLATFORM_API BOOL DeleteDC(HDC dc);
QD_PLATFORM_API int GetDeviceCaps(HDC dc, int index);
QD_PLATFORM_API int SaveDC(HDC dc);
QD_PLATFORM_API BOOL RestoreDC(HDC dc, int saved);  // negative: relative to the newest

// Objects.
QD_PLATFORM_API HGDIOBJ GetStockObject(int which);
QD_PLATFORM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
QD_PLATFORM_API BOOL DeleteObject(HGDIOBJ object);
QD_PLATFORM_API int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
QD_PLATFORM_API DWORD GetObjectType(HGDIOBJ object);
QD_PLATFORM_API HGDIOBJ GetCurrentObject(HDC dc, UINT type);
QD_PLATFORM_API HPEN CreatePen(int style, int width, COLORREF color);
QD_PLATFORM_API HBRUSH CreateSolidBrush(COLORREF color);
QD_PLATFORM_API HBRUSH CreateHatchBrush(int hatch, COLORREF color);
QD_PLATFORM_API HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
QD_PLATFORM_API HFONT CreateFontW(int height, int width, int escapement, int orientation,
                                  int weight, DWORD italic, DWORD underline, DWORD strikeOut,
                                  DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                                  DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName);
QD_PLATFORM_API HFONT CreateFontIndirectW(const LOGFONTW* font);

// Bitmaps. A DDB made by CreateBitmap with 1 plane and 1 bit is monochrome (0 black, 1
// white); CreateCompatibleBitmap and CreateDIBitmap follow the format of the context, so a
// fresh memory context (holding its 1 × 1 monochrome bitmap) gives monochrome bitmaps.
QD_PLATFORM_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                                     const void* bits);
QD_PLATFORM_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
QD_PLATFORM_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                         HANDLE section, DWORD offset);
QD_PLATFORM_API HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init,
                                       const void* bits, const BITMAPINFO* info, UINT usage);
QD_PLATFORM_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                              BITMAPINFO* info, UINT usage);
QD_PLATFORM_API int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                              const BITMAPINFO* info, UINT usage);
QD_PLATFORM_API COLORREF GetPixel(HDC dc, int x, int y);
QD_PLATFORM_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// Attributes.
QD_PLATFORM_API COLORREF SetTextColor(HDC dc, COLORREF color);
QD_PLATFORM_API COLORREF GetTextColor(HDC dc);
QD_PLATFORM_API COLORREF SetBkColor(HDC dc, COLORREF color);
QD_PLATFORM_API COLORREF GetBkColor(HDC dc);
QD_PLATFORM_API int SetBkMode(HDC dc, int mode);
QD_PLATFORM_API int GetBkMode(HDC dc);
QD_PLATFORM_API UINT SetTextAlign(HDC dc, UINT align);
QD_PLATFORM_API UINT GetTextAlign(HDC dc);
QD_PLATFORM_API int SetStretchBltMode(HDC dc, int mode);
QD_PLATFORM_API int GetStretchBltMode(HDC dc);
QD_PLATFORM_API int SetROP2(HDC dc, int mode);
QD_PLATFORM_API int GetROP2(HDC dc);

// Coordinates: device = (logical - window origin) × viewport extent / window extent +
// viewport origin. MM_TEXT keeps both extents at 1.
QD_PLATFORM_API int SetMapMode(HDC dc, int mode);
QD_PLATFORM_API int GetMapMode(HDC dc);
QD_PLATFORM_API BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
QD_PLATFORM_API BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
QD_PLATFORM_API BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous);
QD_PLATFORM_API BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous);
QD_PLATFORM_API BOOL GetWindowOrgEx(HDC dc, LPPOINT origin);
QD_PLATFORM_API BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
QD_PLATFORM_API BOOL GetWindowExtEx(HDC dc, LPSIZE extent);
QD_PLATFORM_API BOOL GetViewportExtEx(HDC dc, LPSIZE extent);
QD_PLATFORM_API BOOL LPtoDP(HDC dc, LPPOINT points, int count);
QD_PLATFORM_API BOOL DPtoLP(HDC dc, LPPOINT points, int count);
QD_PLATFORM_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
QD_PLATFORM_API int GetClipBox(HDC dc, LPRECT box);

// Lines and areas.
QD_PLATFORM_API BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
QD_PLATFORM_API BOOL LineTo(HDC dc, int x, int y);
QD_PLATFORM_API BOOL Polyline(HDC dc, const POINT* points, int count);
QD_PLATFORM_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
QD_PLATFORM_API BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// Transfers. Colour to monochrome: pixels of the source context's background colour become
// 1 (white), all others 0. Monochrome to colour: 0 becomes the destination's text colour,
// 1 its background colour. A monochrome DIB section gives its colour table instead.
QD_PLATFORM_API BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source,
                            int sourceX, int sourceY, DWORD rop);
QD_PLATFORM_API BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source,
                                int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                DWORD rop);
// Source rectangle in DIB coordinates: from the bottom-left corner for bottom-up DIBs, from
// the top-left for top-down ones. Returns the number of lines drawn, 0 on failure.
QD_PLATFORM_API int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX,
                                  int sourceY, int sourceWidth, int sourceHeight, const void* bits,
                                  const BITMAPINFO* info, UINT usage, DWORD rop);

// Text.
QD_PLATFORM_API BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
QD_PLATFORM_API BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                                 UINT count, const INT* advances);
QD_PLATFORM_API BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
QD_PLATFORM_API BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
QD_PLATFORM_API int GetTextFaceW(HDC dc, int count, LPWSTR face);
QD_PLATFORM_API int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
// Every installed TrueType family once (family name empty or null), or the styles of one
// family.
QD_PLATFORM_API int EnumFontFamiliesExW(HDC dc, LOGFONTW* filter, FONTENUMPROCW callback,
                                        LPARAM parameter, DWORD flags);
QD_PLATFORM_API int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW callback,
                                      LPARAM parameter);

// Palettes. DIB_PAL_COLORS transfers look their colours up in the context's palette.
QD_PLATFORM_API HPALETTE CreatePalette(const LOGPALETTE* palette);
QD_PLATFORM_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
QD_PLATFORM_API UINT RealizePalette(HDC dc);
QD_PLATFORM_API UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count,
                                       PALETTEENTRY* entries);
QD_PLATFORM_API COLORREF GetNearestColor(HDC dc, COLORREF color);

}  // extern "C"
