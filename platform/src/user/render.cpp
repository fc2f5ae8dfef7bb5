// Pictures of windows for hosts: owner-drawn controls as their owners draw them, the other
// controls in the platform's own classic look.
#include <png.h>

#include <algorithm>
#include <cmath>

#include "../gdi/gdi_objects.h"
#include "platform/ui_host.h"
#include "property_sheet.h"
#include "resources.h"
#include "window.h"

namespace platform::user {
// Turns live windows into pictures, and pictures into PNG bytes. The Render functions look a
// handle up, draw into new 32-bit surfaces and convert the result to an Image; a handle that is no
// longer live gives an empty Image. RenderInto chooses the path for one control: owner paint, list
// items or DrawStandard. Compose then pastes those pictures over a window's background in child
// order, descending into nested dialogs. Painting an owner-drawn control can end with its window
// gone, so the window is looked up again by handle afterwards. EncodePng stands apart and needs
// only an Image.
void DrawItems(Window* w, const std::shared_ptr<gdi::Surface>& surface, int first, bool owner);
}

namespace platform::ui {
namespace {

using user::FindLive;
using user::Kind;
using user::Window;

Image ToImage(const gdi::Surface& s) {
  Image image;
  image.width = s.width;
  image.height = s.height;
  image.pixels.resize(static_cast<size_t>(s.width) * s.height);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      // A COLORREF keeps red in its low byte, while an Image pixel is 0xAARRGGBB with full alpha:
      // 0x00332211 becomes 0xFF112233.
      COLORREF c = s.ColorOf(s.Get(x, y));
      image.pixels[static_cast<size_t>(y) * s.width + x] =
          0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) |
          (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    }
  }
  return image;
}

// LineTo leaves out the end point, so callers pass one pixel past the last one they want painted.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  // The pen has to leave the DC before DeleteObject, since GDI does not delete an object that is
  // still selected.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A pushed bevel is the same four lines with shadow at the top left and highlight at the bottom
