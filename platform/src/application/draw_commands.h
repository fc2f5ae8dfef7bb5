// The recorded calls of a page, each in page pixels with the engine objects it draws with
// (owned by the page), and how each one replays into a band: through the driver's hook when
// the surface hooks it, else through the engine's own routine.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "band_replay.h"
#include "bitmap_import.h"
#include "platform/drawing_api.h"
#include "platform/winddi.h"

namespace platform::application {

class DrawCommand {
 public:
  virtual ~DrawCommand() = default;
  // Draws the call into the band with the clip object it gets there; false with the name of
  // the routine that failed.
  virtual bool Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const = 0;

  RECTL reach{};   // the page pixels the call can change
  RECTL bounds{};  // the page pixels the driver may touch for it (holds reach)
  std::shared_ptr<const ClipRegion> clip;  // none: the whole page
};

// A rectangle under a ROP4 with a brush and no source (DrvBitBlt).
class PatternBlitCommand : public DrawCommand {
 public:
  bool Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const override;
  RECTL rect{};
  BRUSHOBJ* brush = nullptr;
  POINTL brushOrigin{};
  ROP4 rop4 = 0xF0F0;
};

// The clip region painted with a brush (DrvPaint); the region is the command's clip.
class PaintCommand : public DrawCommand {
 public:
  bool Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const override;
  BRUSHOBJ* brush = nullptr;
  POINTL brushOrigin{};
  MIX mix = 0x0D0D;
};

// A source bitmap onto a rectangle: DrvCopyBits for a plain copy, else DrvBitBlt with the
// ROP4, brush and mask.
class BitmapCommand : public DrawCommand {
 public:
  bool Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const override;
  RECTL rect{};
  SURFOBJ* source = nullptr;
  XLATEOBJ* xlate = nullptr;
  POINTL sourceAt{};
  SURFOBJ* mask = nullptr;
  POINTL maskAt{};
  BRUSHOBJ* brush = nullptr;
  POINTL brushOrigin{};
  ROP4 rop4 = 0xCCCC;
};

// A source rectangle stretched onto a rectangle (DrvStretchBlt).
class StretchCommand : public DrawCommand {
 public:
  bool Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const override;
  RECTL rect{};
  SURFOBJ* source = nullptr;
  XLATEOBJ* xlate = nullptr;
  RECTL sourceRect{};
  SURFOBJ* mask = nullptr;
  POINTL maskAt{};
  std::optional<COLORADJUSTMENT> adjustment;
  ULONG mode = COLORONCOLOR;
};

// A bitmap made row by row (BitmapRows): each band draws the runs of rows that the source
// hands it for the rows the band covers, each as a plain copy (DrvCopyBits) or a halftoned
// stretch at its own size (DrvStretchBlt).
class BitmapRowsCommand : public DrawCommand {
 public:
  bool Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const override;
  POINTL at{};
  std::unique_ptr<RowsFormat> format;
  std::shared_ptr<BitmapRows> rows;
  XLATEOBJ* xlate = nullptr;
  bool halftone = false;
};

// A string of glyphs (DrvTextOut): the opaque rectangle, the glyphs, the underline and
// strike-out rectangles.
class TextCommand : public DrawCommand {
 public:
  bool Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const override;
  std::vector<GLYPHPOS> glyphs;  // page positions; the images belong to the document's fonts
  bool givePositions = true;
  std::u16string text;
  RECTL background{};
  std::optional<RECTL> opaque;
  std::vector<RECTL> extras;
  FONTOBJ font{};
  BRUSHOBJ* fore = nullptr;
  BRUSHOBJ* opaqueBrush = nullptr;
  POINTL brushOrigin{};
};

// A path filled, stroked, or both (DrvFillPath, DrvStrokePath, DrvStrokeAndFillPath); a
// driver that does not take both at once gets the fill and then the stroke.
class PathCommand : public DrawCommand {
 public:
  ~PathCommand() override;
  bool Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const override;
  PATHOBJ* path = nullptr;  // owned
  XFORMOBJ* xform = nullptr;
  BRUSHOBJ* stroke = nullptr;  // none: not stroked
  LINEATTRS attributes{};
  std::vector<FLOAT_LONG> style;  // attributes.pstyle points here
  BRUSHOBJ* fill = nullptr;       // none: not filled
  FLONG fillMode = FP_ALTERNATEMODE;
  MIX fillMix = 0x0D0D;
  MIX strokeMix = 0x0D0D;
  POINTL brushOrigin{};
};

// A cosmetic solid line (DrvLineTo), or as a path for a driver that does not hook lines.
class LineCommand : public PathCommand {
 public:
  bool Replay(BandReplay& band, CLIPOBJ* clip, std::string* failed) const override;
  POINTL from{};
  POINTL to{};
};

}  // namespace platform::application
