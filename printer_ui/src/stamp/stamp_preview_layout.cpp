// The stamp preview's geometry: the reduced sheet, its pages, where the text goes on them,
// the text's size and colour.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/devmode.h"
#include "shared/watermark_angles.h"
#include "stamp/stamp_attributes.h"
#include "stamp/stamp_preview.h"

namespace {

constexpr int64_t kSineScale = 10000;
constexpr LONG kEdgeGap = 3;  // pixels between a page's edge and a stamp at that edge

// Layouts 2 and 3 carry two pages and 4 to 7 carry four; any other value counts as a single page.
int PagesOf(BYTE layout) {
  if (layout == 2 || layout == 3) return 2;
  if (layout >= 4 && layout <= 7) return 4;
  return 1;
}

// The paper in tenths of a millimetre, as it lies in portrait.
void PaperSize(const UiInfo* ui, LONG* width, LONG* length) {
  *width = 0;
  *length = 0;
  // A custom size is divided by ten to reach tenths of a millimetre: 21000 becomes 2100, which is
  // 210 mm.
  if (ui->PaperSize == DMPAPER_USER) {
    *width = ui->CustomWidthMm / 10;
    *length = ui->CustomLengthMm / 10;
  } else if (const PhysicalPaper* paper = GetPaperInfo(ui->Epd, ui->PaperSize)) {
    *width = paper->Width;
    *length = paper->Length;
  }
  // A paper the device does not describe is shown as a square sheet.
  if (*width <= 0 || *length <= 0) *width = *length = 1;
}

// The screen pixels, times ten, of a paper side in tenths of a millimetre.
int64_t ScreenTenths(LONG dpi, LONG tenths) {
  // At 96 dpi, a side of 2100 gives 96 x 2100 x 10 / 254 = 7937, or 793.7 pixels. The least result
  // is 1 because callers divide by it.
  return std::max<int64_t>(1, static_cast<int64_t>(dpi) * tenths * 10 / 254);
}

}  // namespace

PreviewBox GetBtnSize(const RECT& item) {
  const LONG width = item.right - item.left;
  const LONG height = item.bottom - item.top;
  return {std::min(width, height), {item.left + width / 2, item.top + height / 2}};
}

// Fits the sheet into the box with its proportions kept. For landscape with two pages the two
// swaps cancel, so the sheet stands upright with its pages one above the other.
PreviewPage PaperReduction(const UiInfo* ui, const PreviewBox& box) {
  PreviewPage page{};
  PaperSize(ui, &page.paperWidth, &page.paperLength);
  page.landscape = ui->Orientation == DMORIENT_LANDSCAPE;
  page.pages = PagesOf(ui->Layout);
  if (page.landscape) std::swap(page.paperWidth, page.paperLength);
  // Two pages lie side by side on a sheet turned a quarter.
  if (page.pages == 2) std::swap(page.paperWidth, page.paperLength);
  const LONG longer = std::max(page.paperWidth, page.paperLength);
  const LONG shorter = std::min(page.paperWidth, page.paperLength);
  // The ratio is in hundredths. For 2100 by 2970 it is 141, so a box side of 100 gives a short
  // side of 70 and a long side of 98. PaperSize returns only positive sides, so the division
  // cannot be by zero.
  const LONG ratio = std::max<LONG>(1, static_cast<LONG>(int64_t{longer} * 100 / shorter));
  const LONG shortSide = box.side * 100 / ratio;
  const LONG longSide = static_cast<LONG>(int64_t{shortSide} * ratio / 100);
  const bool wide = page.paperWidth >= page.paperLength;
  const LONG width = wide ? longSide : shortSide;
  const LONG height = wide ? shortSide : longSide;
  page.rect.left = box.centre.x - width / 2;
  page.rect.top = box.centre.y - height / 2;
  page.rect.right = page.rect.left + width;
  page.rect.bottom = page.rect.top + height;
  return page;
}

