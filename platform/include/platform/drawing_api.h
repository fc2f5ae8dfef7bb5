// The application's drawing API: a print document on a printer, drawn page by page in page
// pixels at the job's resolution (pixel (0, 0) is the top-left pixel of the device surface,
// the printable area; x grows to the right, y downwards).
//
// Each page is recorded as it is drawn and replayed at EndPage into the graphics driver, band
// by band when the driver bands its surface, else once. For every band each call is moved so
// that the band's top-left is (0, 0), gets a clip object cut to the band (DC_TRIVIAL only when
// the call lies wholly inside the band and no clip rectangles are set), and its brush origin
// and halftone origin are moved with it, so patterns and screens run on without a seam. A call
// that does not reach a band is not replayed there. Calls go to the driver's hooks
// (DrvBitBlt, DrvCopyBits, DrvStretchBlt, DrvTextOut, DrvPaint, DrvFillPath, DrvStrokePath,
// DrvStrokeAndFillPath, DrvLineTo) when the surface's hook flags name them; the graphics
// engine draws the others itself (on a device surface through the driver's DrvCopyBits).
// Pattern brushes are realized through the driver (DrvRealizeBrush) when it asks for them,
// once a page.
//
// Colours are RGB. A solid colour becomes the device colour of the driver's palette; a device
// whose capabilities ask for dithering (GCAPS_COLOR_DITHER or GCAPS_MONO_DITHER) gets, for
// every solid colour, the pattern its DrvDitherColor gives (DCR_DRIVER), or the engine's
// halftone of the colour's grey level (DCR_HALFTONE, on 1-bit devices; the nearest palette
// colour on others).
//
// Calls, in order:
//   Open → [escapes] → StartDocument → ( StartPage → drawing calls, escapes → EndPage
//   | ResetSettings | escapes )* → EndDocument      (Abort at any point)
// Drawing calls are refused (false, with lastError()) outside a page and for bad arguments:
// nothing of a refused call is recorded. A page whose replay fails (the driver refuses a call
// or a band) abandons the document; EndPage says why.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/document_driver.h"
#include "platform/print_job.h"
#include "platform/types.h"
#include "platform/winddi.h"

namespace platform {

namespace application {
class DrawCommand;
}

struct Rgb {
  BYTE red = 0;
  BYTE green = 0;
  BYTE blue = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// A device-independent bitmap as the application holds it; the drawing calls copy what they
// use, unless the bitmap has an owner. Rows follow each other stride bytes apart (0: the
// smallest multiple of four that holds a row), the bottom row first unless topDown. Pixels
// of 1, 4 and 8 bits index the palette (most significant bits leftmost); 16-bit pixels are
// little-endian words of the three masks (none: 5-5-5, red highest); 24-bit pixels are blue,
// green, red bytes; 32-bit ones the same with a fourth byte that is not part of the colour
// (or words of the three masks).
struct DeviceIndependentBitmap {
  LONG width = 0;
  LONG height = 0;
  ULONG bitsPerPixel = 24;
  bool topDown = false;
  LONG stride = 0;
  std::vector<Rgb> palette;  // 1, 4, 8 bpp: at most 2^bitsPerPixel colours
  ULONG redMask = 0;         // 16 and 32 bpp; all three 0 for the default layout
  ULONG greenMask = 0;
  ULONG blueMask = 0;
  std::span<const BYTE> bits;
  // The owner of the memory under bits, when the application shares the pixels instead of
  // having them copied: the drawing calls then keep it until the page has been printed or
  // abandoned, and the application leaves the pixels as they are while it is held elsewhere
  // (owner.use_count() > 1). Bits shorter than stride × height rows are still copied.
  std::shared_ptr<const void> owner;
};

// A bitmap made while the page is replayed instead of held whole, so that a page-sized
// picture costs the memory of a few bands rather than of the page. Each band's replay asks
// for the rows of the bitmap that the band covers (the bands come top to bottom); the source
// hands them over in runs of rows that follow each other at the bitmap's stride, each valid
// only while the call that takes it runs. Rows that no run covers are not drawn: what lies
// below them stays as it is.
class QD_PLATFORM_API BitmapRows {
 public:
  virtual ~BitmapRows() = default;
  // Takes `rows` rows of the bitmap from row `top` on (counted from the bitmap's top), their
  // pixels at `bits`; false when drawing them failed.
  using Take = std::function<bool(LONG top, LONG rows, const BYTE* bits)>;
  // Rows [top, bottom) of the bitmap, handed to `take` run by run from the top, each run
  // inside the range; false fails the page, with the reason in *error unless `take` failed.
  virtual bool Rows(LONG top, LONG bottom, const Take& take, std::string* error) = 0;
};

enum class HatchStyle {
  Horizontal,
  Vertical,
  ForwardDiagonal,
  BackwardDiagonal,
  Cross,
  DiagonalCross
};

// A brush: nothing, a solid colour, one of the six hatches (lines in colour; between them the
// background colour, or what lies below when there is none), or a pattern bitmap repeated from
// the brush origin. A pattern's bitmap is copied when the brush is made, so one brush may
// paint many calls and is realized once a page.
class QD_PLATFORM_API Brush {
 public:
  static Brush None() { return Brush(); }
  static Brush Solid(Rgb colour);
  static Brush Hatched(HatchStyle style, Rgb colour, std::optional<Rgb> background = {});
  // Fails (a brush that is not valid(), with the reason in *error) for a bitmap that is not
  // well formed.
  static Brush Pattern(const DeviceIndependentBitmap& pattern, std::string* error = nullptr);

