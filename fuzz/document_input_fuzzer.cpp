// Document inputs (`qddocinput`): a PDF, PNG or JPEG file is opened (or refused with a
// message) and its first page placed on a small printable area and rendered, on one thread:
// whole, and prepared for strips (its pictures decoded once, a progressive JPEG's parts
// decoded as the strips draw them) in strips of a few rows. The input's size picks the
// placement (fit, fill, actual size) and the pixel format.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document_input/bitmap.h"
#include "document_input/document.h"
#include "document_input/page_placement.h"
#include "fuzz_support.h"

namespace {

// An A4 printable area at 30 dpi: large enough to draw every kind of page content, small
// enough that a render takes a few milliseconds.
constexpr docinput::PrintableArea kArea = {248, 351, 30};
constexpr int32_t kStripRows = 64;

constexpr docinput::PlacementMode kModes[] = {docinput::PlacementMode::kFit,
                                              docinput::PlacementMode::kFill,
                                              docinput::PlacementMode::kActualSize};
constexpr docinput::PixelFormat kFormats[] = {
    docinput::PixelFormat::kRgb24, docinput::PixelFormat::kBgr24, docinput::PixelFormat::kGray8};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = qdfuzz::TempPath("input.document");
  qdfuzz::WriteFile(path, data, size);
  docinput::OpenOptions options;
  options.renderThreads = 1;
  docinput::InputError error;
  std::unique_ptr<docinput::Document> document = docinput::OpenDocument(path, options, &error);
  if (document == nullptr) {
    QD_FUZZ_CHECK(!error.message.empty());
    return 0;
  }
  QD_FUZZ_CHECK(document->pageCount() > 0);
  docinput::PagePlacement placement;
  const docinput::PlacementMode mode = kModes[size % 3];
  const docinput::PixelFormat format = kFormats[size / 3 % 3];
  if (!docinput::PlacePage(document->pageSize(0), kArea, mode,
                           docinput::OrientationPolicy::kAutoRotate, &placement, &error)) {
    QD_FUZZ_CHECK(!error.message.empty());
    return 0;
  }
  QD_FUZZ_CHECK(placement.visible.width <= kArea.width && placement.visible.height <= kArea.height);
  docinput::Bitmap bitmap;
  if (document->renderPage(0, placement, format, &bitmap, &error)) {
    QD_FUZZ_CHECK(bitmap.width == placement.visible.width);
    QD_FUZZ_CHECK(bitmap.height == placement.visible.height);
  } else {
    QD_FUZZ_CHECK(!error.message.empty());
  }
  std::unique_ptr<docinput::PageStrips> strips =
      document->preparePage(0, 0, placement, format, &error);
  if (strips == nullptr) {
    QD_FUZZ_CHECK(!error.message.empty());
    return 0;
  }
  const int32_t margin = strips->margin();
  const ptrdiff_t stride = docinput::AlignedStride(placement.visible.width, format);
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) *
                              static_cast<size_t>(kStripRows + 2 * margin));
  for (int32_t top = 0; top < placement.visible.height; top += kStripRows) {
    const int32_t rows = std::min(kStripRows, placement.visible.height - top);
    if (!strips->renderRows(0, top, rows, pixels.data() + margin * stride, stride, &error)) {
      QD_FUZZ_CHECK(!error.message.empty());
      break;
    }
  }
  return 0;
}
