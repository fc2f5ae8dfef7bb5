// Helpers of the document input tests: files in a temporary directory, rendering a whole
// page one to one, and reading pixels back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document_input/document.h"

namespace qdtest {

struct Rgb {
  int r, g, b;
};

// Opens `path`, failing the test with the library's message when it cannot.
std::unique_ptr<docinput::Document> OpenOrFail(const std::string& path);

// Renders page `index` placed in an area of `width` × `height` pixels at `dpi`.
bool RenderPlaced(docinput::Document& document, int index, int32_t width, int32_t height,
                  int32_t dpi, docinput::PlacementMode mode,
                  docinput::OrientationPolicy orientation, docinput::PixelFormat format,
                  docinput::Bitmap* bitmap, docinput::PagePlacement* placement = nullptr);

// A picture rendered one to one: placed and visible rectangles both its own size.
bool RenderOneToOne(docinput::Document& document, int32_t width, int32_t height,
                    docinput::PixelFormat format, docinput::Bitmap* bitmap);

Rgb PixelAt(const docinput::Bitmap& bitmap, int32_t x, int32_t y);

// Channels within `tolerance` of each other.
bool Near(const Rgb& a, const Rgb& b, int tolerance);

std::string Describe(const Rgb& c);

}  // namespace qdtest
