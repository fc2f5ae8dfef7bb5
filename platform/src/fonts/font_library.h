// Finding installed fonts (fontconfig) and rasterising their glyphs (FreeType), for GDI's
// text in user mode and the graphics engine's glyph strings.
//
// A face is looked up by family name, weight and slant. When no installed font has the
// family, the fallback is DejaVu Sans (Debian's fonts-dejavu-core) in the asked weight and
// slant. A weight or slant the family lacks is synthesised: bold by emboldening the
// outlines, italic by shearing them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::fonts {

inline constexpr const char* kFallbackFamily = "DejaVu Sans";

struct FaceRequest {
  std::string family;  // UTF-8; empty asks for the fallback
  int weight = 400;    // 100..900, 700 = bold
  bool italic = false;
  // Only a font of TrueType outlines will do; another family resolves to the fallback.
  bool trueTypeOnly = false;
};

struct ResolvedFace {
  std::string path;
  int index = 0;
  std::string family;  // the family the font file belongs to
  bool fallback = false;
  bool syntheticBold = false;
  bool syntheticItalic = false;
};

ResolvedFace ResolveFace(const FaceRequest& request);

struct FamilyStyle {
  std::string family;
  std::string style;
  int weight = 400;
  bool italic = false;
  bool fixedPitch = false;
  bool trueType = false;  // TrueType outlines (glyf), as opposed to CFF or bitmap fonts
};

// Every installed scalable font style, sorted by family then style.
std::vector<FamilyStyle> InstalledStyles();

// A glyph image: rows top first, one byte of coverage (0..255) per pixel. left/top place
// the image relative to the pen position in device space (y grows downwards).
struct GlyphImage {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<uint8_t> coverage;
};

// A rectangle of device pixels relative to the pen's whole-pixel position (y grows
// downwards); right and bottom are outside it.
struct PixelWindow {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct FontMetrics {
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below the baseline
  int emHeight = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  // The underline's top below the baseline and the strike-out's top above it, and their
  // thicknesses (at least one pixel), as the face gives them.
  int underlinePosition = 0;
  int underlineThickness = 1;
  int strikeoutPosition = 0;
  int strikeoutThickness = 1;
};

// A face opened at one size and angle. Not shareable between threads.
class ScaledFont {
 public:
  // emPixels: the character height; widthPixels 0 keeps the face's proportions;
  // angleTenths: the baseline's angle, counter-clockwise in tenths of a degree.
  static std::unique_ptr<ScaledFont> Open(const ResolvedFace& face, int emPixels, int widthPixels,
                                          int angleTenths);
  // The em height that gives the cell height (ascent + descent) asked for.
  static int EmForCellHeight(const ResolvedFace& face, int cellPixels);
  ~ScaledFont();
  ScaledFont(const ScaledFont&) = delete;
  ScaledFont& operator=(const ScaledFont&) = delete;

  const FontMetrics& Metrics() const { return metrics_; }
  // Unrotated advance of a character, in whole pixels.
  int Advance(char32_t character);
  // The glyph turned by the font's angle; subpixel offsets of the pen in 1/64 pixel.
  // antialiased false gives coverage 0 or 255 only. With a window only the part of the glyph
  // inside it is rasterised, so that a glyph far larger than the target costs no more than
  // the target.
  GlyphImage Render(char32_t character, int offsetX64, int offsetY64, bool antialiased,
                    const PixelWindow* window = nullptr);

 private:
  ScaledFont() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  FontMetrics metrics_;
};

}  // namespace platform::fonts
