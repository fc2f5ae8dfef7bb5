// Pixel transfers of user-mode GDI: raster operations, stretch modes, DIB coordinates,
// monochrome conversions (the logo's white-transparent drawing), 1-bit DIB sections,
// palettes and the screen's capabilities.
#include <cstring>

#include "ui_test_support.h"

namespace uitest {
namespace {

// The 256 entries follow the header directly, as in BITMAPINFO, so the address of a Dib can be
// cast to BITMAPINFO* for colour tables of up to 8 bits per pixel.
struct Dib {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

// The sign of height passes through unchanged and picks the row order: positive is bottom-up,
// negative top-down. The image size may stay 0 because BI_RGB is uncompressed.
Dib Header(int width, int height, int bits) {
  Dib d{};
  d.header = {
      sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 0, 0};
  return d;
}

// A memory context holding a 32-bit DIB section.
struct Surface {
  // The negated height makes the section top-down, so row 0 in memory is the top row and At and
  // Put can index by y * w + x. Rows of 32-bit pixels need no padding.
  Surface(int width, int height) : w(width) {
    dc = CreateCompatibleDC(nullptr);
    Dib info = Header(width, -height, 32);
    bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                              reinterpret_cast<void**>(&bits), nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
  // first. The memory behind bits goes away with the bitmap.
  ~Surface() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Masks off the top byte, which BI_RGB leaves without meaning, so expected values can be written
  // as 0xRRGGBB. Coordinates are not checked.
  uint32_t At(int x, int y) const { return bits[static_cast<size_t>(y) * w + x] & 0xFFFFFF; }
  void Put(int x, int y, uint32_t rgb) { bits[static_cast<size_t>(y) * w + x] = rgb; }
  int w;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  uint32_t* bits = nullptr;
};

// A COLORREF keeps red in its low byte, while the section's pixels keep blue there: 0x3355AA
// becomes 0x00AA5533.
COLORREF Ref(uint32_t rgb) { return RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

TEST(GdiTransfer, TernaryRasterOperations) {
  // The bits of S, D and P overlap in part, so different operations give different results: S ^ D
  // is 0x33A566 and S & ~D is 0x00A044. M cuts the high bits that ~ sets, to match what At
  // returns.
  const uint32_t S = 0x00F0CC, D = 0x3355AA, P = 0x0F0F0F, M = 0xFFFFFF;
  struct Case {
    const char* name;
    DWORD rop;
    uint32_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, S},           {"SRCPAINT", SRCPAINT, S | D},
      {"SRCAND", SRCAND, S & D},         {"SRCINVERT", SRCINVERT, S ^ D},
      {"SRCERASE", SRCERASE, S & ~D & M}, {"NOTSRCCOPY", NOTSRCCOPY, ~S & M},
      {"NOTSRCERASE", NOTSRCERASE, ~(S | D) & M}, {"MERGECOPY", MERGECOPY, P & S},
      {"MERGEPAINT", MERGEPAINT, (~S | D) & M},   {"PATCOPY", PATCOPY, P},
      {"PATINVERT", PATINVERT, P ^ D},   {"PATPAINT", PATPAINT, (P | ~S | D) & M},
      {"DSTINVERT", DSTINVERT, ~D & M},  {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, M},
  };
  // clang-format on
  Surface source(1, 1), target(1, 1);
  source.Put(0, 0, S);
  HBRUSH pattern = CreateSolidBrush(Ref(P));
  // MERGECOPY, MERGEPAINT's neighbours PATCOPY, PATINVERT and PATPAINT take P from the brush
  // selected in the destination context, not the source.
  SelectObject(target.dc, pattern);
  for (const Case& c : cases) {
    // The previous operation overwrote the pixel, so D is put back before the next one.
    target.Put(0, 0, D);
    ASSERT_TRUE(BitBlt(target.dc, 0, 0, 1, 1, source.dc, 0, 0, c.rop)) << c.name;
    EXPECT_EQ(target.At(0, 0), c.expected) << c.name;
  }
  // A stock brush takes the pattern's place so that the pattern is free to be deleted; stock
  // objects need no deletion.
  SelectObject(target.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pattern);
}

TEST(GdiTransfer, CopiesWithinOneBitmapReadThePixelsAsTheyWere) {
  Surface s(3, 3);
  for (int y = 0; y < 3; ++y) {
    // The rows become 10 20 30, 40 50 60 and 70 80 90 in hexadecimal, so a value tells which pixel
    // it came from.
    for (int x = 0; x < 3; ++x) s.Put(x, y, static_cast<uint32_t>(0x10 * (y * 3 + x + 1)));
  }
  // The rows are now 10, 10 and 40 in their first column. Copying row by row from the top without
  // regard to the overlap would read row 1 after it was overwritten and leave 0x10 in row 2.
  BitBlt(s.dc, 0, 1, 3, 2, s.dc, 0, 0, SRCCOPY);     // down by one row
  // Row 2 goes from 40 50 60 to 40 ~40 ~50. If column 1 were written before it was read, column 2
  // would hold 0x40 inverted twice instead of ~0x50.
  BitBlt(s.dc, 1, 0, 2, 3, s.dc, 0, 0, NOTSRCCOPY);  // right by one column, inverted
  EXPECT_EQ(s.At(0, 1), 0x10u);
  EXPECT_EQ(s.At(0, 2), 0x40u);
  EXPECT_EQ(s.At(1, 2), ~0x40u & 0xFFFFFF);
  EXPECT_EQ(s.At(2, 2), ~0x50u & 0xFFFFFF);
}

TEST(GdiTransfer, StretchModesDecideWhatShrinkingKeeps) {
  // One row: black, white, white, mid grey; shrunk to a single pixel.
  uint8_t bits[12] = {0, 0, 0, 255, 255, 255, 255, 255, 255, 0x40, 0x40, 0x40};
  // Four pixels of 3 bytes make 12, already a multiple of 4, so the row needs no padding.
  Dib info = Header(4, 1, 24);
  struct Case {
    int mode;
    uint32_t expected;
  };
  // BLACKONWHITE combines the pixels with AND, WHITEONBLACK with OR. COLORONCOLOR drops pixels and
  // here keeps the first. HALFTONE averages: (0 + 255 + 255 + 64) / 4 is 143.5, cut to 143 or
  // 0x8F.
  const Case cases[] = {{BLACKONWHITE, 0x000000},
                        {WHITEONBLACK, 0xFFFFFF},
                        {COLORONCOLOR, 0x000000},
                        {HALFTONE, 0x8F8F8F}};
  for (const Case& c : cases) {
    Surface target(1, 1);
    SetStretchBltMode(target.dc, c.mode);
    EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 1, 1, 0, 0, 4, 1, bits,
                            reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY),
              1);
    EXPECT_EQ(target.At(0, 0), c.expected) << "mode " << c.mode;
  }
  // Enlarging repeats pixels; a negative width mirrors.
  Surface wide(8, 1);
  SetStretchBltMode(wide.dc, COLORONCOLOR);
  // Starting at x 7 with width -8 covers the columns from 7 down to 0. Source pixel 0 (black)
  // lands on 7 and 6, source pixel 3 (grey) on 1 and 0.
  StretchDIBits(wide.dc, 7, 0, -8, 1, 0, 0, 4, 1, bits, reinterpret_cast<BITMAPINFO*>(&info),
                DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(wide.At(0, 0), 0x404040u);
  EXPECT_EQ(wide.At(1, 0), 0x404040u);
  EXPECT_EQ(wide.At(6, 0), 0x000000u);
  EXPECT_EQ(wide.At(7, 0), 0x000000u);
}

TEST(GdiTransfer, DibSourceRectanglesStartAtTheBottomOfBottomUpDibs) {
  // Two rows in memory: red first, then blue.
  uint8_t bits[8] = {0, 0, 255, 0, 255, 0, 0, 0};
  // Bytes are stored blue, green, red, and a 3-byte row is padded to 4, so the second row starts
  // at bits[4]. Both heights must give the same colours for the same source y.
  for (int height : {2, -2}) {
    Dib info = Header(1, height, 24);
    Surface target(1, 1);
    StretchDIBits(target.dc, 0, 0, 1, 1, 0, 0, 1, 1, bits, reinterpret_cast<BITMAPINFO*>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
    // Bottom-up: y 0 is the bottom row, stored first (red). Top-down: the top row, also first.
    EXPECT_EQ(target.At(0, 0), 0xFF0000u) << "height " << height;
    StretchDIBits(target.dc, 0, 0, 1, 1, 0, 1, 1, 1, bits, reinterpret_cast<BITMAPINFO*>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(target.At(0, 0), 0x0000FFu) << "height " << height;
  }
  Dib bad = Header(1, 1, 24);
  // The value 1 is BI_RLE8. The return value is the number of scan lines copied, so a refusal
  // shows as 0.
  bad.header.biCompression = 1;
  Surface target(1, 1);
  EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 1, 1, 0, 0, 1, 1, bits,
                          reinterpret_cast<BITMAPINFO*>(&bad), DIB_RGB_COLORS, SRCCOPY),
            0)
      << "compressed DIBs are refused";
}

TEST(GdiTransfer, OneBitTopDownDibSection) {
  HDC dc = CreateCompatibleDC(nullptr);
  // Sixteen 1-bit pixels fill 2 bytes, padded to 4, so row 1 starts at bits[4].
  Dib info = Header(16, -2, 1);
  // Index 0 is black and 1 white; colours drawn later are reduced to one of these two.
  info.colors[0] = {0, 0, 0, 0};
  info.colors[1] = {255, 255, 255, 0};
  uint8_t* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    reinterpret_cast<void**>(&bits), nullptr, 0);
  ASSERT_NE(bits, nullptr);
  DIBSECTION section{};
  // GetObjectW returns the number of bytes written, which shows that the whole DIBSECTION was
  // filled and not just its leading BITMAP.
  ASSERT_EQ(GetObjectW(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmWidthBytes, 4) << "rows are padded to 4 bytes";
  EXPECT_EQ(section.dsBmih.biHeight, -2);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SetPixel(dc, 0, 0, RGB(255, 255, 255));
  // Pixel 9 of row 1 is in byte 4 + 9 / 8 = 5 with mask 0x80 >> 1 = 0x40. Pixel 10 would add 0x20,
  // so an exact 0x40 also shows that the dark grey stayed 0.
  SetPixel(dc, 9, 1, RGB(200, 200, 200));
  SetPixel(dc, 10, 1, RGB(40, 40, 40));
  EXPECT_EQ(bits[0], 0x80) << "the leftmost pixel is the most significant bit, top row first";
  EXPECT_EQ(bits[4 + 1], 0x40) << "light grey becomes white, dark grey black";
  EXPECT_EQ(GetPixel(dc, 9, 1), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(GdiTransfer, LogoDrawnWithWhiteTransparent) {
  // A 2 × 1 logo: red and white. The destination is green.
  Surface logo(2, 1), target(2, 1);
  logo.Put(0, 0, 0xFF0000);
  logo.Put(1, 0, 0xFFFFFF);
  target.Put(0, 0, 0x00FF00);
  target.Put(1, 0, 0x00FF00);
  HDC maskDc = CreateCompatibleDC(target.dc);
  // One plane of one bit per pixel makes a monochrome bitmap, which lets the blit below turn
  // colours into a mask.
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  // When a colour source is copied to a monochrome target, pixels equal to the source context's
  // background colour become 1 and the others 0.
  COLORREF oldLogoBk = SetBkColor(logo.dc, RGB(255, 255, 255));
  BitBlt(maskDc, 0, 0, 2, 1, logo.dc, 0, 0, SRCCOPY);  // white becomes 1
  EXPECT_EQ(GetPixel(maskDc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(maskDc, 1, 0), RGB(255, 255, 255));
  // In the other direction the destination's colours count: mask bits of 1 expand to its
  // background colour and 0 to its text colour. White and black make SRCAND keep or clear a pixel.
  COLORREF oldTargetBk = SetBkColor(target.dc, RGB(255, 255, 255));
  SetTextColor(target.dc, RGB(0, 0, 0));
  // XOR, AND, XOR. Under the red pixel the mask is 0, so the AND clears it and the last XOR writes
  // red. Under the white one 00FF00 becomes FF00FF, passes the AND and returns to 00FF00.
  StretchBlt(target.dc, 0, 0, 2, 1, logo.dc, 0, 0, 2, 1, SRCINVERT);
  StretchBlt(target.dc, 0, 0, 2, 1, maskDc, 0, 0, 2, 1, SRCAND);
  StretchBlt(target.dc, 0, 0, 2, 1, logo.dc, 0, 0, 2, 1, SRCINVERT);
  EXPECT_EQ(target.At(0, 0), 0xFF0000u) << "the logo's colour";
  EXPECT_EQ(target.At(1, 0), 0x00FF00u) << "white lets the background through";
  SetBkColor(target.dc, oldTargetBk);
  SetBkColor(logo.dc, oldLogoBk);
  SelectObject(maskDc, oldMask);
  DeleteObject(mask);
  DeleteDC(maskDc);
}

TEST(GdiTransfer, PaletteIndicesAndTheScreensColours) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1) << "a true-colour screen has no palette";
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
  ReleaseDC(nullptr, screen);
  // The depth outlives this call and affects screen contexts obtained later, hence the new GetDC
  // and the return to 32 below.
  platform::ui::SetScreenBitsPerPixel(8);
  screen = GetDC(nullptr);
  // On a palette screen NUMCOLORS counts the 20 reserved system colours, not the 256 entries of
  // the palette.
  EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), 20);
  EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
  EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
  ReleaseDC(nullptr, screen);
  platform::ui::SetScreenBitsPerPixel(32);

