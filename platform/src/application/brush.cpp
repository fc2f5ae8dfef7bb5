// The application's brushes.
#include "brush_pattern.h"

namespace platform {

Brush Brush::Solid(Rgb colour) {
  Brush b;
  b.kind_ = Kind::Solid;
  b.colour_ = colour;
  return b;
}

// Without a background the hatch is transparent: drawing calls leave the target between its lines.
Brush Brush::Hatched(HatchStyle style, Rgb colour, std::optional<Rgb> background) {
  Brush b;
  b.kind_ = Kind::Hatch;
  b.hatch_ = style;
  b.colour_ = colour;
  b.background_ = background;
  return b;
}

// A refused bitmap still gives a pattern brush, but one without a pattern. The reason is in error,
// and making a device brush from it fails.
Brush Brush::Pattern(const DeviceIndependentBitmap& pattern, std::string* error) {
  Brush b;
  b.kind_ = Kind::Pattern;
  auto bits = std::make_shared<PatternBits>();
  bits->bitmap = application::EngineBitmap::Import(pattern, error);
  if (bits->bitmap != nullptr) b.pattern_ = std::move(bits);
  return b;
}

}  // namespace platform
