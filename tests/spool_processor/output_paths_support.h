// Pages through RB3817um and back through the virtual printer: test pages of one plane drawn
// pixel by pixel, written band by band as the graphics driver writes them, and the printer
// data decoded into what the printer would print.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "coders/block_coders.h"
#include "coders/block_pixels.h"
#include "printer_stream/block_format.h"
#include "printer_stream/image_command.h"
#include "printer_stream/stream_decoder.h"
#include "spool_hooks_support.h"

namespace qdtest {

// One plane of a test page, white unless drawn.
template <class Pixel>
struct PagePlane {
  PagePlane(LONG width_, LONG length_, Pixel white)
      : width(width_), length(length_), pixels(static_cast<size_t>(width_) * length_, white) {}
  Pixel& at(LONG x, LONG y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Pixel& at(LONG x, LONG y) const { return pixels[static_cast<size_t>(y) * width + x]; }

  LONG width;
  LONG length;
  std::vector<Pixel> pixels;
};
using ColourPlane = PagePlane<Rgb>;    // (R, G, B)
using GreyPlane = PagePlane<uint8_t>;  // 255 white
using InkPlane = PagePlane<uint8_t>;   // 1 = toner (black), 0 = white

ColourPlane WhiteColourPlane(LONG width, LONG length);
GreyPlane WhiteGreyPlane(LONG width, LONG length);
InkPlane WhiteInkPlane(LONG width, LONG length);

// Drawing: smooth colour gradients with noise, never pure black or white (a photo); glyph-like
// strokes 3 pixels thick in `ink` (text); a rectangle.
void DrawPhoto(ColourPlane& plane, LONG top, LONG bottom, unsigned seed = 1);
void DrawStrokes(ColourPlane& plane, LONG top, LONG bottom, Rgb ink, unsigned seed = 2);
void DrawStrokes(InkPlane& plane, LONG top, LONG bottom, unsigned seed = 2);
void DrawGreyRamp(GreyPlane& plane, LONG top, LONG bottom);
template <class Pixel>
void FillRect(PagePlane<Pixel>& plane, LONG left, LONG top, LONG right, LONG bottom, Pixel p) {
  for (LONG y = top; y < bottom; ++y) {
    for (LONG x = left; x < right; ++x) plane.at(x, y) = p;
  }
}

// Line y of a plane as the graphics driver writes it: its band buffer's line stride (colour
// blue, green, red; 1-bit with 1 = white), the bytes and bits past the last pixel not white.
std::string ColourLine(const ColourPlane& plane, LONG y);
std::string GreyLine(const GreyPlane& plane, LONG y);
std::string InkLine(const InkPlane& plane, LONG y);

// A small page: SurfaceWidth = ImageWidthPixels = width, ImageLengthPixels = length.
PaperInfo SmallPaper(SHORT printMode, LONG width, LONG length, LONG bandHeight);

// One plane of the page: the image record kind and the writer of its line y. A band of a
// plane with `skipBlank` set is left out when all its lines are white, as the graphics
// driver leaves out a black-text band without text.
struct PlaneSource {
  LONG kind;
  std::function<std::string(LONG y)> line;
  std::function<bool(LONG y)> inked = nullptr;
  bool refused = false;  // the processor refuses the bands: their end records answer FALSE
};

// Sources of the planes of a page.
PlaneSource ColourSource(const ColourPlane& plane);
PlaneSource GreySource(const GreyPlane& plane);
PlaneSource InkSource(const InkPlane& plane, LONG kind = SpoolRecord::BlackImage);
// The black-text plane: its bands are left out where it has no ink.
PlaneSource TextSource(const InkPlane& plane);

// A band image of the given record with these lines; the end record answers endOk.
void WriteBandImage(GraphicsStream& stream, LONG kind, const std::vector<std::string>& lines,
                    bool endOk = true);
// A one-page document: every band of the paper with the bands of each source in order.
void WritePage(GraphicsStream& stream, const DriverDevmode& settings, const PaperInfo& paper,
               const std::vector<PlaneSource>& sources);

// What the virtual printer made of printer data.
struct DecodedPage {
  printer_stream::PageRecord record;
  int width = 0;  // the page image: the image size rounded up to 32 x 8
  int length = 0;
  std::vector<uint8_t> rgb;  // width x length pixels, (R, G, B): black over colour
  Rgb At(int x, int y) const;
};
struct DecodedStream {
  printer_stream::DecodeReport report;
  std::vector<DecodedPage> pages;
};
DecodedStream DecodePrinterData(const std::string& bytes);

// The image commands of printer data, in order, with their data.
struct SentImage {
  printer_stream::ImageCommand command;
  std::string data;
};
std::vector<SentImage> ImageCommandsOf(const std::string& bytes);
// The commands of one kind in printer data, as their bytes ("\eU0011", ...).
std::vector<std::string> CommandsOf(const std::string& bytes, printer_stream::CommandId id);

// What the printer should print of a colour plane: every band (as the processor completes it:
// white to whole groups of 8 pixels and 8 lines) coded by `coder` and its block rows decoded.
using ColourCoder = LONG (*)(DWORD, BYTE*, BYTE*, BYTE*, LONG, BYTE*, DWORD, DWORD, DWORD, DWORD*,
                             const BYTE*);
struct ColourPath {
  ColourCoder coder;
  printer_stream::BlockFormat format;
  DWORD blockSize;
};
ColourPath ColourPathOfMode(SHORT printMode);
std::vector<uint8_t> ExpectedColourPicture(const ColourPlane& plane, LONG bandHeight,
                                           const ColourPath& path, LONG colorTableValid = 0,
                                           const BYTE* colorTable = nullptr);

// Where the decoded picture (`width` pixels a line) differs from the expected one: the first
// differing pixel, or an empty text.
std::string FirstDifference(const std::vector<uint8_t>& decoded,
                            const std::vector<uint8_t>& expected, int width);

}  // namespace qdtest
