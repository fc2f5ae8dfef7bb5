/*
 * Opens documents, renders pages and reads colours back for the tests, turning a library error
 * into a test failure with its message. One render helper has PlacePage work out the placement,
 * the other sets both rectangles itself. Both return false once the failure is recorded, so a
 * caller can stop before reading the bitmap.
 */
#include "document_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qdtest {

using namespace docinput;

std::unique_ptr<Document> OpenOrFail(const std::string& path) {
  InputError error;
  std::unique_ptr<Document> document = OpenDocument(path, &error);
  // ASSERT_TRUE needs a function returning void, so this records the failure and still returns
  // null: callers check the pointer themselves.
  EXPECT_TRUE(document) << error.message;
  return document;
}

bool RenderPlaced(Document& document, int index, int32_t width, int32_t height, int32_t dpi,
                  PlacementMode mode, OrientationPolicy orientation, PixelFormat format,
                  Bitmap* bitmap, PagePlacement* placement) {
  PagePlacement local;
  PagePlacement* where = placement ? placement : &local;
  InputError error;
  // The page is rendered only if it could be placed, so `error` describes the step that failed.
  if (!PlacePage(document.pageSize(index), {width, height, dpi}, mode, orientation, where,
                 &error) ||
      !document.renderPage(index, *where, format, bitmap, &error)) {
    ADD_FAILURE() << error.message;
    return false;
  }
  return true;
}

bool RenderOneToOne(Document& document, int32_t width, int32_t height, PixelFormat format,
                    Bitmap* bitmap) {
  PagePlacement placement;
  placement.page = {0, 0, width, height};
  placement.visible = placement.page;
  InputError error;
  if (!document.renderPage(0, placement, format, bitmap, &error)) {
    ADD_FAILURE() << error.message;
    return false;
  }
  return true;
}

Rgb PixelAt(const Bitmap& bitmap, int32_t x, int32_t y) {
  // The offset is in bytes: x = 8 at three bytes a pixel starts at byte 24. x and y must lie
  // inside the bitmap.
  const uint8_t* p = bitmap.row(y) + x * BytesPerPixel(bitmap.format);
  switch (bitmap.format) {
    case PixelFormat::kRgb24: return {p[0], p[1], p[2]};
    case PixelFormat::kBgr24: return {p[2], p[1], p[0]};
    case PixelFormat::kGray8: return {p[0], p[0], p[0]};
  }
  return {};
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(const Rgb& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace qdtest
