// Glyph rasterisation with FreeType: hinted advances on the unrotated baseline, glyph images
// turned by the font's angle, synthetic bold and italic.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "font_library.h"

namespace platform::fonts {
namespace {

// Opens a font file at a size and angle, works out its pixel metrics, and turns characters into
// advances or coverage images. Faces are opened and closed under this mutex because they hang on
// one shared FreeType library. Open scales the face once and leaves it to Impl, which closes it.
// Advance and Render share the face's transform and its single glyph slot, so each sets the
// transform before loading, and a loaded glyph lasts only until the next load.
std::mutex g_libraryMutex;

FT_Library Library() {
  // Initialisation is tried once; if it fails, the null library stays for the life of the process
  // and OpenFace keeps returning null.
  static FT_Library library = [] {
    FT_Library created = nullptr;
    if (FT_Init_FreeType(&created) != 0) created = nullptr;
    return created;
  }();
  return library;
}

// Returns null for an empty path, an unreadable file or a font without scalable outlines.
// Otherwise the caller owns the face and must give it back through CloseFace.
FT_Face OpenFace(const ResolvedFace& face) {
  std::lock_guard lock(g_libraryMutex);
  FT_Library library = Library();
  if (library == nullptr || face.path.empty()) return nullptr;
  FT_Face opened = nullptr;
  if (FT_New_Face(library, face.path.c_str(), face.index, &opened) != 0) return nullptr;
  if (!FT_IS_SCALABLE(opened)) {
    // The lock is already held here, so CloseFace, which takes the same non-recursive mutex, must
    // not be used.
    FT_Done_Face(opened);
    return nullptr;
  }
  return opened;
}

void CloseFace(FT_Face face) {
  std::lock_guard lock(g_libraryMutex);
  FT_Done_Face(face);
}

// Ascent and descent of the face in font units, as the platform measures cells.
void CellOf(FT_Face face, long* ascent, long* descent) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // The OS/2 descent is positive downwards, while FreeType's descender is normally negative below
  // the baseline, hence the sign change in the other branch.
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    *ascent = os2->usWinAscent;
    *descent = os2->usWinDescent;
  } else {
    *ascent = face->ascender;
    *descent = -face->descender;
  }
}

// Rounds up as long as a is not negative and b is positive: 19 over 10 gives 28 / 10 = 2.
long CeilDiv(long a, long b) { return (a + b - 1) / b; }

// Whole pixels of a 26.6 coordinate, down and up.
long FloorPixels(FT_Pos v) { return static_cast<long>(v >> 6); }
long CeilPixels(FT_Pos v) { return static_cast<long>((v + 63) >> 6); }

}  // namespace

struct ScaledFont::Impl {
  FT_Face face = nullptr;
  bool syntheticBold = false;
  bool syntheticItalic = false;
  double angle = 0;  // radians
  FT_Pos emboldenStrength = 0;
  // Rounded advances by character, including 0 for characters that failed to load, so a failure is
  // not retried.
  std::unordered_map<char32_t, int> advances;
  ~Impl() {
    if (face != nullptr) CloseFace(face);
  }
};

int ScaledFont::EmForCellHeight(const ResolvedFace& resolved, int cellPixels) {
  FT_Face face = OpenFace(resolved);
  // Without a face there are no proportions to work from, so the cell height itself serves as the
  // em height.
  if (face == nullptr) return cellPixels;
  long ascent = 0, descent = 0;
  CellOf(face, &ascent, &descent);
  int em = cellPixels;
  if (ascent + descent > 0) {
    // With 2048 units per em and a cell of 1900 + 500 units, a cell of 75 pixels gives 75 * 2048 /
    // 2400 = 64.
    em = static_cast<int>(std::lround(static_cast<double>(cellPixels) * face->units_per_EM /
                                      static_cast<double>(ascent + descent)));
  }
  CloseFace(face);
  return em < 1 ? 1 : em;
}