  enum class Kind { None, Solid, Hatch, Pattern };
  Kind kind() const { return kind_; }
  bool valid() const { return kind_ != Kind::Pattern || pattern_ != nullptr; }
  Rgb colour() const { return colour_; }
  HatchStyle hatch() const { return hatch_; }
  const std::optional<Rgb>& background() const { return background_; }
  struct PatternBits;
  const std::shared_ptr<const PatternBits>& pattern() const { return pattern_; }

 private:
  Kind kind_ = Kind::None;
  Rgb colour_{};
  HatchStyle hatch_ = HatchStyle::Horizontal;
  std::optional<Rgb> background_;
  std::shared_ptr<const PatternBits> pattern_;
};

enum class LineCap { Round, Square, Flat };
enum class LineJoin { Round, Bevel, Miter };
// Dash patterns. A cosmetic pen's standard styles and custom lengths count in the device's
// style units (GDIINFO denStyleStep / xStyleStep pixels along an x-major line); a geometric
// pen's standard styles count in pen widths (dash 3 on 1 off, dot 1 on 1 off, dash-dot
// 3 1 1 1, dash-dot-dot 3 1 1 1 1 1) and its custom lengths in pixels. Alternate draws every
// other pixel (cosmetic pens only).
enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot, Alternate, Custom };

struct Pen {
  Rgb colour = kBlack;
  bool geometric = false;  // cosmetic pens are one pixel wide
  double width = 1;        // geometric pens: pixels
  LineCap cap = LineCap::Round;
  LineJoin join = LineJoin::Round;
  double miterLimit = 10;  // miter length over line width beyond which a join is bevelled
  LineStyle style = LineStyle::Solid;
  std::vector<double> dashes;  // LineStyle::Custom: drawn, left out, drawn, ...
};

enum class FillMode { Alternate, Winding };

// A path in page pixels: figures of straight segments and cubic Bezier curves. Points are
// kept to 1/16 pixel.
class QD_PLATFORM_API Path {
 public:
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void BezierTo(double x1, double y1, double x2, double y2, double x3, double y3);
  // Closes the current figure with a segment back to its first point; a segment after it
  // starts a new figure there.
  void Close();
  bool empty() const { return figures_.empty(); }
  // False once a point was not a finite number within 2^27 pixels of the origin, or a
  // segment came before any MoveTo: such a path is refused.
  bool valid() const { return valid_; }

  struct Segment {
    bool bezier;
    std::vector<POINTFIX> points;  // 1 for a line, 3 for a curve
  };
  struct Figure {
    POINTFIX start;
    std::vector<Segment> segments;
    bool closed = false;
  };
  const std::vector<Figure>& figures() const { return figures_; }

