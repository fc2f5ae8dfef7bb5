// Text: font realisation for a context, text output with alignment and escapement, text
// extents and metrics, DrawTextW and the enumeration of installed font families.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "platform/kernel32.h"
#include "platform/text.h"
#include "transfer.h"

using namespace platform::gdi;

namespace {

// Both pointers are borrowed. scaled may be null, which callers test before they measure or draw.
struct ActiveFont {
  Font* font = nullptr;
  platform::fonts::ScaledFont* scaled = nullptr;
};

// Works out the pixel size from the selected font and the context's current mapping, then asks the
// font for a scaled version. The size depends on the mapping, so each text call realises the font
// afresh. If the selected handle does not lead to a font, the stock system font takes its place.
ActiveFont Realize(Dc& dc) {
  ActiveFont active;
  active.font = FindAs<Font>(dc.state.font, Kind::Font);
  if (active.font == nullptr) active.font = FindAs<Font>(Stock(SYSTEM_FONT), Kind::Font);
  const LOGFONTW& lf = active.font->logfont;
  int height = std::abs(ScaleY(dc.state, lf.lfHeight));
  int em = 0;
  // A negative lfHeight gives the character height and is used directly. A positive one gives the
  // cell height, which has to be converted through the face; emForCell remembers the answer for
  // each pixel height.
  if (lf.lfHeight < 0) {
    em = height;
  } else if (lf.lfHeight > 0) {
    auto known = active.font->emForCell.find(height);
    if (known == active.font->emForCell.end()) {
      known = active.font->emForCell
                  .emplace(height, platform::fonts::ScaledFont::EmForCellHeight(active.font->Face(),
                                                                                height))
                  .first;
    }
    em = known->second;
  } else {
    em = 12;
  }
  int width = std::abs(ScaleX(dc.state, lf.lfWidth));
  // The em size is raised to at least 1, as a small font under a shrinking mapping can round to 0.
  active.scaled = active.font->Scaled(std::max(1, em), width, lf.lfEscapement % 3600);
  return active;
}

std::u32string Decode(LPCWSTR text, int count) {
  std::u32string out;
  for (int i = 0; i < count; ++i) {
    char32_t c = text[i];
    // A surrogate pair becomes one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    // A surrogate without its partner is passed on as it stands.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

int CountOf(LPCWSTR text, int count) {
  // Null text counts as empty whatever the count says; otherwise a negative count means that the
  // text is zero-terminated.
  if (text == nullptr) return 0;
  return count < 0 ? static_cast<int>(platform::WideLength(text)) : count;
}

// Puts one glyph's coverage map on the surface, with penX and penY as the pixel of its origin.
// color and raw are the same text colour in two forms: raw is written as is, color is used for
// mixing.
void BlendGlyph(Surface& s, const RECT& clip, const platform::fonts::GlyphImage& g, int penX,
                int penY, COLORREF color, uint32_t raw, bool antialiased) {
  for (int v = 0; v < g.height; ++v) {
    int y = penY + g.top + v;
    if (y < clip.top || y >= clip.bottom) continue;
    for (int u = 0; u < g.width; ++u) {
      int x = penX + g.left + u;
      if (x < clip.left || x >= clip.right) continue;
      uint8_t a = g.coverage[static_cast<size_t>(v) * g.width + u];
      if (a == 0) continue;
      // Blending is kept for partial coverage on surfaces above 8 bits. In the other cases a pixel
      // is either set or left alone, with 128 as the threshold, since a colour table need not hold
      // the mixed shades.
      if (!antialiased || a == 255 || s.bpp <= 8) {
        if (a >= 128) s.Set(x, y, raw);
        continue;
      }
      COLORREF d = s.ColorOf(s.Get(x, y));
      auto mix = [a](int fg, int bg) {
        // Adding 127 rounds the division to nearest: coverage 128 of 255 over 0 gives (32640 +
        // 127) / 255 = 128.
        return static_cast<BYTE>((fg * a + bg * (255 - a) + 127) / 255);
      };
      s.Set(x, y,
            s.RawOf(RGB(mix(GetRValue(color), GetRValue(d)), mix(GetGValue(color), GetGValue(d)),
                        mix(GetBValue(color), GetBValue(d)))));
    }
  }
}

// Fills the parallelogram origin + u·e + v·n for u in [0, length), v in [-ascent, descent).
void FillTextBox(Surface& s, const RECT& clip, double ox, double oy, double ex, double ey,
                 double length, int ascent, int descent, uint32_t raw) {
  double nx = -ey, ny = ex;  // downwards, perpendicular to the baseline
  double corners[4][2] = {{ox - ascent * nx, oy - ascent * ny},
                          {ox + length * ex - ascent * nx, oy + length * ey - ascent * ny},
                          {ox + length * ex + descent * nx, oy + length * ey + descent * ny},
                          {ox + descent * nx, oy + descent * ny}};
  double minX = corners[0][0], maxX = minX, minY = corners[0][1], maxY = minY;
  for (auto& c : corners) {
    minX = std::min(minX, c[0]), maxX = std::max(maxX, c[0]);
    minY = std::min(minY, c[1]), maxY = std::max(maxY, c[1]);
  }
  // The loops cover the upright box around the possibly rotated corners, cut to the clip. The test
  // inside then rejects pixels that lie in that box but outside the parallelogram.
  int x0 = std::max<int>(clip.left, static_cast<int>(std::floor(minX)));
  int x1 = std::min<int>(clip.right, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max<int>(clip.top, static_cast<int>(std::floor(minY)));
  int y1 = std::min<int>(clip.bottom, static_cast<int>(std::ceil(maxY)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Each pixel is judged by its centre, projected onto the baseline and its perpendicular. The
      // half-open ranges keep two adjoining boxes from both claiming a pixel on their common edge.
      double px = x + 0.5 - ox, py = y + 0.5 - oy;
      double u = px * ex + py * ey, v = px * nx + py * ny;
      if (u >= 0 && u < length && v >= -ascent && v < descent) s.Set(x, y, raw);
    }
  }
}

}  // namespace

// Works in a fixed order: opaque rectangle, clip, layout, text background, glyphs, underline and
// strikeout, current position. Layout runs in device pixels along a baseline that may be rotated.
BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* advances) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Surface* s = dc->Target();
  if (s == nullptr) return FALSE;
  RECT clip = DrawableArea(*dc);
  RECT box{0, 0, 0, 0};
  if (rect != nullptr) {
    POINT a = ToDevice(dc->state, rect->left, rect->top);
    POINT b = ToDevice(dc->state, rect->right, rect->bottom);
    box = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // This fill comes before the clip is narrowed and before the return for empty text, so a call
    // without text can be used just to fill a rectangle.
    if (options & ETO_OPAQUE) {
      RECT fill{std::max(box.left, clip.left), std::max(box.top, clip.top),
                std::min(box.right, clip.right), std::min(box.bottom, clip.bottom)};
      uint32_t bk = RawFor(*s, dc->state.bkColor);
      for (int v = fill.top; v < fill.bottom; ++v) {
        for (int u = fill.left; u < fill.right; ++u) s->Set(u, v, bk);
      }
    }
    if (options & ETO_CLIPPED) {
      clip = {std::max(box.left, clip.left), std::max(box.top, clip.top),
              std::min(box.right, clip.right), std::min(box.bottom, clip.bottom)};
    }
  }
  if (text == nullptr || count == 0) return TRUE;
  ActiveFont active = Realize(*dc);
  if (active.scaled == nullptr) return FALSE;
  const LOGFONTW& lf = active.font->logfont;
  const auto& metrics = active.scaled->Metrics();
  std::u32string characters = Decode(text, static_cast<int>(count));
  std::vector<int> steps;
  // advances has one entry per UTF-16 unit, while characters has one per code point, hence the
  // second index. A character above 0xFFFF takes the entry of its first unit and skips the next.
  for (size_t i = 0, unit = 0; i < characters.size(); ++i) {
    steps.push_back(advances != nullptr ? std::abs(ScaleX(dc->state, advances[unit]))
                                        : active.scaled->Advance(characters[i]));
    unit += characters[i] >= 0x10000 ? 2 : 1;
  }
  double total = 0;
  for (int step : steps) total += step;

  // lfEscapement counts tenths of a degree counterclockwise. As device y grows downwards the sine
  // is negated: 900 gives e = (0, -1), text running up, and n = (1, 0).
  double angle = (lf.lfEscapement % 3600) / 10.0 * M_PI / 180.0;
  double ex = std::cos(angle), ey = -std::sin(angle);  // along the baseline, device y down
  double nx = -ey, ny = ex;                            // downwards across it
  UINT align = dc->state.textAlign;
  POINT reference = ToDevice(dc->state, x, y);
  if (align & TA_UPDATECP)
    reference = ToDevice(dc->state, dc->state.current.x, dc->state.current.y);
  double u0 = 0;
  // TA_CENTER contains the TA_RIGHT bit, so it must be compared as a whole and tested first. The
  // same holds for TA_BASELINE and TA_BOTTOM below.
  if ((align & TA_CENTER) == TA_CENTER) {
    u0 = -total / 2;
  } else if (align & TA_RIGHT) {
    u0 = -total;
  }
  double v0 = 0;  // baseline offset across the text
  if ((align & TA_BASELINE) == TA_BASELINE) {
    v0 = 0;
  } else if (align & TA_BOTTOM) {
    v0 = -metrics.descent;
  } else {
    v0 = metrics.ascent;
  }
  // The origin is the point where the baseline starts. For level text 100 wide with ascent 12,
  // centred and top-aligned at (200, 50), u0 is -50 and v0 is 12, which gives (150, 62).
  double originX = reference.x + u0 * ex + v0 * nx;
  double originY = reference.y + u0 * ey + v0 * ny;

  // With ETO_OPAQUE the background is the business of the rectangle fill above, so the box behind
  // the text is left out.
  if (dc->state.bkMode == OPAQUE && !(options & ETO_OPAQUE)) {
    FillTextBox(*s, clip, originX, originY, ex, ey, total, metrics.ascent, metrics.descent,
                RawFor(*s, dc->state.bkColor));
  }
  COLORREF color = dc->state.textColor;
  uint32_t raw = RawFor(*s, color);
  bool antialiased = lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == 5;
  double pen = 0;
  for (size_t i = 0; i < characters.size(); ++i) {
    // The pen stays fractional so that rounding does not build up along a rotated line. floor
    // keeps the remainder positive for negative positions too: -0.25 gives pixel -1 and 0.75,
    // passed to Render as 48 sixty-fourths.
    double px = originX + pen * ex, py = originY + pen * ey;
    int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
    // Only what the clip lets through is rasterised.
    platform::fonts::PixelWindow window{clip.left - ix, clip.top - iy, clip.right - ix,
                                        clip.bottom - iy};
    auto glyph = active.scaled->Render(characters[i], static_cast<int>((px - ix) * 64),
                                       static_cast<int>((py - iy) * 64), antialiased, &window);
    BlendGlyph(*s, clip, glyph, ix, iy, color, raw, antialiased);
    pen += steps[i];
  }
  if (lf.lfUnderline || lf.lfStrikeOut) {
    int thickness = std::max(1, metrics.emHeight / 14);
    // An ascent of 0 makes the box begin at the given offset from the baseline and grow downwards
    // by the thickness. Positive offsets lie below the baseline, negative ones above it.
    auto bar = [&](double offset) {
      FillTextBox(*s, clip, originX + offset * nx, originY + offset * ny, ex, ey, total, 0,
                  thickness, raw);
    };
    if (lf.lfUnderline) bar(std::max(1, metrics.descent / 2));
    if (lf.lfStrikeOut) bar(-metrics.ascent / 3.0);
  }
  if (align & TA_UPDATECP) {
    // The position advances from the reference point by the full width along the baseline,
    // whatever the alignment, and is stored in logical units again.
    POINT end = ToLogical(dc->state, static_cast<int>(std::lround(reference.x + total * ex)),
                          static_cast<int>(std::lround(reference.y + total * ey)));
    dc->state.current = end;
  }
  return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  // A negative count has to stop here, because the cast to UINT would turn it into a huge length.
  if (count < 0) return FALSE;
  return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, LPSIZE size) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ActiveFont active = Realize(*dc);
  if (active.scaled == nullptr) return FALSE;
  int width = 0;
  for (char32_t c : Decode(text, count)) width += active.scaled->Advance(c);
  const auto& m = active.scaled->Metrics();
  // Mapping two points and taking their difference cancels the window and viewport origins,
  // leaving just the scale. The absolute value covers axes that run the other way.
  POINT origin = ToLogical(dc->state, 0, 0);
  POINT far = ToLogical(dc->state, width, m.ascent + m.descent);
  size->cx = std::abs(far.x - origin.x);
  size->cy = std::abs(far.y - origin.y);
  return TRUE;
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* tm) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || tm == nullptr) return FALSE;
  ActiveFont active = Realize(*dc);
  if (active.scaled == nullptr) return FALSE;
  const auto& m = active.scaled->Metrics();
  const LOGFONTW& lf = active.font->logfont;
  std::memset(tm, 0, sizeof *tm);
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmHeight = m.ascent + m.descent;
  // The part of the cell height beyond the em size: a cell of 16 with an em of 13 gives 3, and a
  // cell smaller than the em gives 0.
  tm->tmInternalLeading = std::max(0, tm->tmHeight - m.emHeight);
  tm->tmAveCharWidth = m.averageWidth;
  tm->tmMaxCharWidth = m.maxWidth;
  tm->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  tm->tmDigitizedAspectX = dc->caps.logPixelsX;
  tm->tmDigitizedAspectY = dc->caps.logPixelsY;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = lf.lfItalic;
  tm->tmUnderlined = lf.lfUnderline;
  tm->tmStruckOut = lf.lfStrikeOut;
  tm->tmPitchAndFamily = TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE;
  tm->tmCharSet = ANSI_CHARSET;
  return TRUE;
}