// Places the text on the first page, then copies page and point to the others by shifting both by
// the same amount, so the stamp sits alike on every page.
StampPlacement SetStampPreviewPos(const PreviewPage& page, SIZE text, LONG angle, BYTE position) {
  const RECT& sheet = page.rect;
  const LONG halfSheetWidth = (sheet.right - sheet.left) / 2;
  const LONG halfSheetHeight = (sheet.bottom - sheet.top) / 2;
  RECT first = sheet;
  if (page.pages == 4 || (page.pages == 2 && !page.landscape)) first.left += halfSheetWidth;
  if (page.pages == 4 || (page.pages == 2 && page.landscape))
    first.bottom = first.top + halfSheetHeight;

  const LONG x = (first.left + first.right) / 2;
  const LONG y = (first.top + first.bottom) / 2;
  const LONG halfWidth = text.cx / 2;
  const LONG halfHeight = text.cy / 2;
  // The text's centre lies half its height from the bottom-centre reference point, in a direction
  // that turns with the angle. These offsets lead from the wanted centre back to that point: for a
  // text 20 high, 10 down at 0 degrees and 10 to the right at 90.
  const auto dx = static_cast<LONG>(int64_t{halfHeight} * SinAngle(angle) / kSineScale);
  const auto dy = static_cast<LONG>(int64_t{halfHeight} * CosAngle(angle) / kSineScale);
  // The edge distances use the unturned extent: at angle 0, a text 40 wide has its reference point
  // at 20 + 3 = 23 pixels from the left edge.
  const LONG left = first.left + halfWidth + kEdgeGap + dx;
  const LONG right = first.right - halfWidth - kEdgeGap + dx;
  const LONG top = first.top + halfHeight + kEdgeGap + dy;
  const LONG bottom = first.bottom - halfHeight - kEdgeGap + dy;
  // The centre of the page is the starting choice and stays for any position not named below.
  POINT point{x + dx, y + dy};
  switch (position) {
    case STAMP_POSITION_TOP_LEFT: point = {left, top}; break;
    case STAMP_POSITION_TOP_CENTRE: point = {x + dx, top}; break;
    case STAMP_POSITION_TOP_RIGHT: point = {right, top}; break;
    case STAMP_POSITION_BOTTOM_LEFT: point = {left, bottom}; break;
    case STAMP_POSITION_BOTTOM_CENTRE: point = {x + dx, bottom}; break;
    case STAMP_POSITION_BOTTOM_RIGHT: point = {right, bottom}; break;
    default: break;
  }

  StampPlacement placement{};
  // A positive first argument moves left, a positive second one down. At most four calls are made
  // for a sheet, which is what the arrays hold.
  auto add = [&](LONG shiftLeft, LONG shiftDown) {
    RECT r = first;
    OffsetRect(&r, -shiftLeft, shiftDown);
    placement.pages[placement.count] = r;
    placement.points[placement.count] = {point.x - shiftLeft, point.y + shiftDown};
    ++placement.count;
  };
  add(0, 0);
  if (page.pages == 2 && !page.landscape) add(halfSheetWidth, 0);
  if (page.pages == 2 && page.landscape) add(0, halfSheetHeight);
  if (page.pages == 4) {
    add(halfSheetWidth, 0);
    add(0, halfSheetHeight);
    add(halfSheetWidth, halfSheetHeight);
  }
  return placement;
}

// Scales a point size by how much smaller the drawn page is than the same page at screen size. One
// page 70 pixels wide for a 2100 paper at 96 dpi has scale 70000 / 7937 = 8, so 72 points become
// 96 x 72 x 8 / 7200 = 7 pixels.
LONG StampPreviewFontHeight(const PreviewPage& page, LONG dpi, LONG fontSize) {
  constexpr LONG kLeastHeight = 3;
  const int64_t width = page.rect.right - page.rect.left;
  const int64_t height = page.rect.bottom - page.rect.top;
  // The scale of the reduced page in thousandths of a screen-sized one (per ten).
  int64_t scale = 0;
  if (page.pages == 1) {
    scale = width * 1000 / ScreenTenths(dpi, page.paperWidth);
  } else if (page.pages == 2 && !page.landscape) {
    // The sheet was turned, so a page's own width is the sheet's paperLength, and it fills half
    // the drawn width; hence the division by 2.
    scale = width * 1000 / ScreenTenths(dpi, page.paperLength) / 2;
  } else if (page.pages == 2) {
    // Here the pages are stacked, so height is compared instead: each page is paperWidth high and
    // takes half the drawn height.
    scale = height * 1000 / ScreenTenths(dpi, page.paperWidth) / 2;
  } else {
    scale = width * 1000 / ScreenTenths(dpi, page.paperWidth) / 2;
  }
  // 7200 is 72 points per inch times 100, since a page at full screen size has scale 100.
  const int64_t pixels = int64_t{dpi} * fontSize * scale / 7200;
  return static_cast<LONG>(std::clamp<int64_t>(pixels, kLeastHeight, 0x7FFF));
}

COLORREF StampPreviewColor(BYTE color, SHORT density) {
  // The double remainder keeps the level within 0 to 255 for a density outside 0 to 15: 16 gives
  // -16, which wraps to 240.
  const int level = ((256 - 16 * (density + 1)) % 256 + 256) % 256;
  const auto v = static_cast<BYTE>(level);
  switch (color) {
    case STAMP_COLOR_RED: return RGB(255, v, v);
    case STAMP_COLOR_GREEN: return RGB(v, 255, v);
    case STAMP_COLOR_BLUE: return RGB(v, v, 255);
    case STAMP_COLOR_CYAN: return RGB(v, 255, 255);
    case STAMP_COLOR_MAGENTA: return RGB(255, v, 255);
    case STAMP_COLOR_YELLOW: return RGB(255, 255, v);
    // White has no zero component to lighten, so density does not change it.
    case STAMP_COLOR_WHITE: return RGB(255, 255, 255);
    default:  // black
      return RGB(v, v, v);
  }
}