 private:
  bool Point(double x, double y, POINTFIX* out);
  bool Continue();
  std::vector<Figure> figures_;
  bool valid_ = true;
};

struct Font {
  std::string face = "DejaVu Sans";  // a family name; fontconfig finds it (see fonts below)
  double points = 10;                // the em height in points (1/72 inch)
  bool bold = false;
  bool italic = false;
};

// Fonts are found through fontconfig by family name; a family that is not installed falls back
// to DejaVu Sans (in the asked weight and slant), and a weight or slant the family lacks is
// synthesized. Glyphs are rasterized by FreeType, hinted and monochrome, at the job's
// resolution.
struct TextStyle {
  Font font;
  Rgb colour = kBlack;
  // The text's cell (from its start to its advance, ascent above to descent below the
  // baseline), or box when given, is filled first with this colour.
  std::optional<Rgb> opaque;
  std::optional<RECTL> box;
  bool underline = false;
  bool strikeOut = false;
};

enum class StretchMode { ColorOnColor, BlackOnWhite, WhiteOnBlack, Halftone };

// How a string object hands its glyph positions to the driver: all of them in pgp, or none
// there, so that the driver enumerates them in batches (STROBJ_bEnum).
enum class GlyphDelivery { InString, Enumerated };

class QD_PLATFORM_API PrintDocument {
 public:
  struct Options {
    GlyphDelivery glyphs = GlyphDelivery::InString;
  };

  // Opens the printer's graphics driver with the application's job settings (empty for the
  // printer's own defaults); null with a message on failure. The printer handle stays the
  // caller's and must stay open while the document lives.
  static std::unique_ptr<PrintDocument> Open(HANDLE printer, std::span<const BYTE> settings,
                                             std::string* error);
  static std::unique_ptr<PrintDocument> Open(HANDLE printer, std::span<const BYTE> settings,
                                             const Options& options, std::string* error);
  ~PrintDocument();
  PrintDocument(const PrintDocument&) = delete;
  PrintDocument& operator=(const PrintDocument&) = delete;

  // The document (its name in UTF-8) and its print job, whose data go to output.
  bool StartDocument(std::string_view name, std::unique_ptr<JobOutput> output,
                     const JobOptions& options, std::string* error);
  bool StartPage(std::string* error);
  // Replays the page into the driver and sends it.
  bool EndPage(std::string* error);
  bool EndDocument(std::string* error);
  // New job settings between pages (or before the document); the page size and resolution
  // may change with them.
  bool ResetSettings(std::span<const BYTE> settings, std::string* error);
  // Abandons the document (and a page in progress): nothing of it is printed.
  void Abort();
  // Cancels the print job from any thread; the driver notices it at its next band.
  void Cancel();

  // Escapes. PassThrough sends bytes unchanged into the printer data (in pieces of at most
  // 65535 bytes, the escape's limit); false when the driver refuses a piece. SetCopyCount
  // asks for copies and returns the count the driver settled on (0: refused).
  // QueryEscapeSupport returns the driver's answer for an escape (0: not supported).
  bool PassThrough(std::span<const BYTE> data, std::string* error);
  ULONG SetCopyCount(ULONG copies);
  ULONG QueryEscapeSupport(ULONG escape);

  // The page: its size in pixels and the job's resolution in dots per inch.
  SIZEL pageSize() const;
  LONG dpiX() const;
  LONG dpiY() const;
  bool InDocument() const;
  bool InPage() const;
  DocumentDriver& driver() { return *driver_; }

  // ---- Drawing (within a page) ----

  // The clip region of the calls that follow: the union of the rectangles (none: nothing is
  // drawn until it changes). ClearClip draws on the whole page again.
  bool SetClipRectangles(std::span<const RECTL> rectangles);
  bool ClearClip();
  // The page point where brush patterns (hatches, pattern bitmaps, dithers) have their
  // pixel (0, 0); (0, 0) at the start of every page.
  bool SetBrushOrigin(POINTL origin);

