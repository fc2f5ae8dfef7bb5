// Text in user-mode GDI: metrics and extents, alignment with escapement (the stamp's
// bottom-centre placement), a 1-bit page bitmap as the watermark renders it, font fallback
// and the enumeration of installed families.
#include <set>

#include "platform/kernel32.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "temp_home.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// A memory context on a white 32-bit DIB section.
struct Canvas {
  // The negative height makes the bitmap top-down, so row 0 is the top one. At 32 bits a pixel the
  // rows need no padding, and pixel (x, y) is simply bits[y * w + x].
  Canvas(int width, int height) : w(width), h(height) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap =
        CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
  }
  ~Canvas() {
    // A bitmap has to be out of its context before it is deleted, so the former one goes back in
    // first and the context goes last.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // The mask drops the top byte, which holds no colour. The coordinates are not checked and must
  // lie inside the canvas.
  bool Inked(int x, int y) const {
    return (bits[static_cast<size_t>(y) * w + x] & 0xFFFFFF) != 0xFFFFFF;
  }
  // Returns the bounding box of all pixels that are not white, with right and bottom exclusive: a
  // single pixel at (3, 5) gives 3, 5, 4, 6. The box starts inside out, so a blank canvas yields
  // left greater than right.
  RECT Ink() const {
    RECT r{w, h, -1, -1};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!Inked(x, y)) continue;
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
    }
    return r;
  }
  // The struct owns its context and bitmap; a copy would release both a second time.
  int w, h;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  uint32_t* bits = nullptr;
};

// The escapement is in tenths of a degree, counter-clockwise. The caller owns the font and must
// select it out of any context before deleting it.
HFONT Font(int height, int escapement, const char16_t* face = u"DejaVu Sans",
           int weight = FW_NORMAL, bool italic = false) {
  return CreateFontW(height, 0, escapement, 0, weight, italic, 0, 0, DEFAULT_CHARSET,
                     OUT_TT_ONLY_PRECIS, 0, 0, 0, face);
}

TEST(GdiText, MetricsAndExtentsFollowTheFontHeight) {
  Canvas canvas(10, 10);
  HFONT cell = Font(20, 0), em = Font(-20, 0);
  TEXTMETRICW tm{};
  SelectObject(canvas.dc, cell);
  ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
  EXPECT_NEAR(tm.tmHeight, 20, 1) << "a positive height is the cell";
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  SelectObject(canvas.dc, em);
  ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
  EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 20, 1) << "a negative height is the character";
  SIZE wide{}, narrow{}, both{}, a{}, b{};
  GetTextExtentPoint32W(canvas.dc, u"W", 1, &wide);
  GetTextExtentPoint32W(canvas.dc, u"i", 1, &narrow);
  GetTextExtentPoint32W(canvas.dc, u"ab", 2, &both);
  GetTextExtentPoint32W(canvas.dc, u"a", 1, &a);
  GetTextExtentPoint32W(canvas.dc, u"b", 1, &b);
  EXPECT_GT(wide.cx, narrow.cx);
  // The sum holds only if no kerning is applied between the two letters.
  EXPECT_EQ(both.cx, a.cx + b.cx);
  EXPECT_EQ(both.cy, tm.tmHeight);
  // Logical units follow the mapping: a window extent twice the viewport halves the extents.
  SetMapMode(canvas.dc, MM_ANISOTROPIC);
  // One logical unit is now half a pixel. The 40-unit font is therefore as large on the canvas as
  // the 20-pixel one before, and its width in logical units comes out doubled, give or take
  // rounding.
  SetWindowExtEx(canvas.dc, 2, 2, nullptr);
  SetViewportExtEx(canvas.dc, 1, 1, nullptr);
  HFONT logical = Font(-40, 0);
  SelectObject(canvas.dc, logical);
  SIZE scaled{};
  GetTextExtentPoint32W(canvas.dc, u"ab", 2, &scaled);
  EXPECT_NEAR(scaled.cx, 2 * both.cx, 2);
  // A stock font takes the place of the last one, so none of the three is still selected when it
  // is deleted.
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(cell);
  DeleteObject(em);
  DeleteObject(logical);
}

