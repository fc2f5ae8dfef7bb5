// The logos of the option and About pages: each bitmap stretched into its button with its
// white pixels transparent, so the button's background shows through them.
#include "files.h"
#include "platform/kernel32.h"
#include "platform/wingdi.h"
#include "sheet_fixture.h"
#include "state/resource_ids.h"

namespace qdtest {
namespace {

// The bitmap stretched as a plain copy into a picture of the button's size: 0x00RRGGBB.
std::vector<uint32_t> PlainStretch(WORD bitmapId, int width, int height) {
  std::u16string path = Wide(DriverDirectory() + "/RB3817rc.so");
  HMODULE resources = LoadLibraryW(path.c_str());
  HBITMAP bitmap = LoadBitmapW(resources, MAKEINTRESOURCEW(bitmapId));
  BITMAP size{};
  GetObjectW(bitmap, sizeof size, &size);
  BITMAPINFO info{};
  // A negative height makes a top-down bitmap, so row 0 is the top row and the y of the loop below
  // counts from the top like the rows of the result.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC targetDc = CreateCompatibleDC(nullptr);
  HDC sourceDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldTarget = SelectObject(targetDc, target);
  HGDIOBJ oldSource = SelectObject(sourceDc, bitmap);
  // COLORONCOLOR drops surplus rows and columns instead of blending them. White pixels therefore
  // stay exactly 0xFFFFFF, which the caller's test for transparency depends on.
  SetStretchBltMode(targetDc, COLORONCOLOR);
  StretchBlt(targetDc, 0, 0, width, height, sourceDc, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF c = GetPixel(targetDc, x, y);
      // A COLORREF keeps red in its lowest byte, so the channels are repacked: pure red is read as
      // 0x0000FF and stored as 0xFF0000.
      pixels[static_cast<size_t>(y) * width + x] =
          (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
    }
  }
  // The old bitmaps go back first, because a bitmap still selected into a device context cannot be
  // deleted.
  SelectObject(sourceDc, oldSource);
  SelectObject(targetDc, oldTarget);
  DeleteDC(sourceDc);
  DeleteDC(targetDc);
  DeleteObject(target);
  DeleteObject(bitmap);
  FreeLibrary(resources);
  return pixels;
}

// Works out the wanted colour of each pixel from the plain stretch: the button face colour where
// the logo is white, the logo's own colour elsewhere. Mismatches are counted and reported once,
// not pixel by pixel.
void ExpectTransparentLogo(const platform::ui::Image& drawn, WORD bitmapId) {
  ASSERT_GT(drawn.width, 0);
  const std::vector<uint32_t> logo = PlainStretch(bitmapId, drawn.width, drawn.height);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t background =
      (uint32_t{GetRValue(face)} << 16) | (uint32_t{GetGValue(face)} << 8) | GetBValue(face);
  size_t white = 0, coloured = 0, wrong = 0;
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x) {
      const uint32_t want = logo[static_cast<size_t>(y) * drawn.width + x];
      const bool transparent = want == 0xFFFFFF;
      (transparent ? white : coloured)++;
      // The mask drops the top byte, so only red, green and blue are compared.
      if ((drawn.At(x, y) & 0xFFFFFF) != (transparent ? background : want)) ++wrong;
    }
  }
  // These two counts keep the comparison meaningful: an all-white logo would otherwise match a
  // button on which nothing was drawn.
  EXPECT_GT(white, coloured) << "the logos are mostly white";
  EXPECT_GT(coloured, 100u);
  EXPECT_EQ(wrong, 0u) << "bitmap " << bitmapId;
}

using Logo = SheetTest;

TEST_F(Logo, IsDrawnWithWhiteTransparentOnEveryPage) {
  // The pictures are taken while the sheet is open, since its controls are gone once it closes;
  // the comparison runs afterwards.
  platform::ui::Image paper, small, large;
  RunDocumentSheet(DM_COPY, {[&] { paper = platform::ui::RenderControl(Control(1027)); },
                             [&] { ShowPage(OPTION_PAGE_TEMPLATE); },
                             [&] { small = platform::ui::RenderControl(Control(2525)); },
                             [&] { ShowPage(ABOUT_PAGE_TEMPLATE); },
                             [&] {
                               large = platform::ui::RenderControl(Control(3002));
                               platform::ui::Click(Control(IDCANCEL));
                             }});
  ExpectTransparentLogo(paper, SMALL_LOGO_BITMAP);
  ExpectTransparentLogo(small, SMALL_LOGO_BITMAP);
  ExpectTransparentLogo(large, ABOUT_LOGO_BITMAP);
}

}  // namespace
}  // namespace qdtest