  // The rectangle under a ternary raster operation of the brush (no source): PATCOPY 0xF0
  // fills it, 0x5A (PATINVERT) inverts by it, 0x55 inverts the page, ...
  bool PatternBlit(const RECTL& rect, const Brush& brush, BYTE rop3 = 0xF0);
  bool FillRectangle(const RECTL& rect, const Brush& brush) {
    return PatternBlit(rect, brush, 0xF0);
  }
  // The region (union of the rectangles) painted with the brush under a mix (foreground in the
  // low byte, background in the next: the background applies where a hatch has no line).
  bool PaintRegion(std::span<const RECTL> rectangles, const Brush& brush,
                   MIX mix = R2_COPYPEN | (R2_COPYPEN << 8));
  // The bitmap's pixels from source onwards onto rect under a ternary raster operation (with
  // the brush as pattern when the operation uses one). SRCCOPY (0xCC) goes to DrvCopyBits.
  bool DrawBitmap(const RECTL& rect, const DeviceIndependentBitmap& bitmap, POINTL source,
                  BYTE rop3 = 0xCC, const Brush& brush = Brush::None());
  // The same under a ROP4 with a mask: a 1-bit bitmap (its palette ignored) whose pixel at
  // maskAt goes with rect's top-left; the low byte of rop4 applies where the mask bit is 1,
  // the high byte where it is 0.
  bool DrawMaskedBitmap(const RECTL& rect, const DeviceIndependentBitmap& bitmap, POINTL source,
                        const DeviceIndependentBitmap& mask, POINTL maskAt, ROP4 rop4,
                        const Brush& brush = Brush::None());
  // The source rectangle of the bitmap stretched onto rect (either reversed: mirrored). The
  // mask, when given, is 1 bpp in source coordinates (maskAt for source's top-left): 1 copies,
  // 0 leaves the page. adjustment is the halftone's colour adjustment (none: the driver's).
  bool StretchBitmap(const RECTL& rect, const DeviceIndependentBitmap& bitmap, const RECTL& source,
                     StretchMode mode, const DeviceIndependentBitmap* mask = nullptr,
                     POINTL maskAt = {0, 0}, const COLORADJUSTMENT* adjustment = nullptr);
  // The bitmap that `rows` makes, of the size, depth, palette and stride of `format` (rows
  // top-down; its bits and owner are not used), with its top-left at `at`: copied as DrawBitmap
  // copies (SRCCOPY), or with `halftone` through the driver's halftone at its own size, as
  // StretchBitmap draws it with StretchMode::Halftone. The drawing calls keep `rows` until
  // the page has been printed or abandoned.
  bool DrawBitmapRows(POINTL at, const DeviceIndependentBitmap& format,
                      std::shared_ptr<BitmapRows> rows, bool halftone = false);
  // UTF-8 text from the baseline's left end at origin, glyph after glyph by their hinted
  // advances; false for text that is not UTF-8 or a font that cannot be opened.
  bool DrawText(POINTL origin, std::string_view utf8, const TextStyle& style);
  // The advance width of the text in pixels, as DrawText would lay it out.
  bool MeasureText(std::string_view utf8, const Font& font, LONG* width, std::string* error);
  // Lines in the pen; a cosmetic solid line goes to DrvLineTo when the driver hooks it. The
  // last point of an open line is not drawn by a cosmetic pen.
  bool DrawLine(POINTL from, POINTL to, const Pen& pen);
  bool DrawPolyline(std::span<const POINTL> points, const Pen& pen);
  // A closed polygon filled with the brush by the fill mode and outlined with the pen (either
  // may be absent).
  bool DrawPolygon(std::span<const POINTL> points, const Pen* pen, const Brush& brush,
                   FillMode mode = FillMode::Alternate);
  bool DrawPath(const Path& path, const Pen* pen, const Brush& brush,
                FillMode mode = FillMode::Alternate);

  const std::string& lastError() const { return lastError_; }

 private:
  struct Page;
  struct Resources;
  PrintDocument(std::unique_ptr<DocumentDriver> driver, const Options& options);
  bool Refuse(std::string message);
  bool Drawing();
  // Hands a recorded call its bounds and the current clip region and keeps it (a call that
  // can draw nothing is dropped). reach, the pixels it can change, decides which bands it
  // is replayed in; bounds, what the driver may touch, whether it needs clipping there.
  void Record(std::unique_ptr<application::DrawCommand> command, const RECTL& bounds);
  void Record(std::unique_ptr<application::DrawCommand> command, const RECTL& reach,
              const RECTL& bounds);
  // A brush a call needs: false (with the reason) for none or one whose pattern was refused.
  bool UsableBrush(const Brush& brush);
  bool RecordPath(const Path& path, const Pen* pen, const Brush& brush, FillMode mode,
                  bool closeFigures, const POINTL* line);

  std::unique_ptr<DocumentDriver> driver_;
  Options options_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Page> page_;
  std::string lastError_;
};

}  // namespace platform