std::unique_ptr<ScaledFont> ScaledFont::Open(const ResolvedFace& resolved, int emPixels,
                                             int widthPixels, int angleTenths) {
  FT_Face face = OpenFace(resolved);
  if (face == nullptr) return nullptr;
  std::unique_ptr<ScaledFont> font(new ScaledFont());
  font->impl_ = std::make_unique<Impl>();
  Impl& impl = *font->impl_;
  // From here on Impl owns the face, so the early return below closes it simply by dropping font.
  impl.face = face;
  impl.syntheticBold = resolved.syntheticBold;
  impl.syntheticItalic = resolved.syntheticItalic;
  impl.angle = angleTenths / 10.0 * M_PI / 180.0;
  if (emPixels < 1) emPixels = 1;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  long upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  int naturalAverage =
      os2 != nullptr && os2->xAvgCharWidth > 0
          ? static_cast<int>(std::lround(1.0 * os2->xAvgCharWidth * emPixels / upem))
          : emPixels / 2;
  int xPixels = emPixels;
  if (widthPixels > 0 && naturalAverage > 0) {
    // The horizontal size is scaled until the average character has the asked width: an em of 40
    // with a natural average of 20 and a wanted 30 gives 60.
    xPixels =
        std::max(1, static_cast<int>(std::lround(1.0 * emPixels * widthPixels / naturalAverage)));
  }
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(xPixels), static_cast<FT_UInt>(emPixels)) !=
      0) {
    return nullptr;
  }
  long ascent = 0, descent = 0;
  CellOf(face, &ascent, &descent);
  FontMetrics& m = font->metrics_;
  m.emHeight = emPixels;
  // Ascent and descent are rounded up separately so that neither cuts ink: at em 64 of 2048 units,
  // 1900 units give 59.4 and become 60, and 500 give 15.6 and become 16.
  m.ascent = static_cast<int>(CeilDiv(ascent * emPixels, upem));
  m.descent = static_cast<int>(CeilDiv(descent * emPixels, upem));
  m.averageWidth = widthPixels > 0 ? widthPixels : std::max(1, naturalAverage);
  m.maxWidth = static_cast<int>(CeilDiv(face->max_advance_width * xPixels, upem));
  auto pixels = [emPixels, upem](long units) {
    return static_cast<int>(std::lround(static_cast<double>(units) * emPixels / upem));
  };
  // FreeType gives the underline's centre; its top lies half its thickness above.
  m.underlineThickness = std::max(1, pixels(face->underline_thickness));
  // The face's position is negative below the baseline. With the centre 4 pixels down and a
  // thickness of 2, the top lies at 4 - 1 = 3; the minimum of 1 keeps the bar off the baseline.
  m.underlinePosition = std::max(1, pixels(-face->underline_position) - m.underlineThickness / 2);
  // FreeType marks a missing OS/2 table with version 0xFFFF.
  if (os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    m.strikeoutThickness = std::max(1, pixels(os2->yStrikeoutSize));
    m.strikeoutPosition = pixels(os2->yStrikeoutPosition);
  } else {
    m.strikeoutThickness = m.underlineThickness;
    m.strikeoutPosition = std::max(1, m.ascent * 3 / 10 + m.strikeoutThickness);
  }
  if (impl.syntheticBold) {
    // The strength is in 1/64 pixel, 1/24 of the em but at least a whole pixel: an em of 48 gives
    // 128, which is 2 pixels.
    impl.emboldenStrength = std::max<FT_Pos>(64, emPixels * 64 / 24);
    m.maxWidth += static_cast<int>(impl.emboldenStrength / 64);
  }
  return font;
}

ScaledFont::~ScaledFont() = default;

