// The scale pictures beside the colour sliders: each control shows its own bitmap of the
// resource module (another on a palette display for the colour-adjustment page), and nothing
// is drawn for a disabled control or a partial redraw.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "colour_preview/scale_bitmaps.h"
#include "files.h"
#include "platform/kernel32.h"
#include "printer_ui_fixture.h"
#include "sample_bitmap_files.h"

namespace qdtest {
namespace {

// Loads the resource module into a UiInfo and gives two ways to get a picture as a list of pixels:
// straight from the resource, and as drawn by the owner-draw handler. Both lists run row by row
// from the top left, so they can be compared directly.
class ScaleBitmaps : public ::testing::Test {
 protected:
  ScaleBitmaps() : ui_(printer_.printer) {
    const std::u16string path = Wide(DriverDirectory() + "/RB3817rc.so");
    ui_->hResource = LoadLibraryW(path.c_str());
  }
  ~ScaleBitmaps() override {
    if (ui_->hResource != nullptr) FreeLibrary(ui_->hResource);
  }

  // The bitmap's pixels as they are: red, green, blue.
  std::vector<Pixel> PixelsOf(WORD id, int* width, int* height) const {
    HBITMAP bitmap = LoadBitmapW(ui_->hResource, MAKEINTRESOURCEW(id));
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    *width = size.bmWidth;
    *height = size.bmHeight;
    // GetPixel reads from a device context, so the bitmap is selected into a memory one for the
    // time of the copying.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    std::vector<Pixel> pixels;
    for (int y = 0; y < size.bmHeight; ++y) {
      for (int x = 0; x < size.bmWidth; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        pixels.push_back({GetRValue(c), GetGValue(c), GetBValue(c)});
      }
    }
    // The old object goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
  }

  // Calls the draw handler directly with a hand-made DRAWITEMSTRUCT, so no window or dialog is
  // needed. The item rectangle covers the whole target, and the target is read back after the
  // call.
  std::vector<Pixel> Drawn(UINT control, const Target& target, UINT action, UINT state) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = control;
    item.itemAction = action;
    item.itemState = state;
    item.hDC = target.dc();
    item.rcItem = {0, 0, target.width(), target.height()};
    DrawColorSclollBars(ui_.ui.get(), &item);
    std::vector<Pixel> pixels;
    for (int y = 0; y < target.height(); ++y) {
      for (int x = 0; x < target.width(); ++x) pixels.push_back(target.At(x, y));
    }
    return pixels;
  }

  // The printer must be declared before ui_, since members are built in this order and ui_ is
  // built from it.
  PrinterOnCopy printer_;
  UiInfoOf ui_;
};

TEST_F(ScaleBitmaps, EachControlShowsItsOwnPictureForTheDisplay) {
  struct Case {
    UINT control;
    WORD trueColour, palette;
  };
  // Each row is control, bitmap for a true-colour display, bitmap for a palette display. The last
  // four controls have the same bitmap for both.
  const Case cases[] = {
      {5012, 700, 706}, {5018, 702, 708}, {5024, 701, 707}, {5033, 703, 709}, {5038, 704, 710},
      {5043, 705, 711}, {5511, 712, 712}, {5515, 713, 713}, {5519, 714, 714}, {5523, 715, 715},
  };
  std::set<std::vector<Pixel>> distinct;
  for (const Case& c : cases) {
    for (LONG palette : {0, 1}) {
      ui_->PaletteDisplay = palette;
      const WORD id = palette == 1 ? c.palette : c.trueColour;
      EXPECT_EQ(ScaleBitmapOf(c.control, palette), id) << c.control;
      int width = 0, height = 0;
      const std::vector<Pixel> picture = PixelsOf(id, &width, &height);
      // An empty picture would compare equal to an empty drawing, so the size is checked before
      // the comparison.
      ASSERT_GT(width, 0) << id;
      // Drawn at the picture's own size, the control shows its pixels exactly.
      Target target(width, height);
      EXPECT_EQ(Drawn(c.control, target, ODA_DRAWENTIRE, 0), picture)
          << c.control << " " << palette;
      distinct.insert(picture);
    }
  }
  // Six controls with two bitmaps each give 12 and four controls with one each give 4, together
  // 16. The set drops the repeats of the last four.
  EXPECT_EQ(distinct.size(), 16u) << "every picture differs, so a swapped one would show";
  EXPECT_EQ(ScaleBitmapOf(5003, 0), 0) << "the sample picture is no scale";
}

TEST_F(ScaleBitmaps, NothingIsDrawnForADisabledControlOrAPartialRedraw) {
  // A target starts out white, so an untouched one equals 24 x 8 = 192 white pixels.
  const std::vector<Pixel> white(static_cast<size_t>(24 * 8), Pixel{255, 255, 255});
  ui_->PaletteDisplay = 0;
  // One control has a separate palette bitmap and the other does not. The enabled drawing is the
  // counter-check: without it, a handler that never draws would pass.
  for (UINT control : {5012u, 5511u}) {
    Target disabled(24, 8), focus(24, 8), enabled(24, 8);
    EXPECT_EQ(Drawn(control, disabled, ODA_DRAWENTIRE, ODS_DISABLED), white) << control;
    EXPECT_EQ(Drawn(control, focus, ODA_FOCUS, 0), white) << control;
    EXPECT_NE(Drawn(control, enabled, ODA_DRAWENTIRE, 0), white) << control;
  }
}

}  // namespace
}  // namespace qdtest