int GetTextFaceW(HDC handle, int count, LPWSTR face) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  ActiveFont active = Realize(*dc);
  std::u16string name = platform::ToUtf16(active.font->Face().family);
  // The size query counts the terminator, while the result of a copy does not. A five-letter name
  // gives 6 here and 5 below, or 3 when the buffer holds 4.
  if (face == nullptr) return static_cast<int>(name.size() + 1);
  if (count <= 0) return 0;
  platform::CopyWide(face, static_cast<size_t>(count), name);
  return static_cast<int>(std::min<size_t>(name.size(), static_cast<size_t>(count) - 1));
}

// Splits the text into lines, wraps them if asked, measures them, and then either writes the
// measured size into rect or draws line by line through ExtTextOutW. Both paths return the total
// height.
int DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr) return 0;
  std::u16string all(
      text == nullptr ? u"" : std::u16string(text, static_cast<size_t>(CountOf(text, count))));
  // Lines, with the mnemonic prefix removed ("&&" stands for "&").
  std::vector<std::u16string> lines(1);
  for (size_t i = 0; i < all.size(); ++i) {
    WCHAR c = all[i];
    if (!(format & DT_NOPREFIX) && c == u'&') {
      if (i + 1 < all.size() && all[i + 1] == u'&') {
        lines.back().push_back(u'&');
        ++i;
      }
      continue;
    }
    // Dropping the carriage return makes CR LF a single break. With DT_SINGLELINE a line feed
    // falls through and stays in the line as a character.
    if (c == u'\r') continue;
    if (c == u'\n' && !(format & DT_SINGLELINE)) {
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(c);
  }
  TEXTMETRICW tm;
  if (!GetTextMetricsW(handle, &tm)) return 0;
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
    // Break lines between words so that each fits the rectangle's width.
    std::vector<std::u16string> broken;
    LONG width = rect->right - rect->left;
    for (const auto& line : lines) {
      std::u16string current;
      size_t i = 0;
      // Running up to and including the line's length gives an empty line one pass, so blank lines
      // survive the wrapping.
      while (i <= line.size()) {
        size_t end = line.find(u' ', i);
        if (end == std::u16string::npos) end = line.size();
        std::u16string word = line.substr(i, end - i);
        std::u16string candidate = current.empty() ? word : current + u" " + word;
        SIZE size{0, 0};
        GetTextExtentPoint32W(handle, candidate.c_str(), static_cast<int>(candidate.size()), &size);
        // Words are added until the next one no longer fits: with room for seven equal characters,
        // "aaa bbb ccc" becomes "aaa bbb" and "ccc". A single word wider than the rectangle keeps
        // a line to itself and is not split.
        if (size.cx > width && !current.empty()) {
          broken.push_back(current);
          current = word;
        } else {
          current = candidate;
        }
        i = end + 1;
      }
      broken.push_back(current);
    }
    lines = std::move(broken);
  }
  int lineHeight = tm.tmHeight;
  int totalHeight = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  std::vector<SIZE> sizes;
  for (const auto& line : lines) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(handle, line.c_str(), static_cast<int>(line.size()), &size);
    widest = std::max<int>(widest, size.cx);
    sizes.push_back(size);
  }
  // Only the right and bottom edges change, and nothing is drawn.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + totalHeight;
    return totalHeight;
  }
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
  }
  // The positions below are top-left corners, so the caller's alignment is set aside and put back
  // after the loop. This also clears TA_UPDATECP, which would make ExtTextOutW ignore left and
  // top.
  UINT savedAlign = SetTextAlign(handle, TA_LEFT | TA_TOP);
  for (size_t i = 0; i < lines.size(); ++i) {
    int left = rect->left;
    if (format & DT_CENTER) left = rect->left + (rect->right - rect->left - sizes[i].cx) / 2;
    if (format & DT_RIGHT) left = rect->right - sizes[i].cx;
    ExtTextOutW(handle, left, top + static_cast<int>(i) * lineHeight,
                (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, rect, lines[i].c_str(),
                static_cast<UINT>(lines[i].size()), nullptr);
  }
  SetTextAlign(handle, savedAlign);
  return totalHeight;
}

