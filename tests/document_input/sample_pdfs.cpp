/*
 * Draws reproducible documents with Cairo and writes each to a PDF file. Most writers pass a page
 * callback to WritePdf, which runs the page loop and turns the surface's final status into the
 * result; the colour-block writer has its own loop because its page sizes vary. Several drawing
 * helpers leave the context's font or colour changed, so their order within a page matters. Filler
 * text comes from a small generator whose state is passed by reference from helper to helper, and
 * line breaks follow the metrics of the fonts Cairo finds.
 */
#include "sample_pdfs.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>

#include "sample_images.h"

namespace qdsamples {

namespace {

// A4, 210 by 297 mm, in points of 1/72 inch: 210 / 25.4 * 72 = 595.276.
constexpr double kA4Width = 595.276;
constexpr double kA4Height = 841.89;

constexpr const char* kWords[] = {
    "printer", "colour", "band",   "raster", "page",    "driver", "toner",  "paper",
    "image",   "block",  "screen", "grey",   "command", "spool",  "render", "glyph",
    "margin",  "duplex", "tray",   "job",    "quality", "dot",    "line",   "plane",
    "the",     "of",     "and",    "a",      "to",      "with",   "for",    "every"};

// Linear congruential step modulo 2^32. The low bits of such a generator repeat quickly, so the
// lowest eight are dropped: picking one of the 32 words uses five bits, and unshifted those would
// repeat after at most 32 calls.
uint32_t Next(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

std::string Sentence(uint32_t& state, int words) {
  std::string s;
  for (int i = 0; i < words; ++i) {
    if (i) s += ' ';
    s += kWords[Next(state) % (sizeof(kWords) / sizeof(kWords[0]))];
  }
  return s;
}

struct Face {
  const char* family;
  cairo_font_slant_t slant;
  cairo_font_weight_t weight;
};

constexpr Face kSans{"DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL};
constexpr Face kSansBold{"DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD};
constexpr Face kSerif{"DejaVu Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL};
constexpr Face kSerifItalic{"DejaVu Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL};
constexpr Face kSerifBold{"DejaVu Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD};
constexpr Face kMono{"DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL};

void UseFace(cairo_t* cr, const Face& face, double size) {
  cairo_select_font_face(cr, face.family, face.slant, face.weight);
  cairo_set_font_size(cr, size);
}

// Lines of running text from (x, y) down, each at most `width` points wide; returns the
// baseline below the last line.
double Paragraph(cairo_t* cr, uint32_t& state, double x, double y, double width, int lines,
                 double size) {
  // `size` only sets the line spacing; the caller must have selected a face of that size, since
  // words are measured and drawn in the current font. From y = 100, three lines at size 11 step by
  // 14.3 and return 142.9.
  const double leading = size * 1.3;
  for (int line = 0; line < lines; ++line) {
    std::string text;
    for (;;) {
      std::string candidate = text.empty() ? Sentence(state, 1) : text + " " + Sentence(state, 1);
      cairo_text_extents_t extents;
      cairo_text_extents(cr, candidate.c_str(), &extents);
      // The word that no longer fits is dropped, not carried over, though it has advanced the
      // state. If even the first word is too wide, the line stays empty.
      if (extents.x_advance > width) break;
      text = std::move(candidate);
    }
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    y += leading;
  }
  return y;
}

// Leaves the bold sans face selected and the colour black, so body text needs its own UseFace
// afterwards but no colour.
void Heading(cairo_t* cr, const char* text, double x, double y, double size) {
  UseFace(cr, kSansBold, size);
  cairo_set_source_rgb(cr, 0.1, 0.15, 0.35);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text);
  cairo_set_source_rgb(cr, 0, 0, 0);
}

void DrawTextPage(cairo_t* cr, uint32_t seed) {
  uint32_t state = seed;
  Heading(cr, "Colour page printing at 600 dots per inch", 56, 72, 20);
  UseFace(cr, kSerifItalic, 11);
  double y = Paragraph(cr, state, 56, 100, 480, 3, 11);
  UseFace(cr, kSerif, 10);
  y = Paragraph(cr, state, 56, y + 8, 480, 14, 10);
  Heading(cr, "Two columns", 56, y + 14, 14);
  UseFace(cr, kSerif, 8.5);
  const double top = y + 34;
  // Both columns take 22 lines at size 8.5, so the right one's end, 243.1 points below `top`,
  // serves for both.
  Paragraph(cr, state, 56, top, 230, 22, 8.5);
  UseFace(cr, kSans, 8.5);
  y = Paragraph(cr, state, 306, top, 230, 22, 8.5);
  UseFace(cr, kMono, 9);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  y = Paragraph(cr, state, 70, y + 14, 450, 8, 9);
  cairo_set_source_rgb(cr, 0, 0, 0);
  UseFace(cr, kSerifBold, 12);
  y = Paragraph(cr, state, 56, y + 10, 480, 2, 12);
  UseFace(cr, kSans, 7);
  y = Paragraph(cr, state, 56, y + 6, 480, 6, 7);
  UseFace(cr, kSerif, 22);
  // The baselines add up to 839.4 here, just above the page's bottom at 841.89, so more lines or
  // larger type earlier would push this line off the page.
  Paragraph(cr, state, 56, y + 20, 480, 1, 22);
}

// The picture as a Cairo surface that carries its JPEG file, so that the PDF embeds the
// JPEG stream itself; null when the encoder fails.
cairo_surface_t* PhotoSurface(int width, int height) {
  const std::vector<uint8_t> rgb = MakePhotoPixels(width, height);
  JpegOptions options;
  options.quality = 88;
  const std::string jpeg = EncodeJpeg(width, height, rgb, options);
  if (jpeg.empty()) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // RGB24 is one native-endian 32-bit word per pixel with the top byte unused: hex 10, 20, 30
    // becomes 0x00102030. Rows are `stride` bytes apart.
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    const uint8_t* from = &rgb[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      row[x] = (uint32_t{from[3 * x]} << 16) | (uint32_t{from[3 * x + 1]} << 8) | from[3 * x + 2];
    }
  }
  // Cairo has to be told of pixels written directly. The JPEG is attached only after this, once
  // the pixels are final.
  cairo_surface_mark_dirty(surface);
  unsigned char* copy = static_cast<unsigned char*>(std::malloc(jpeg.size()));
  std::memcpy(copy, jpeg.data(), jpeg.size());
  // The surface takes over the heap copy and releases it through std::free; `jpeg` itself dies
  // with this function.
  cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, copy, jpeg.size(), std::free, copy);
  return surface;
}

void DrawPhoto(cairo_t* cr, cairo_surface_t* photo, double x, double y, double width,
               double height) {
  // The axes scale separately, so proportions hold only if the target's match: 480 by 320 for a
  // 1200 by 800 photo gives 0.4 both ways. Translating before scaling keeps x and y in points.
  const double sx = width / cairo_image_surface_get_width(photo);
  const double sy = height / cairo_image_surface_get_height(photo);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, photo, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void DrawBarChart(cairo_t* cr, double x, double y, double width, double height) {
  cairo_set_line_width(cr, 0.8);
  cairo_rectangle(cr, x, y, width, height);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_stroke(cr);
  const double colours[][3] = {
      {0.85, 0.2, 0.15}, {0.2, 0.55, 0.85}, {0.25, 0.7, 0.3}, {0.95, 0.75, 0.1}};
  uint32_t state = 7;
  for (int i = 0; i < 12; ++i) {
    // Heights run from 0.2 to 0.9992 of the frame, so bars stay inside it. Since y grows downward,
    // a bar's top is at y + height - h.
    const double h = (0.2 + (Next(state) % 1000) / 1250.0) * height;
    const double* c = colours[i % 4];
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
    // At a width of 480 each of the twelve slots is 464 / 12 = 38.67 wide; the bar takes 34.67 and
    // leaves a gap of 4.
    cairo_rectangle(cr, x + 8 + i * (width - 16) / 12, y + height - h, (width - 16) / 12 - 4, h);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_set_line_width(cr, 1.5);
  // The path starts at 0.8 of the height and the first curve point lies at 0.5, which draws a
  // vertical line up the left edge before the sine swings between 0.2 and 0.8.
  cairo_move_to(cr, x, y + height * 0.8);
  for (int i = 0; i <= 40; ++i) {
    cairo_line_to(cr, x + width * i / 40, y + height * (0.5 - 0.3 * std::sin(i / 5.0)));
  }
  cairo_stroke(cr);
}

void DrawVectorArt(cairo_t* cr, double x, double y, double width, double height) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(x, y, x + width, y + height);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 0.1, 0.3, 0.8);
  cairo_pattern_add_color_stop_rgb(gradient, 0.5, 0.9, 0.9, 0.2);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0.8, 0.1, 0.3);
  cairo_rectangle(cr, x, y, width, height);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
  uint32_t state = 99;
  for (int i = 0; i < 60; ++i) {
    const double px = x + (Next(state) % 1000) / 1000.0 * width;
    const double py = y + (Next(state) % 1000) / 1000.0 * height;
    // No clip is set, so a curve that starts near the right side runs about 120 points past the
    // box.
    cairo_move_to(cr, px, py);
    cairo_curve_to(cr, px + 40, py - 60, px + 80, py + 60, px + 120, py);
    // The channels cycle through 0, 0.5 and 1 one step apart: i = 0 gives (0, 0.5, 1) and i = 1
    // gives (0.5, 1, 0).
    cairo_set_source_rgb(cr, (i % 3) / 2.0, ((i + 1) % 3) / 2.0, ((i + 2) % 3) / 2.0);
    cairo_set_line_width(cr, 0.5 + (i % 5));
    cairo_stroke(cr);
  }
  cairo_pattern_t* radial = cairo_pattern_create_radial(x + width / 2, y + height / 2, 5,
                                                        x + width / 2, y + height / 2, height / 2);
  cairo_pattern_add_color_stop_rgba(radial, 0, 1, 1, 1, 0.8);
  cairo_pattern_add_color_stop_rgba(radial, 1, 0, 0, 0.3, 0.1);
  cairo_arc(cr, x + width / 2, y + height / 2, height / 2.2, 0, 2 * std::numbers::pi);
  cairo_set_source(cr, radial);
  cairo_fill(cr);
  cairo_pattern_destroy(radial);
}

// `columns` must be above zero. The state advances by two words a cell, so a change in rows or
// columns also changes the text drawn from it afterwards.
void DrawTable(cairo_t* cr, uint32_t& state, double x, double y, int rows, int columns) {
  const double cellWidth = 480.0 / columns, cellHeight = 16;
  UseFace(cr, kSans, 8);
  for (int r = 0; r < rows; ++r) {
    if (r % 2 == 0) {
      cairo_set_source_rgb(cr, 0.92, 0.94, 0.98);
      cairo_rectangle(cr, x, y + r * cellHeight, cellWidth * columns, cellHeight);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int c = 0; c < columns; ++c) {
      cairo_move_to(cr, x + c * cellWidth + 4, y + r * cellHeight + 11);
      cairo_show_text(cr, Sentence(state, 2).c_str());
    }
  }
  // The grid goes on last, in one stroke, so that the row shading does not cover its lines.
  cairo_set_line_width(cr, 0.4);
  for (int r = 0; r <= rows; ++r) {
    cairo_move_to(cr, x, y + r * cellHeight);
    cairo_line_to(cr, x + cellWidth * columns, y + r * cellHeight);
  }
  for (int c = 0; c <= columns; ++c) {
    cairo_move_to(cr, x + c * cellWidth, y);
    cairo_line_to(cr, x + c * cellWidth, y + rows * cellHeight);
  }
  cairo_stroke(cr);
}

bool WriteA4Pdf(const std::string& path, int pages, const PageDrawing& draw) {
  return WritePdf(path, kA4Width, kA4Height, pages, draw);
}

// Cairo and fontconfig keep the fonts they found for the life of the process; once no Cairo
// object is left they are let go, so that leak checks see only our own memory.
bool ReleaseFontCaches(bool ok) {
  // Cairo goes first because its cached fonts still use fontconfig's data. The argument is a
  // finished writer's result, so that writer's context and surface are already gone.
  cairo_debug_reset_static_data();
  FcFini();
  return ok;
}

}  // namespace

bool WriteTextPagePdf(const std::string& path) {
  return ReleaseFontCaches(WriteA4Pdf(path, 1, [](cairo_t* cr, int) { DrawTextPage(cr, 12345); }));
}

bool WritePhotoPagePdf(const std::string& path, int pages) {
  cairo_surface_t* photo = PhotoSurface(1654, 2339);  // A4 at 200 pixels per inch
  if (!photo) return false;
  const bool ok = WriteA4Pdf(
      path, pages, [&](cairo_t* cr, int) { DrawPhoto(cr, photo, 0, 0, kA4Width, kA4Height); });
  // The photo is a Cairo object too, so it has to go before the caches are released.
  cairo_surface_destroy(photo);
  return ReleaseFontCaches(ok);
}

bool WriteMixedDocumentPdf(const std::string& path) {
  cairo_surface_t* photo = PhotoSurface(1200, 800);
  if (!photo) return false;
  const bool ok = WriteA4Pdf(path, 5, [&](cairo_t* cr, int page) {
    // Each page seeds its own text, so edits to one page leave the words of the others as they
    // are.
    uint32_t state = 1000u + static_cast<uint32_t>(page);
    switch (page) {
      case 0:
        Heading(cr, "Quarterly figures", 56, 72, 20);
        UseFace(cr, kSerif, 10);
        Paragraph(cr, state, 56, 100, 480, 10, 10);
        DrawBarChart(cr, 56, 250, 480, 220);
        UseFace(cr, kSans, 9);
        Paragraph(cr, state, 56, 500, 480, 24, 9);
        break;
      case 1:
        Heading(cr, "A photograph", 56, 72, 18);
        DrawPhoto(cr, photo, 56, 90, 480, 320);
        UseFace(cr, kSerifItalic, 9);
        Paragraph(cr, state, 56, 430, 480, 2, 9);
        UseFace(cr, kSerif, 10);
        Paragraph(cr, state, 56, 470, 480, 24, 10);
        break;
      case 2:
        DrawVectorArt(cr, 40, 40, 515, 500);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_rectangle(cr, 80, 420, 435, 80);
        cairo_fill(cr);
        Heading(cr, "Curves, gradients and a translucent box", 90, 465, 16);
        UseFace(cr, kSans, 10);
        Paragraph(cr, state, 56, 580, 480, 16, 10);
        break;
      case 3:
        Heading(cr, "Table of settings", 56, 72, 18);
        DrawTable(cr, state, 56, 90, 30, 5);
        UseFace(cr, kMono, 8);
        Paragraph(cr, state, 56, 600, 480, 20, 8);
        break;
      default:
        Heading(cr, "Contact sheet", 56, 72, 18);
        for (int i = 0; i < 9; ++i) {
          // i = 5 is column 2, row 1, at (386, 205). The last row ends at 420, clear of the text
          // at 460.
          DrawPhoto(cr, photo, 56 + (i % 3) * 165, 90 + (i / 3) * 115, 150, 100);
        }
        UseFace(cr, kSerif, 9);
        Paragraph(cr, state, 56, 460, 480, 30, 9);
        break;
    }
  });
  cairo_surface_destroy(photo);
  return ReleaseFontCaches(ok);
}

bool WritePdf(const std::string& path, double width, double height, int pages,
              const PageDrawing& draw) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
  cairo_t* cr = cairo_create(surface);
  for (int page = 0; page < pages; ++page) {
    // Cairo keeps font, colour and transform across pages; save and restore stop one page's
    // changes from reaching the next.
    cairo_save(cr);
    draw(cr, page);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes out the rest of the file, so the status is read only after it. A surface that
  // could not be created also ends as false here, since Cairo returns an object in an error state
  // and not null.
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool WriteColourBlockPdf(const std::string& path, const std::vector<ColourBlockPage>& pages) {
  // Without a first page there is no size to create the surface with, and no file is made.
  if (pages.empty()) return false;
  cairo_surface_t* surface =
      cairo_pdf_surface_create(path.c_str(), pages[0].pageWidth, pages[0].pageHeight);
  cairo_t* cr = cairo_create(surface);
  for (const ColourBlockPage& page : pages) {
    // The size applies to the current page, so it must be set before anything is drawn on it.
    cairo_pdf_surface_set_size(surface, page.pageWidth, page.pageHeight);
    cairo_set_source_rgb(cr, page.red / 255.0, page.green / 255.0, page.blue / 255.0);
    cairo_rectangle(cr, page.x, page.y, page.width, page.height);
    cairo_fill(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ReleaseFontCaches(ok);
}

}  // namespace qdsamples