int ScaledFont::Advance(char32_t character) {
  if (auto it = impl_->advances.find(character); it != impl_->advances.end()) return it->second;
  // Render leaves its rotation on the face, and FreeType would turn the advance vector with it, so
  // the transform is cleared before loading.
  FT_Set_Transform(impl_->face, nullptr, nullptr);
  int advance = 0;
  if (FT_Load_Char(impl_->face, character, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
    // Adding half a pixel rounds to the nearest: 672, or 10.5 pixels, gives 704 >> 6 = 11.
    advance = static_cast<int>((impl_->face->glyph->advance.x + 32) >> 6);
    if (impl_->syntheticBold) advance += static_cast<int>(impl_->emboldenStrength / 64);
  }
  impl_->advances.emplace(character, advance);
  return advance;
}

GlyphImage ScaledFont::Render(char32_t character, int offsetX64, int offsetY64, bool antialiased,
                              const PixelWindow* window) {
  GlyphImage image;
  Impl& impl = *impl_;
  double c = std::cos(impl.angle), s = std::sin(impl.angle);
  double shear = impl.syntheticItalic ? 0.2 : 0.0;
  // FreeType's space has y upwards: rotate by the angle after shearing x by y.
  FT_Matrix matrix;
  // The entries are 16.16 fixed point. At angle 0 with the synthetic slant they stand for 1, 0.2,
  // 0 and 1, so a point 10 pixels above the baseline moves 2 to the right.
  matrix.xx = static_cast<FT_Fixed>(std::lround(c * 65536));
  matrix.xy = static_cast<FT_Fixed>(std::lround((c * shear - s) * 65536));
  matrix.yx = static_cast<FT_Fixed>(std::lround(s * 65536));
  matrix.yy = static_cast<FT_Fixed>(std::lround((s * shear + c) * 65536));
  // The caller's vertical offset grows downwards and FreeType's upwards, hence the minus sign.
  FT_Vector delta{offsetX64, -offsetY64};
  FT_Set_Transform(impl.face, &matrix, &delta);
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  if (FT_Load_Char(impl.face, character, flags) != 0) return image;
  FT_GlyphSlot slot = impl.face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return image;
  // Emboldening comes before the box is measured, or the thickened strokes would be cut at the
  // edges.
  if (impl.syntheticBold) FT_Outline_Embolden(&slot->outline, impl.emboldenStrength);
  // The pixels the outline touches (FreeType's y grows upwards), cut to the window.
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  long x0 = FloorPixels(box.xMin), x1 = CeilPixels(box.xMax);
  long y0 = FloorPixels(box.yMin), y1 = CeilPixels(box.yMax);
  if (window != nullptr) {
    x0 = std::max<long>(x0, window->left);
    x1 = std::min<long>(x1, window->right);
    // Changing the direction of y swaps the window's edges: top -10 and bottom 5 become the range
    // -5 to 10.
    y0 = std::max<long>(y0, -static_cast<long>(window->bottom));
    y1 = std::min<long>(y1, -static_cast<long>(window->top));
  }
  // A blank glyph, or one wholly outside the window, yields an image of zero size, the same result
  // as a failed load.
  if (x1 <= x0 || y1 <= y0) return image;
  const int width = static_cast<int>(x1 - x0);
  const int rows = static_cast<int>(y1 - y0);
  const int pitch = antialiased ? width : (width + 7) / 8;
  std::vector<unsigned char> pixels(static_cast<size_t>(pitch) * rows, 0);
  FT_Bitmap bitmap;
  FT_Bitmap_Init(&bitmap);
  bitmap.width = static_cast<unsigned>(width);
  bitmap.rows = static_cast<unsigned>(rows);
  bitmap.pitch = pitch;  // positive: the top row first
  bitmap.buffer = pixels.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = antialiased ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO;
  // Moves the lower left corner of the cut box to the bitmap's origin; the factor 64 turns whole
  // pixels into outline units.
  FT_Outline_Translate(&slot->outline, -x0 * 64, -y0 * 64);
  if (FT_Outline_Get_Bitmap(Library(), &slot->outline, &bitmap) != 0) return image;
  image.width = width;
  image.height = rows;
  image.left = static_cast<int>(x0);
  // The top edge is negated back to y downwards: a glyph reaching 12 pixels above the baseline
  // gets top -12.
  image.top = static_cast<int>(-y1);
  image.coverage.assign(static_cast<size_t>(width) * rows, 0);
  for (int y = 0; y < rows; ++y) {
    const unsigned char* row = pixels.data() + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      // Monochrome rows hold eight pixels a byte, leftmost in the high bit: pixel 10 is byte 1
      // under the mask 0x20.
      uint8_t value = antialiased ? row[x] : ((row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0);
      image.coverage[static_cast<size_t>(y) * width + x] = value;
    }
  }
  return image;
}

}  // namespace platform::fonts
