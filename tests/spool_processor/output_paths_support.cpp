/*
 * Builds test pictures in memory, sends them as graphics records and reads the printer's answer
 * back. White planes are filled by the drawing functions, wrapped as a PlaneSource that yields one
 * stride-padded line at a time, and written band by band by WritePage. The resulting printer bytes
 * can be decoded into RGB pages or walked command by command. For colour, ExpectedColourPicture
 * calls the coder directly and paints its block rows, giving a picture that FirstDifference
 * compares with the decoded page. A PlaneSource only refers to its plane, so the plane must
 * outlive it.
 */
#include "output_paths_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "printer_stream/colour_blocks.h"
#include "printer_stream/command_lexer.h"

namespace qdtest {

namespace {

constexpr char kStridePadding = '\0';  // the graphics side's line padding, deliberately not white

// Line lengths are rounded up to a multiple of 4 bytes. At 301 pixels a colour line has 903 bytes
// and takes 904, a grey line takes 304, and an ink line has 38 and takes 40.
size_t ColourStride(LONG width) { return (3 * static_cast<size_t>(width) + 3) / 4 * 4; }
size_t GreyStride(LONG width) { return (static_cast<size_t>(width) + 3) / 4 * 4; }
size_t InkStride(LONG width) { return ((static_cast<size_t>(width) + 7) / 8 + 3) / 4 * 4; }

// Composes each decoded page into RGB bytes, three per pixel with no line padding, and appends it
// to the caller's vector, which must outlive the sink.
class CapturingSink : public printer_stream::PageSink {
 public:
  explicit CapturingSink(std::vector<DecodedPage>& pages) : pages_(pages) {}
  bool WritePage(printer_stream::PageRecord& page, const printer_stream::PagePlanes& planes,
                 std::string&) override {
    DecodedPage decoded;
    decoded.record = page;
    decoded.width = planes.width();
    decoded.length = planes.length();
    const size_t lineBytes = static_cast<size_t>(decoded.width) * 3;
    decoded.rgb.resize(lineBytes * static_cast<size_t>(decoded.length));
    for (int y = 0; y < decoded.length; ++y)
      planes.ComposeLine(y, decoded.rgb.data() + y * lineBytes);
    pages_.push_back(std::move(decoded));
    return true;
  }