// Where bottom-centre aligned text lands, for the escapements the stamp uses.
TEST(GdiText, BottomCentreAlignmentTurnsWithTheEscapement) {
  struct Case {
    int escapement;
    const char* where;
  };
  // The reference point is the middle of the text's bottom edge, and the text turns around it. At
  // 900 it runs upwards with its bottom edge facing right, so the ink lies to the left of the
  // point; at 1800 it is upside down and hangs below.
  const Case cases[] = {{0, "above"}, {900, "left"}, {1800, "below"}, {2700, "right"}};
  for (const Case& c : cases) {
    Canvas canvas(200, 200);
    HFONT font = Font(-30, c.escapement);
    SelectObject(canvas.dc, font);
    SetTextAlign(canvas.dc, TA_BOTTOM | TA_CENTER);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, RGB(0, 0, 0));
    ASSERT_TRUE(TextOutW(canvas.dc, 100, 100, u"HHHH", 4));
    RECT ink = canvas.Ink();
    std::string where = c.where;
    ASSERT_LT(ink.left, ink.right) << "escapement " << c.escapement;
    // Centring is checked along the direction in which the text runs, and the box must be longer
    // that way. Across it, the ink must stay on one side of the point.
    LONG cx = (ink.left + ink.right) / 2, cy = (ink.top + ink.bottom) / 2;
    if (where == "above" || where == "below") {
      EXPECT_NEAR(cx, 100, 2) << "centred across, escapement " << c.escapement;
      EXPECT_GT(ink.right - ink.left, ink.bottom - ink.top);
      if (where == "above") {
        EXPECT_LE(ink.bottom, 100);
      } else {
        EXPECT_GE(ink.top, 100);
      }
    } else {
      EXPECT_NEAR(cy, 100, 2) << "centred along, escapement " << c.escapement;
      EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
      if (where == "left") {
        EXPECT_LE(ink.right, 100);
      } else {
        EXPECT_GE(ink.left, 100);
      }
    }
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

// The watermark's way: a printer context, a compatible memory context, a monochrome
// bitmap made from a 1-bit top-down header, white text, and the rows read back as 1-bit.
TEST(GdiText, StampTextIntoAMonochromePageBitmapOfThePrinter) {
  qdtest::TempHome home;
  platform::PrinterRecord printer{"Stamp Printer", "QD5293",      "/nowhere",
                                  "QD5293.epd",    "QD5293km.so", "RB3817ui.so"};
  std::string error;
  ASSERT_TRUE(platform::SavePrinter(printer, &error)) << error;
  EXPECT_EQ(CreateDCW(u"WINSPOOL", u"No Such Printer", nullptr, nullptr), nullptr);
  DEVMODEW settings{};
  settings.dmSize = sizeof settings;
  // dmFields tells which members are filled in; the 600 counts only with this flag.
  settings.dmFields = DM_PRINTQUALITY;
  settings.dmPrintQuality = 600;
  HDC printerDc = CreateDCW(u"WINSPOOL", u"Stamp Printer", nullptr, &settings);
  ASSERT_NE(printerDc, nullptr);
  EXPECT_EQ(GetDeviceCaps(printerDc, LOGPIXELSY), 600);
  EXPECT_EQ(GetDeviceCaps(printerDc, TECHNOLOGY), DT_RASPRINTER);
  HDC memory = CreateCompatibleDC(printerDc);
  // 256 pixels make 32 bytes, a multiple of four, so the rows of the 1-bit image carry no padding
  // and can be indexed by rowBytes alone.
  const int width = 256, height = 160, rowBytes = width / 8;
  // BITMAPINFO has room for one colour, but GetDIBits writes two for a 1-bit image. This layout
  // supplies the space for the second.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{};
  info.header = {sizeof(BITMAPINFOHEADER), width, -height, 1, 1, BI_RGB, 0, 600, 600, 0, 0};
  // No initial bits are passed and nothing fills the page later, so the checks below rely on
  // untouched pixels reading as 0.
  HBITMAP page = CreateDIBitmap(memory, &info.header, 0, nullptr, nullptr, 0);
  ASSERT_NE(page, nullptr);
  HGDIOBJ oldBitmap = SelectObject(memory, page);
  EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1) << "the bitmap is monochrome";
  SetMapMode(memory, MM_TEXT);
  SetWindowOrgEx(memory, 0, 0, nullptr);
  SetViewportOrgEx(memory, 0, 0, nullptr);
  HFONT font = Font(-40, 0, u"DejaVu Sans", FW_BOLD);
  HGDIOBJ oldFont = SelectObject(memory, font);
  SetTextColor(memory, RGB(255, 255, 255));
  SetBkColor(memory, RGB(0, 0, 0));
  SetTextAlign(memory, TA_BOTTOM | TA_CENTER);
  SetBkMode(memory, TRANSPARENT);
  SIZE size{};
  GetTextExtentPoint32W(memory, u"TOP", 3, &size);
  // Position 3 (top centre) at angle 0: the text touches the top of the page.
  int x = width / 2, y = 2 * (size.cy / 2);
  // y is the text height rounded down to an even number: a height of 47 gives 46, which would
  // start the cell one row above the page. Clipping keeps the output within the bitmap.
  RECT clip{0, 0, width, height};
  ASSERT_TRUE(ExtTextOutW(memory, x, y, ETO_CLIPPED, &clip, u"TOP", 3, nullptr));
  // GetDIBits is not told the size of the buffer, so it must hold all the requested rows.
  std::vector<uint8_t> rows(static_cast<size_t>(rowBytes) * height);
  ASSERT_EQ(GetDIBits(memory, page, 0, height, rows.data(), reinterpret_cast<BITMAPINFO*>(&info),
                      DIB_RGB_COLORS),
            height);
  EXPECT_EQ(info.colors[1].rgbRed, 255) << "1 stands for white";
  // The leftmost pixel of a byte is its highest bit: px = 10 is in byte 1, shifted down by 5.
  auto bit = [&](int px, int py) {
    return (rows[static_cast<size_t>(py) * rowBytes + px / 8] >> (7 - px % 8)) & 1;
  };
  // The bounds start inside out, so bottom stays at -1 if no bit is set, and the assertion after
  // the loop catches that.
  int top = height, bottom = -1, left = width, right = -1;
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      if (!bit(px, py)) continue;
      top = std::min(top, py), bottom = std::max(bottom, py);
      left = std::min(left, px), right = std::max(right, px);
    }
  }
  ASSERT_GE(bottom, 0) << "the text set bits";
  EXPECT_LE(bottom, y) << "bottom-aligned above the reference point";
  EXPECT_LT(top, size.cy / 2) << "near the top of the page";
  EXPECT_NEAR((left + right) / 2, x, 3) << "centred";
  // A band of rows further down, read by its first scan line, is blank.
  std::vector<uint8_t> band(static_cast<size_t>(rowBytes) * 10, 0xAA);
  // Rows 150 to 159 are all that remain of 160, so 10 of the 40 requested rows are copied. The
  // buffer has room for just those, and its 0xAA filling would show any byte left unwritten.
  EXPECT_EQ(GetDIBits(memory, page, 150, 40, band.data(), reinterpret_cast<BITMAPINFO*>(&info),
                      DIB_RGB_COLORS),
            10)
      << "only the rows that remain are copied";
  EXPECT_EQ(std::count(band.begin(), band.end(), 0), static_cast<long>(band.size()));
  // The original objects go back first, because a font or bitmap must not be deleted while it is
  // selected.
  SelectObject(memory, oldFont);
  SelectObject(memory, oldBitmap);
  DeleteObject(font);
  DeleteObject(page);
  DeleteDC(memory);
  DeleteDC(printerDc);
}