  // LOGPALETTE declares just one entry, so a local struct with the same layout makes room for two.
  // The version must be 0x300.
  struct {
    WORD version, count;
    PALETTEENTRY entries[2];
  } logical = {0x300, 2, {{10, 20, 30, PC_NOCOLLAPSE}, {200, 100, 50, PC_NOCOLLAPSE}}};
  HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
  ASSERT_NE(palette, nullptr);
  Surface target(2, 1);
  HPALETTE previous = SelectPalette(target.dc, palette, FALSE);
  EXPECT_NE(previous, nullptr);
  EXPECT_EQ(RealizePalette(target.dc), 2u);
  // An 8-bit DIB whose colour table holds palette indices 1 and 0.
  struct {
    // The header's colour count is 2. With DIB_PAL_COLORS the table after it holds 16-bit indices
    // into the palette selected in the target context, not RGBQUADs.
    BITMAPINFOHEADER header;
    WORD indices[2];
  } info{{sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0}, {1, 0}};
  // Pixel 0 goes through indices[0] = 1 to palette entry 1, (200, 100, 50) or 0xC86432; pixel 1
  // goes to entry 0. The last two bytes pad the row.
  uint8_t pixels[4] = {0, 1, 0, 0};
  StretchDIBits(target.dc, 0, 0, 2, 1, 0, 0, 2, 1, pixels, reinterpret_cast<BITMAPINFO*>(&info),
                DIB_PAL_COLORS, SRCCOPY);
  EXPECT_EQ(target.At(0, 0), 0xC86432u) << "table entry 0 names palette entry 1";
  EXPECT_EQ(target.At(1, 0), 0x0A141Eu);
  // The palette must leave the context before it is deleted.
  SelectPalette(target.dc, previous, FALSE);
  EXPECT_TRUE(DeleteObject(palette));
  struct {
    WORD version, count;
  } empty = {0x300, 0};
  EXPECT_EQ(CreatePalette(reinterpret_cast<LOGPALETTE*>(&empty)), nullptr);
}

TEST(GdiTransfer, LinesRectanglesAndFills) {
  Surface s(10, 10);
  RECT all{0, 0, 10, 10};
  FillRect(s.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // A pen of width 0 draws lines one pixel wide.
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(s.dc, pen), oldBrush = SelectObject(s.dc, brush);
  // The right and bottom edges are exclusive: the outline runs over x 1 to 5 and y 1 to 4, leaving
  // x 2 to 4 and y 2 to 3 for the brush.
  Rectangle(s.dc, 1, 1, 6, 5);
  EXPECT_EQ(s.At(1, 1), 0xFF0000u) << "outline";
  EXPECT_EQ(s.At(5, 4), 0xFF0000u) << "the outline's last pixel is right - 1, bottom - 1";
  EXPECT_EQ(s.At(6, 5), 0xFFFFFFu);
  EXPECT_EQ(s.At(3, 3), 0x0000FFu) << "filled inside";
  MoveToEx(s.dc, 0, 8, nullptr);
  LineTo(s.dc, 4, 8);
  EXPECT_EQ(s.At(3, 8), 0xFF0000u);
  EXPECT_EQ(s.At(4, 8), 0xFFFFFFu) << "a line leaves out its end point";
  SelectObject(s.dc, oldPen);
  SelectObject(s.dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  // Deleting a system brush reports success without effect; the fill below still gets the
  // highlight colour.
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_HIGHLIGHT))) << "the system keeps its brushes";
  RECT box{7, 7, 9, 9};
  // FillRect accepts a system colour index plus 1 in place of a brush handle; the added 1 keeps
  // index 0 apart from a null handle.
  EXPECT_EQ(
      FillRect(s.dc, &box, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_HIGHLIGHT + 1))),
      1);
  EXPECT_EQ(s.At(8, 8), 0x000080u) << "a system colour index stands for its brush";
}

}  // namespace
}  // namespace uitest
