/*
 * Serves one decoded picture as a one-page document. The page size follows from the pixel counts
 * and the resolution; a render checks the request, readies the bitmap and passes the picture
 * through optional greying and turning to the resampler. These stages only read the stored
 * picture, so it can be rendered again at another placement.
 */
#include "image_document.h"

#include "image_orientation.h"
#include "image_resampler.h"
#include "placement_check.h"

namespace docinput {

namespace {

// Pixels per inch assumed for a picture that names no resolution, the same as a PDF's
// unit: such a picture prints at one point per pixel.
constexpr double kDefaultDpi = 72.0;

class ImageDocument final : public Document {
 public:
  ImageDocument(std::string name, DocumentFormat format, RasterImage image)
      : Document(std::move(name)), format_(format), image_(std::move(image)) {}

  DocumentFormat format() const override { return format_; }
  int pageCount() const override { return 1; }

  PageSize pageSize(int) const override {
    // Each axis falls back by itself, which also rules out a division by zero: 300 pixels at 150
    // dpi give 144 points, 300 without a resolution give 300.
    const double dpiX = image_.dpiX > 0 ? image_.dpiX : kDefaultDpi;
    const double dpiY = image_.dpiY > 0 ? image_.dpiY : kDefaultDpi;
    return {image_.width * 72.0 / dpiX, image_.height * 72.0 / dpiY};
  }

  bool renderPage(int pageIndex, const PagePlacement& placement, PixelFormat format,
                  Bitmap* bitmap, InputError* error, const RowsRendered& rendered) override {
    if (!CheckRenderRequest(name(), pageIndex, pageCount(), placement, error)) return false;
    InputError bitmapError;
    // The separate error record lets the document's name go in front of the bitmap's message.
    if (!PrepareBitmap(bitmap, placement.visible.width, placement.visible.height, format,
                       &bitmapError)) {
      return Fail(error, name() + ": " + bitmapError.message);
    }
    // Grey before scaling and turning: a third of the work, and the same result.
    RasterImage grey;
    const RasterImage* source = &image_;
    if (format == PixelFormat::kGray8 && image_.channels == 3) {
      grey = ConvertToGrey(image_);
      source = &grey;
    }
    RasterImage turned;
    // Turning must precede scaling, because placement.page and placement.visible measure the page
    // as already turned.
    if (placement.rotation != Rotation::k0) {
      turned = RotateImage(*source, placement.rotation);
      source = &turned;
    }
    ResampleImage(*source, placement.page.width, placement.page.height,
                  placement.visible.left - placement.page.left,
                  placement.visible.top - placement.page.top, bitmap);
    // The callback is empty by default, and calling an empty std::function throws.
    if (rendered) rendered(bitmap->height);
    return true;
  }

 private:
  DocumentFormat format_;
  RasterImage image_;
};

}  // namespace

std::unique_ptr<Document> MakeImageDocument(std::string name, DocumentFormat format,
                                            RasterImage image) {
  return std::make_unique<ImageDocument>(std::move(name), format, std::move(image));
}

}  // namespace docinput