TEST(GdiText, UnknownFacesFallBackToDejaVuSansAndStylesAreDistinct) {
  Canvas canvas(10, 10);
  struct Case {
    const char16_t* asked;
    const char16_t* used;
  };
  const Case cases[] = {{u"No Such Face 123", u"DejaVu Sans"},
                        {u"", u"DejaVu Sans"},
                        {u"DejaVu Sans Mono", u"DejaVu Sans Mono"},
                        {u"DejaVu Serif", u"DejaVu Serif"}};
  for (const Case& c : cases) {
    HFONT font = Font(-16, 0, c.asked);
    SelectObject(canvas.dc, font);
    WCHAR face[LF_FACESIZE];
    // Reports the face actually chosen for the context, not the name the font was created with.
    GetTextFaceW(canvas.dc, LF_FACESIZE, face);
    EXPECT_EQ(std::u16string(face), c.used) << platform::ToUtf8(c.asked);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  // Regular, bold and italic print differently, found or made up.
  std::set<std::vector<uint32_t>> pictures;
  for (auto [weight, italic] : {std::pair{FW_NORMAL, false}, {FW_BOLD, false}, {FW_NORMAL, true}}) {
    Canvas picture(80, 30);
    HFONT font = Font(-20, 0, u"DejaVu Sans", weight, italic);
    SelectObject(picture.dc, font);
    SetBkMode(picture.dc, TRANSPARENT);
    TextOutW(picture.dc, 2, 2, u"Stamp", 5);
    // The pixels are copied out before the canvas frees its bitmap. Equal pictures would merge in
    // the set, so a final size of three proves that all three differ.
    pictures.insert(std::vector<uint32_t>(picture.bits, picture.bits + 80 * 30));
    SelectObject(picture.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  EXPECT_EQ(pictures.size(), 3u);
}

// The parameter must point to exactly this vector type, as the cast cannot check it. Returning
// nonzero asks for the next font.
int CollectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM parameter) {
  auto* names = reinterpret_cast<std::vector<std::pair<std::u16string, DWORD>>*>(parameter);
  names->emplace_back(font->lfFaceName, type);
  return 1;
}

// Returning 0 ends the enumeration. That value is also what the enumerating call returns, so the
// caller sees 0 after one call.
int StopAtOnce(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM parameter) {
  ++*reinterpret_cast<int*>(parameter);
  return 0;
}

TEST(GdiText, InstalledTrueTypeFamiliesAreEnumeratedOnceEach) {
  HDC screen = GetDC(nullptr);
  std::vector<std::pair<std::u16string, DWORD>> families;
  LOGFONTW filter{};
  // The face name stays empty, which asks for all families and not for the styles of one.
  filter.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(screen, &filter, CollectFamily, reinterpret_cast<LPARAM>(&families), 0);
  std::set<std::u16string> unique;
  DWORD dejaVu = 0;
  for (const auto& [name, type] : families) {
    // insert reports false for a name already in the set, so a family listed twice fails here by
    // name.
    EXPECT_TRUE(unique.insert(name).second) << platform::ToUtf8(name) << " twice";
    if (name == u"DejaVu Sans") dejaVu = type;
  }
  EXPECT_EQ(dejaVu, TRUETYPE_FONTTYPE);
  std::vector<std::pair<std::u16string, DWORD>> styles;
  // Given a family name, the enumeration lists the styles of that family, one call each.
  EnumFontFamiliesW(screen, u"DejaVu Sans", CollectFamily, reinterpret_cast<LPARAM>(&styles));
  EXPECT_GE(styles.size(), 2u) << "at least Book and Bold";
  int calls = 0;
  EXPECT_EQ(EnumFontFamiliesW(screen, nullptr, StopAtOnce, reinterpret_cast<LPARAM>(&calls)), 0);
  EXPECT_EQ(calls, 1);
  // A context obtained with GetDC is given back with ReleaseDC, not deleted.
  ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace uitest