// right.
void Raised(HDC dc, const RECT& r, bool pushed) {
  COLORREF light = GetSysColor(pushed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  COLORREF dark = GetSysColor(pushed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
  Line(dc, r.left, r.bottom - 1, r.left, r.top, light);
  Line(dc, r.left, r.top, r.right - 1, r.top, light);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, dark);
  // Running to left - 1 paints the bottom-left corner too. For a 10 by 10 rectangle at 0,0 this
  // covers x from 9 down to 0, and drawn last it replaces the corner pixel the left edge had
  // painted.
  Line(dc, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1, dark);
}

void Sunken(HDC dc, const RECT& r) {
  Line(dc, r.left, r.bottom - 1, r.left, r.top, GetSysColor(COLOR_BTNSHADOW));
  Line(dc, r.left, r.top, r.right - 1, r.top, GetSysColor(COLOR_BTNSHADOW));
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  Line(dc, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
}

// The rectangle is a copy because DrawTextW takes it by pointer. Unless the caller passes
// DT_NOPREFIX, an ampersand marks the next character as the mnemonic instead of being shown.
void Text(HDC dc, const std::u16string& text, RECT r, UINT format, bool enabled) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

void DrawImage(HDC dc, Window* w, const RECT& r) {
  if (w->image == nullptr) return;
  if (w->imageType == IMAGE_ICON) {
    user::Icon* icon = user::FindIcon(static_cast<HICON>(w->image));
    if (icon == nullptr) return;
    // Icons keep their own size and are centred: a 32-pixel icon in a 48-pixel-wide area starts 8
    // pixels in. Bitmaps in the other branch are stretched to fill the area.
    int x = r.left + (r.right - r.left - icon->width) / 2,
        y = r.top + (r.bottom - r.top - icon->height) / 2;
    DrawIconEx(dc, x, y, static_cast<HICON>(w->image), 0, 0, 0, nullptr, DI_NORMAL);
  } else {
    BITMAP info{};
    if (GetObjectW(w->image, sizeof info, &info) == 0) return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, w->image);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
    // The bitmap belongs to the control, so it is released from the temporary DC before that DC
    // goes away.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
}

// Draws one control in its classic look, filling r from edge to edge. The face colour goes down
// first, and cases such as the trackbar and group box rely on it as their background.
void DrawStandard(Window* w, HDC dc, RECT r) {
  bool enabled = w->Enabled();
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  switch (w->kind) {
    case Kind::Button: {
      DWORD type = w->Type();
      if (type == BS_GROUPBOX) {
        // The frame starts 6 pixels down so that its top edge runs behind the caption, which
        // occupies the first 14 pixels.
        RECT frame{r.left, r.top + 6, r.right, r.bottom};
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, w->text.c_str(), static_cast<int>(w->text.size()), &size);
        // Erases the frame line behind the caption with a 2-pixel margin on each side. Text 40
        // pixels wide clears offsets 8 to 52 and is then drawn from 10.
        RECT label{r.left + 8, r.top, r.left + 12 + size.cx, r.top + 14};
        FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
        label.left += 2;
        Text(dc, w->text, label, DT_SINGLELINE, enabled);
      } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
                 type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
        // Centres the 13-pixel box vertically: in a control 21 pixels high it begins 4 pixels
        // down.
        int top = r.top + (r.bottom - r.top - 13) / 2;
        RECT box{r.left, top, r.left + 13, top + 13};
        bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
        COLORREF inside = GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
        COLORREF mark = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (radio) {
          // A round button: ring, white inside, a dot when checked.
          for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 13; ++x) {
              // Distance from the centre pixel (6, 6) decides the part. Corner (0, 0) is about 8.5
              // away and is left as background, (0, 6) is 6 away and falls in the ring, and (8, 6)
              // is 2 away and belongs to the dot.
              double d = std::hypot(x - 6.0, y - 6.0);
              if (d > 6.4) continue;
              // The diagonal x + y = 12 splits the ring, shadow on the upper left and highlight on
              // the rest, which gives the sunken look.
              COLORREF c =
                  d > 5.2 ? GetSysColor(y + x < 12 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT) : inside;
              if (w->check != BST_UNCHECKED && d <= 2.3) c = mark;
              SetPixel(dc, box.left + x, box.top + y, c);
            }
          }
        } else {
          FillRect(dc, &box, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
          Sunken(dc, box);
          if (w->check != BST_UNCHECKED) {
            // A check mark of two strokes.
            for (int i = 0; i < 3; ++i) {
              Line(dc, box.left + 3, box.top + 5 + i, box.left + 5, box.top + 7 + i, mark);
              Line(dc, box.left + 5, box.top + 7 + i, box.left + 10, box.top + 2 + i, mark);
            }
          }
        }
        // The label begins 17 pixels in: 13 for the box and 4 of gap.
        RECT label{r.left + 17, r.top, r.right, r.bottom};
        Text(dc, w->text, label, DT_SINGLELINE | DT_VCENTER, enabled);
      } else {
        Raised(dc, r, w->pushed);
        if (w->image != nullptr) {
          // The 2-pixel inset keeps a stretched bitmap from covering the bevel.
          DrawImage(dc, w, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
        } else {
          Text(dc, w->text, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, enabled);
        }
      }
      break;
    }
    case Kind::Edit: {
      FillRect(dc, &r, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
      Sunken(dc, r);
      RECT inner{r.left + 3, r.top + 1, r.right - 3, r.bottom - 1};
      size_t start = w->edit.SelStart(), end = w->edit.SelEnd();
      bool focused = GetFocus() == w->handle;
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      DrawTextW(dc, w->text.c_str(), static_cast<int>(w->text.size()), &inner,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      // Inverting works on pixels already painted, so it must follow the text. The edges come from
      // the widths of the text before each end of the selection: with 7-pixel characters,
      // selecting 1 to 3 inverts offsets 7 to 21.
      if (focused && end > start) {
        SIZE before{0, 0}, upto{0, 0};
        GetTextExtentPoint32W(dc, w->text.c_str(), static_cast<int>(start), &before);
        GetTextExtentPoint32W(dc, w->text.c_str(), static_cast<int>(end), &upto);
        RECT selection{inner.left + before.cx, inner.top + 1, inner.left + upto.cx,
                       inner.bottom - 1};
        InvertRect(dc, &selection);
      }
      break;
    }
    case Kind::Static: {
      DWORD type = w->style & SS_TYPEMASK;
      if (type == SS_ICON || type == SS_BITMAP) {
        DrawImage(dc, w, r);
      } else {
        UINT format = DT_WORDBREAK | (type == SS_CENTER  ? DT_CENTER
                                      : type == SS_RIGHT ? DT_RIGHT
                                                         : DT_LEFT);
        Text(dc, w->text, r, format, enabled);
      }
      break;
    }
    case Kind::ComboBox: {
      RECT field = r;
      FillRect(dc, &field, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
      Sunken(dc, field);
      RECT button{r.right - 17, r.top + 2, r.right - 2, r.bottom - 2};
      FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
      Raised(dc, button, false);
      int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
      // Four rows of 7, 5, 3 and 1 pixels form the downward arrow.
      for (int i = 0; i < 4; ++i)
        Line(dc, cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i, GetSysColor(COLOR_BTNTEXT));
      std::u16string shown =
          w->list.selected >= 0 ? w->list.items[static_cast<size_t>(w->list.selected)].text : u"";
      // A live edit field takes precedence over the selected item, because its text may match no
      // item at all.
      if (Window* edit = FindLive(w->list.edit)) shown = edit->text;
      RECT text{r.left + 4, r.top, button.left - 2, r.bottom};
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      break;
    }
    case Kind::Trackbar: {
      int mid = (r.top + r.bottom) / 2;
      RECT channel{r.left + 8, mid - 2, r.right - 8, mid + 2};
      Sunken(dc, channel);
      // At least 1, so an empty range does not divide by zero.
      int span = std::max(1, w->range.maximum - w->range.minimum);
      // Maps the position linearly onto the channel. With a channel from 8 to 108 and a range of 0
      // to 10, position 5 puts the 11-pixel thumb's centre at 58.
      int x = channel.left +
              (channel.right - channel.left) * (w->range.position - w->range.minimum) / span;
      RECT thumb{x - 5, r.top + 2, x + 6, r.bottom - 2};
      FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
      Raised(dc, thumb, false);
      break;
    }
    case Kind::ScrollBar: {
      FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
      bool vertical = (w->style & SBS_VERT) != 0;
      int length = vertical ? r.bottom - r.top : r.right - r.left;
      int span = std::max(1, w->range.maximum - w->range.minimum + 1);
      // The thumb's share of the bar is page over span, but no less than 8 pixels; without a page
      // size it is 12.
      int thumbLength = std::max(8, w->range.page > 0 ? length * w->range.page / span : 12);
      // The last reachable position is a page short of the end, so the divisor is span minus page.
      // For length 100, range 0 to 99 and page 10, the thumb is 10 long and position 90 gives
      // offset 90, touching the end.
      int offset = (length - thumbLength) * (w->range.position - w->range.minimum) /
                   std::max(1, span - std::max(1, w->range.page));
      RECT thumb = vertical ? RECT{r.left, r.top + offset, r.right, r.top + offset + thumbLength}
                            : RECT{r.left + offset, r.top, r.left + offset + thumbLength, r.bottom};
      FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
      Raised(dc, thumb, false);
      break;
    }
    case Kind::UpDown: {
      int mid = (r.top + r.bottom) / 2;
      RECT up{r.left, r.top, r.right, mid}, down{r.left, mid, r.right, r.bottom};
      Raised(dc, up, false);
      Raised(dc, down, false);
      break;
    }
    case Kind::ListBox: break;
    default: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE)); break;
  }
}

// Gives the control's client area as its own surface, at least 1 by 1 pixel. The caller must treat
// w as possibly stale afterwards, since the owner-drawn path paints through the owner.
std::shared_ptr<gdi::Surface> RenderInto(Window* w) {
  HWND handle = w->handle;
  RECT client = w->Client();
  auto surface = gdi::Surface::Create(std::max<LONG>(1, client.right),
                                      std::max<LONG>(1, client.bottom), 32, true);
  // A combo box with an edit field shows that field's text, so it takes the standard path even
  // when its items are owner-drawn.
  if (w->OwnerDrawn() && !(w->kind == Kind::ComboBox && w->list.edit != nullptr)) {
    user::Paint(w);
    // The saved handle, not w, tells whether the window outlived the painting. If it did not, the
    // blank surface is returned.
    w = FindLive(handle);
    if (w != nullptr && w->surface != nullptr) {
      *surface = *w->surface;  // a copy of the pixels the owner drew
      // The copied bits pointer still refers to the source's pixels; it has to point at this
      // surface's own storage, or the picture would change or dangle with the window's.
      surface->bits = surface->storage.data();
    }
    return surface;
  }
  if (w->kind == Kind::ListBox) {
    user::DrawItems(w, surface, w->list.top, false);
    return surface;
  }
  HDC dc = gdi::CreateSurfaceDc(surface, {0, 0, surface->width, surface->height});
  DrawStandard(w, dc, {0, 0, surface->width, surface->height});
  DeleteDC(dc);
  return surface;
}

void Compose(Window* w, gdi::Surface& target, POINT origin) {
  for (Window* child : w->children) {
    if (!child->Visible()) continue;
    // Child rectangles are relative to the parent, so offsets add up through the recursion: a
    // dialog at (7, 31) holding a control at (10, 20) puts it at (17, 51).
    POINT at{origin.x + child->rect.left, origin.y + child->rect.top};
    // A nested dialog adds no pixels of its own; its children land directly on the background
    // already in the target.
    if (child->kind == Kind::Dialog) {
      Compose(child, target, at);
      continue;
    }
    HWND handle = child->handle;
    auto picture = RenderInto(child);
    Window* live = FindLive(handle);
    if (live == nullptr) continue;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) {
        // Parts of a child that stick out of the window are cut off here. Later children overwrite
        // earlier ones where they overlap.
        if (target.Contains(at.x + x, at.y + y)) target.Set(at.x + x, at.y + y, picture->Get(x, y));
      }
    }
    // The recursion enters dialogs only, so a combo box's edit field is fetched by its handle and
    // laid over the box from the same corner. Pixels beyond the field's size keep the combo box's
    // picture.
    if (live->kind == Kind::ComboBox && live->list.edit != nullptr) {
      Window* edit = FindLive(live->list.edit);
      if (edit != nullptr) {
        auto field = RenderInto(edit);
        for (int y = 0; y < field->height; ++y) {
          for (int x = 0; x < field->width; ++x) {
            if (target.Contains(at.x + x, at.y + y))
              target.Set(at.x + x, at.y + y, field->Get(x, y));
          }
        }
      }
    }
  }
}

}  // namespace