 private:
  std::vector<DecodedPage>& pages_;
};

}  // namespace

ColourPlane WhiteColourPlane(LONG width, LONG length) { return {width, length, kWhiteRgb}; }
GreyPlane WhiteGreyPlane(LONG width, LONG length) { return {width, length, 255}; }
// Here 0 is bare paper and nonzero is ink, the opposite sense to the bits InkLine writes.
InkPlane WhiteInkPlane(LONG width, LONG length) { return {width, length, 0}; }

void DrawPhoto(ColourPlane& plane, LONG top, LONG bottom, unsigned seed) {
  // Three waves across the page, sin(a(x) + b(y)) each, from tables of the sines and cosines
  // of their parts along a line and down the page.
  struct Wave {
    double perX, perY, phase;
  };
  constexpr Wave kWaves[3] = {
      {1 / 31.0, 1 / 17.0, 0.0}, {1 / 45.0, -1 / 26.0, 1.0}, {1 / 38.0, 1 / 38.0, 2.0}};
  std::vector<double> sinX[3], cosX[3];
  for (int c = 0; c < 3; ++c) {
    for (LONG x = 0; x < plane.width; ++x) {
      sinX[c].push_back(std::sin(x * kWaves[c].perX));
      cosX[c].push_back(std::cos(x * kWaves[c].perX));
    }
  }
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(seed);
  for (LONG y = top; y < bottom; ++y) {
    double sinY[3], cosY[3];
    for (int c = 0; c < 3; ++c) {
      sinY[c] = std::sin(y * kWaves[c].perY + kWaves[c].phase);
      cosY[c] = std::cos(y * kWaves[c].perY + kWaves[c].phase);
    }
    for (LONG x = 0; x < plane.width; ++x) {
      // From -8 to 8, drawn once per pixel and shared by its three components. The cast comes
      // before the subtraction because the generator's result is unsigned.
      const int noise = static_cast<int>(random() % 17) - 8;
      Rgb& p = plane.at(x, y);
      for (int c = 0; c < 3; ++c) {
        // Uses sin(a + b) = sin a cos b + cos a sin b, so no sine is computed per pixel. The wave
        // spans 28 to 228 and the noise widens that to 20 to 236, so no pixel comes out white.
        const double wave = 128.0 + 100.0 * (sinX[c][x] * cosY[c] + cosX[c][x] * sinY[c]);
        p[c] = static_cast<BYTE>(std::clamp(wave + noise, 1.0, 254.0));
      }
    }
  }
}

// Draws text-like rows 24 lines apart, made of cells 14 pixels apart with one to three strokes
// each. The random draws do not depend on the pixel type, so a colour and an ink plane of the same
// width, range and seed get the same strokes.
template <class Pixel>
void DrawStrokesOf(PagePlane<Pixel>& plane, LONG top, LONG bottom, Pixel ink, unsigned seed) {
  std::mt19937 random(seed);
  for (LONG line = top + 2; line + 18 <= bottom; line += 24) {
    for (LONG x = 6; x + 16 <= plane.width; x += 14) {
      if (random() % 5 == 0) continue;  // a space between words
      for (unsigned s = 0, strokes = 1 + random() % 3; s < strokes; ++s) {
        const bool vertical = random() % 2 == 0;
        // An upright stroke is 3 by 16 and shifts sideways by up to 9; a flat one is 12 by 3 and
        // shifts down by up to 13. Both stay within 12 pixels and 16 lines of the cell's corner,
        // inside what the loop conditions reserve.
        const LONG sx = x + (vertical ? static_cast<LONG>(random() % 10) : 0);
        const LONG sy = line + (vertical ? 0 : static_cast<LONG>(random() % 14));
        FillRect(plane, sx, sy, sx + (vertical ? 3 : 12), sy + (vertical ? 16 : 3), ink);
      }
    }
  }
}

void DrawStrokes(ColourPlane& plane, LONG top, LONG bottom, Rgb ink, unsigned seed) {
  DrawStrokesOf(plane, top, bottom, ink, seed);
}

void DrawStrokes(InkPlane& plane, LONG top, LONG bottom, unsigned seed) {
  DrawStrokesOf<uint8_t>(plane, top, bottom, 1, seed);
}

void DrawGreyRamp(GreyPlane& plane, LONG top, LONG bottom) {
  for (LONG y = top; y < bottom; ++y) {
    for (LONG x = 0; x < plane.width; ++x) {
      plane.at(x, y) =
          static_cast<uint8_t>((x * 255 / std::max<LONG>(1, plane.width - 1) + y) % 256);
    }
  }
}

std::string ColourLine(const ColourPlane& plane, LONG y) {
  std::string line(ColourStride(plane.width), kStridePadding);
  for (LONG x = 0; x < plane.width; ++x) {
    const Rgb& p = plane.at(x, y);
    // The line holds the components in reverse order, the plane's third one first.
    line[3 * x] = static_cast<char>(p[2]);
    line[3 * x + 1] = static_cast<char>(p[1]);
    line[3 * x + 2] = static_cast<char>(p[0]);
  }
  return line;
}

std::string GreyLine(const GreyPlane& plane, LONG y) {
  std::string line(GreyStride(plane.width), kStridePadding);
  for (LONG x = 0; x < plane.width; ++x) line[x] = static_cast<char>(plane.at(x, y));
  return line;
}

std::string InkLine(const InkPlane& plane, LONG y) {
  // Bits past the last pixel are left 0 (black), as a band buffer may hold them.
  std::string line(InkStride(plane.width), kStridePadding);
  for (LONG x = 0; x < plane.width; ++x) {
    // A set bit is white, and the leftmost pixel is the highest bit: pixel 10 is bit 0x20 of byte
    // 1.
    if (plane.at(x, y) == 0) line[x / 8] = static_cast<char>(line[x / 8] | (0x80 >> (x % 8)));
  }
  return line;
}

// Starts from the A4 paper of the mode and replaces resolution, sizes and band height. WritePage
// divides by bandHeight, so it must not be 0.
PaperInfo SmallPaper(SHORT printMode, LONG width, LONG length, LONG bandHeight) {
  PaperInfo paper = A4Paper(printMode);
  const bool at600 = printMode == 4 || printMode == 5 || printMode == 10 || printMode == 12;
  paper.Resolution = at600 ? 600 : 300;
  paper.PageWidthPixels = paper.ImageWidthPixels = paper.SurfaceWidth = width;
  paper.PageLengthPixels = paper.ImageLengthPixels = length;
  paper.BandHeight = bandHeight;
  return paper;
}

PlaneSource ColourSource(const ColourPlane& plane) {
  return {SpoolRecord::ColorImage, [&plane](LONG y) { return ColourLine(plane, y); }};
}

PlaneSource GreySource(const GreyPlane& plane) {
  return {SpoolRecord::GrayImage, [&plane](LONG y) { return GreyLine(plane, y); }};
}

PlaneSource InkSource(const InkPlane& plane, LONG kind) {
  return {kind, [&plane](LONG y) { return InkLine(plane, y); }};
}

PlaneSource TextSource(const InkPlane& plane) {
  PlaneSource source = InkSource(plane, SpoolRecord::BlackText);
  // Lets WritePage leave out the text image of a band without ink; it stops at the first inked
  // pixel.
  source.inked = [&plane](LONG y) {
    for (LONG x = 0; x < plane.width; ++x) {
      if (plane.at(x, y) != 0) return true;
    }
    return false;
  };
  return source;
}

// Sends the size, the opening record, the lines and then the closing record, numbered 9 above
// `kind`, which carries `endOk`. The size is taken from the first line, so all lines must be
// equally long.
void WriteBandImage(GraphicsStream& stream, LONG kind, const std::vector<std::string>& lines,
                    bool endOk) {
  const LONG rows = static_cast<LONG>(lines.size());
  const LONG lineBytes = lines.empty() ? 0 : static_cast<LONG>(lines[0].size());
  stream.ImageSize(rows * lineBytes, rows);
  stream.Name(kind);
  for (const std::string& line : lines) stream.Write(line);
  stream.Name(kind + 9, endOk);
}

void WritePage(GraphicsStream& stream, const DriverDevmode& settings, const PaperInfo& paper,
               const std::vector<PlaneSource>& sources) {
  stream.PageStart();
  stream.StartDocument(settings, paper);
  // Rounded up, so a remainder gets a shorter last band: 100 lines in bands of 48 make three, the
  // last of 4 lines.
  const LONG bands = (paper.ImageLengthPixels + paper.BandHeight - 1) / paper.BandHeight;
  for (LONG band = 0; band < bands; ++band) {
    const LONG top = band * paper.BandHeight;
    const LONG bottom = std::min(paper.ImageLengthPixels, top + paper.BandHeight);
    for (const PlaneSource& source : sources) {
      // A source without an `inked` test is sent in every band, blank or not; one with a test is
      // sent only if some line of the band passes.
      bool inked = source.inked == nullptr;
      for (LONG y = top; y < bottom && !inked; ++y) inked = source.inked(y);
      if (!inked) continue;
      std::vector<std::string> lines;
      for (LONG y = top; y < bottom; ++y) lines.push_back(source.line(y));
      WriteBandImage(stream, source.kind, lines, !source.refused);
    }
    // Sent even when no source wrote an image, so that the band count still advances.
    stream.EndBand(band == bands - 1);
  }
  stream.PageEnd();
  stream.EndDocument();
}

Rgb DecodedPage::At(int x, int y) const {
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return {p[0], p[1], p[2]};
}

DecodedStream DecodePrinterData(const std::string& bytes) {
  DecodedStream decoded;
  CapturingSink sink(decoded.pages);
  printer_stream::DecodeOptions options;
  options.onSheet = false;
  decoded.report = printer_stream::DecodeStream(
      {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, options, &sink);
  return decoded;
}

namespace {

// Walks the commands of printer data, data behind them skipped; `take` sees each command's
// lexeme and the bytes from it on.
template <class Take>
void WalkCommands(const std::string& bytes, Take take) {
  const std::span<const uint8_t> stream(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
  size_t at = 0;
  while (at < stream.size()) {
    printer_stream::Lexeme lexeme;
    printer_stream::StreamError error;
    // Unreadable data fails the test and ends the walk; commands already handed to `take` stay
    // collected.
    if (!printer_stream::ReadLexeme(stream, at, lexeme, error)) {
      ADD_FAILURE() << error.message << " at " << error.offset;
      return;
    }
    at += lexeme.length;
    if (lexeme.kind != printer_stream::LexemeKind::Command) continue;
    if (lexeme.command->id == printer_stream::CommandId::ColourDownload) {
      // The data must be stepped over, or its bytes would be read as commands.
      at += printer_stream::kColourTableBytes;
    } else if (lexeme.command->id == printer_stream::CommandId::Image) {
      const printer_stream::ImageCommand command =
          printer_stream::ParseImageCommand(stream.data() + lexeme.offset);
      // Data cut short by the end of the stream ends the walk instead of moving past the end.
      at = std::min(bytes.size(), at + static_cast<size_t>(command.dataLength));
    }
    take(lexeme, lexeme.offset);
  }
}

}  // namespace

std::vector<SentImage> ImageCommandsOf(const std::string& bytes) {
  std::vector<SentImage> images;
  WalkCommands(bytes, [&](const printer_stream::Lexeme& lexeme, size_t offset) {
    if (lexeme.command->id != printer_stream::CommandId::Image) return;
    SentImage image;
    image.command =
        printer_stream::ParseImageCommand(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
    // Holds fewer than dataLength bytes if the stream ends early.
    image.data =
        bytes.substr(offset + lexeme.length, static_cast<size_t>(image.command.dataLength));
    images.push_back(std::move(image));
  });
  return images;
}

std::vector<std::string> CommandsOf(const std::string& bytes, printer_stream::CommandId id) {
  std::vector<std::string> commands;
  WalkCommands(bytes, [&](const printer_stream::Lexeme& lexeme, size_t offset) {
    if (lexeme.command->id == id) commands.push_back(bytes.substr(offset, lexeme.length));
  });
  return commands;
}

ColourPath ColourPathOfMode(SHORT printMode) {
  switch (printMode) {
    case 0:
    case 1: return {xbicolquick, printer_stream::BlockFormat::TwoColour4x4, 4};
    case 2:
    case 3: return {xbicolfine, printer_stream::BlockFormat::FourColour4x4, 4};
    default: return {xbicolfine2, printer_stream::BlockFormat::FourColour8x8, 8};
  }
}

// Bands must start on multiples of 8 lines, since each band is padded to 8 lines and painted at
// its own top; a single band may have any height.
std::vector<uint8_t> ExpectedColourPicture(const ColourPlane& plane, LONG bandHeight,
                                           const ColourPath& path, LONG colorTableValid,
                                           const BYTE* colorTable) {
  // Two roundings: 4,961 pixels are padded to 4,968 in the band buffer and coded 4,992 wide. The
  // coder is told the difference in blocks, here 24 / 8 = 3.
  const DWORD padded = (static_cast<DWORD>(plane.width) + 7) & ~7u;
  const DWORD width32 = (padded + 31) & ~31u;
  const LONG length8 = (plane.length + 7) & ~7;
  const size_t lineBytes = size_t{width32} * 3;
  std::vector<uint8_t> picture(lineBytes * static_cast<size_t>(length8), 0xFF);
  const printer_stream::BlockGeometry geometry = printer_stream::GeometryOf(path.format);
  const size_t rowBytes = printer_stream::BlockRowBytes(path.format, width32);
  const DWORD stride = 3 * padded;
  for (LONG top = 0; top < plane.length; top += bandHeight) {
    const LONG rows = std::min(bandHeight, plane.length - top);
    const DWORD lines = (static_cast<DWORD>(rows) + 7) & ~7u;
    // Starts white, so the padding right of and below the picture stays white.
    std::vector<uint8_t> band(size_t{stride} * lines, 0xFF);
    for (LONG y = 0; y < rows; ++y) {
      for (LONG x = 0; x < plane.width; ++x) {
        const Rgb& p = plane.at(x, top + y);
        uint8_t* at = &band[size_t{stride} * y + 3 * x];
        at[0] = p[2];
        at[1] = p[1];
        at[2] = p[0];
      }
    }
    std::vector<uint8_t> flags(lines + 2);
    std::vector<uint8_t> coded(70000);
    BYTE planes = 0xFF;
    DWORD consumed = 0;
    // One call may code only part of the band. The coder moves `consumed` on, and `first` keeps
    // the line where the call began; `coded` is reused, so its rows are painted before the next
    // call.
    while (consumed < lines) {
      const DWORD first = consumed;
      const LONG coderRows = path.coder(
          (width32 - padded) / path.blockSize, flags.data(), &planes, band.data(), colorTableValid,
          coded.data(), static_cast<DWORD>(band.size()), stride, padded, &consumed, colorTable);
      // Without this exit, a coder that makes no progress would loop forever.
      if (coderRows <= 0) {
        ADD_FAILURE() << "the coder codes nothing";
        return picture;
      }
      for (LONG r = 0; r < coderRows; ++r) {
        // Rows not flagged as coded keep the picture's white, yet still count in `r`, which places
        // both the data and the lines.
        if (flags[r] != BlockRowFlag::Coded) continue;
        const size_t y = static_cast<size_t>(top) + first + static_cast<size_t>(r) * geometry.size;
        uint8_t* linePointers[8];
        for (int i = 0; i < geometry.size; ++i) linePointers[i] = &picture[(y + i) * lineBytes];
        printer_stream::PaintColourBlockRow(path.format, coded.data() + r * rowBytes, width32,
                                            linePointers);
      }
    }
  }
  return picture;
}

// Returns an empty string for equal pictures. `width` is the pictures' own line width, padding
// included, and serves only to turn an index into coordinates: at width 32, byte 99 is pixel 33,
// reported as (1, 1).
std::string FirstDifference(const std::vector<uint8_t>& decoded,
                            const std::vector<uint8_t>& expected, int width) {
  if (decoded.size() != expected.size()) {
    return "the pictures hold " + std::to_string(decoded.size()) + " and " +
           std::to_string(expected.size()) + " bytes";
  }
  for (size_t i = 0; i < decoded.size(); i += 3) {
    if (decoded[i] == expected[i] && decoded[i + 1] == expected[i + 1] &&
        decoded[i + 2] == expected[i + 2]) {
      continue;
    }
    const size_t pixel = i / 3;
    char text[160];
    std::snprintf(
        text, sizeof text, "pixel (%zu, %zu): printed (%d, %d, %d), expected (%d, %d, %d)",
        pixel % static_cast<size_t>(width), pixel / static_cast<size_t>(width), decoded[i],
        decoded[i + 1], decoded[i + 2], expected[i], expected[i + 1], expected[i + 2]);
    return text;
  }
  return {};
}

}  // namespace qdtest