namespace {

// Reports installed styles to the callback. An empty family name lists each family once, through
// the first style found; a given name lists every style of that family and must match exactly. The
// result is the callback's last value, or 1 if nothing matched.
int EnumerateFamilies(HDC handle, const std::u16string& family, FONTENUMPROCW callback,
                      LPARAM parameter) {
  if (callback == nullptr || FindDc(handle) == nullptr) return 0;
  std::string wanted = platform::ToUtf8(family);
  std::set<std::string> seen;
  int result = 1;
  for (const auto& style : platform::fonts::InstalledStyles()) {
    if (wanted.empty()) {
      if (!seen.insert(style.family).second) continue;
    } else if (style.family != wanted) {
      continue;
    }
    ENUMLOGFONTEXW font{};
    LOGFONTW& lf = font.elfLogFont;
    // The sizes reported here are nominal and the same for every face: a height of 16, made up
    // below of ascent 13 and descent 3.
    lf.lfHeight = 16;
    lf.lfWeight = style.weight;
    lf.lfItalic = style.italic ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    // Fixed pitch decides first, then the name: "Serif" without "Sans" counts as roman, while a
    // name holding both words counts as Swiss.
    BYTE familyKind = style.fixedPitch ? FF_MODERN
                      : style.family.find("Serif") != std::string::npos &&
                              style.family.find("Sans") == std::string::npos
                          ? FF_ROMAN
                          : FF_SWISS;
    lf.lfPitchAndFamily =
        static_cast<BYTE>((style.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | familyKind);
    platform::CopyWide(lf.lfFaceName, LF_FACESIZE, platform::ToUtf16(style.family));
    platform::CopyWide(font.elfFullName, 64, platform::ToUtf16(style.family + " " + style.style));
    platform::CopyWide(font.elfStyle, 32, platform::ToUtf16(style.style));
    platform::CopyWide(font.elfScript, 32, u"Western");
    NEWTEXTMETRICW metrics{};
    metrics.tm.tmHeight = 16;
    metrics.tm.tmAscent = 13;
    metrics.tm.tmDescent = 3;
    metrics.tm.tmWeight = style.weight;
    metrics.tm.tmItalic = lf.lfItalic;
    metrics.tm.tmCharSet = ANSI_CHARSET;
    // TMPF_FIXED_PITCH is set for variable-pitch fonts, contrary to its name, hence the reversed
    // choice.
    metrics.tm.tmPitchAndFamily =
        static_cast<BYTE>((style.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                          (style.trueType ? TMPF_TRUETYPE : 0) | familyKind);
    metrics.ntmSizeEM = 2048;
    DWORD type = style.trueType ? TRUETYPE_FONTTYPE : 0;
    result = callback(&font.elfLogFont, &metrics.tm, type, parameter);
    // A callback ends the enumeration by returning 0, which is then also the result.
    if (result == 0) break;
  }
  return result;
}

}  // namespace

int EnumFontFamiliesExW(HDC dc, LOGFONTW* filter, FONTENUMPROCW callback, LPARAM parameter, DWORD) {
  std::u16string family;
  if (filter != nullptr) {
    // The scan stops at LF_FACESIZE because a name may fill the whole array without a terminator.
    // A null filter leaves the name empty and so lists the families.
    size_t n = 0;
    while (n < LF_FACESIZE && filter->lfFaceName[n] != 0) ++n;
    family.assign(filter->lfFaceName, n);
  }
  return EnumerateFamilies(dc, family, callback, parameter);
}

int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW callback, LPARAM parameter) {
  return EnumerateFamilies(
      dc, family == nullptr ? u"" : std::u16string(family, platform::WideLength(family)), callback,
      parameter);
}