Image RenderControl(HWND control) {
  Window* w = FindLive(control);
  if (w == nullptr) return {};
  return ToImage(*RenderInto(w));
}

Image RenderItems(HWND control) {
  Window* w = FindLive(control);
  if (w == nullptr || (w->kind != Kind::ListBox && w->kind != Kind::ComboBox)) return {};
  // The picture holds the whole list, not just the scrolled part: 5 items of height 16 make it 80
  // high. An empty list still gets one row, so the surface has a height.
  int count = std::max<int>(1, static_cast<int>(w->list.items.size()));
  auto surface = gdi::Surface::Create(std::max<LONG>(1, w->rect.right - w->rect.left),
                                      count * static_cast<int>(w->list.itemHeight), 32, true);
  if (surface == nullptr) return {};
  user::DrawItems(w, surface, 0, w->OwnerDrawn());
  return ToImage(*surface);
}

Image RenderWindow(HWND window) {
  Window* w = FindLive(window);
  if (w == nullptr) return {};
  RECT client = w->Client();
  auto surface = gdi::Surface::Create(std::max<LONG>(1, client.right),
                                      std::max<LONG>(1, client.bottom), 32, true);
  HDC dc = gdi::CreateSurfaceDc(surface, {0, 0, surface->width, surface->height});
  RECT all{0, 0, surface->width, surface->height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  // Tabs go down before Compose, so a page that reaches into the strip covers them. Captions 40
  // and 30 pixels wide give tabs spanning 7 to 59 and 59 to 101.
  if (w->kind == Kind::PropertySheet && w->sheet != nullptr) {
    int x = 7;
    for (size_t i = 0; i < w->sheet->pages.size(); ++i) {
      const auto& title = w->sheet->pages[i]->title;
      SIZE size{0, 0};
      GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
      RECT tab{x, 9, x + size.cx + 12, 31};
      // The current tab stands 2 pixels taller. A current index of -1 matches no tab.
      if (static_cast<int>(i) == w->sheet->current) tab.top -= 2;
      Raised(dc, tab, false);
      Text(dc, title, tab, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, true);
      x = tab.right;
    }
  }
  DeleteDC(dc);
  w = FindLive(window);
  if (w != nullptr) Compose(w, *surface, {0, 0});
  return ToImage(*surface);
}

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  // The I/O pointer is the output vector that EncodePng registered.
  auto* buffer = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  buffer->insert(buffer->end(), data, data + length);
}

// libpng reports errors by longjmp, so this frame holds nothing that needs destroying.
bool WriteRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
               png_bytepp rows) {
  // A libpng error in any call below jumps back here with a nonzero value, so setjmp must come
  // before them.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

// Returns the finished PNG, or an empty vector when the dimensions and pixel count disagree or
// encoding fails.
std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    return out;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(image.width) * image.height * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    uint32_t p = image.pixels[i];
    // PNG wants bytes in R, G, B, A order whatever the machine's byte order, so 0xFF112233 is
    // written as 11 22 33 FF.
    bytes[4 * i] = static_cast<uint8_t>(p >> 16);
    bytes[4 * i + 1] = static_cast<uint8_t>(p >> 8);
    bytes[4 * i + 2] = static_cast<uint8_t>(p);
    bytes[4 * i + 3] = static_cast<uint8_t>(p >> 24);
  }
  // The row pointers refer into bytes, so both vectors must stay alive and unresized until
  // WriteRows returns.
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y)
    rows[static_cast<size_t>(y)] = bytes.data() + static_cast<size_t>(y) * image.width * 4;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png != nullptr && info != nullptr) {
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    if (!WriteRows(png, info, static_cast<png_uint_32>(image.width),
                   static_cast<png_uint_32>(image.height), rows.data())) {
      // Drops the part already written, so a caller never receives a truncated PNG.
      out.clear();
    }
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace platform::ui
