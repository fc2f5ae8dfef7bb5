#include "image_document.h"

#include <algorithm>
#include <utility>

#include "image_orientation.h"
#include "image_resampler.h"
#include "placement_check.h"
#include "shared/usable_cores.h"

namespace docinput {

namespace {

// Pixels per inch assumed for a picture that names no resolution, the same as a PDF's
// unit: such a picture prints at one point per pixel.
constexpr double kDefaultDpi = 72.0;

// Threads that may scale strips of a picture at once.
constexpr int kMostStripWorkers = 8;

// The picture in the page's format (the document's own picture when it is, else a grey
// copy of its own), read turned as it is placed and scaled strip by strip.
class ImageStrips final : public PageStrips {
 public:
  ImageStrips(std::string name, const RasterImage& picture, RasterImage grey, bool own,
              const PagePlacement& placement, PixelFormat format)
      : name_(std::move(name)),
        grey_(std::move(grey)),
        view_(TurnedView(own ? grey_ : picture, placement.rotation)),
        placement_(placement),
        format_(format) {}

  int32_t margin() const override { return 0; }

  bool renderRows(int, int32_t top, int32_t rows, uint8_t* pixels, ptrdiff_t stride,
                  InputError* error) override {
    Bitmap strip;
    InputError stripError;
    const int32_t width = placement_.visible.width;
    if (top < 0 || rows <= 0 || top > placement_.visible.height - rows ||
        !AttachBitmap(&strip, pixels, static_cast<size_t>(stride) * static_cast<size_t>(rows),
                      width, rows, stride, format_, &stripError)) {
      return Fail(error, name_ + ": rows " + std::to_string(top) + " to " +
                             std::to_string(top + rows) + " are not rows of the page" +
                             (stripError.message.empty() ? "" : " (" + stripError.message + ")"));
    }
    ResampleImage(view_, placement_.page.width, placement_.page.height,
                  placement_.visible.left - placement_.page.left,
                  placement_.visible.top - placement_.page.top + top, &strip);
    return true;
  }

 private:
  std::string name_;
  RasterImage grey_;
  PictureView view_;
  PagePlacement placement_;
  PixelFormat format_;
};

class ImageDocument final : public Document {
 public:
  ImageDocument(std::string name, DocumentFormat format, RasterImage image)
      : Document(std::move(name)), format_(format), image_(std::move(image)) {}

  DocumentFormat format() const override { return format_; }
  int pageCount() const override { return 1; }

  PageSize pageSize(int) const override {
    double dpiX = image_.dpiX > 0 ? image_.dpiX : kDefaultDpi;
    double dpiY = image_.dpiY > 0 ? image_.dpiY : kDefaultDpi;
    const PictureView upright = TurnedView(image_, Rotation::k0);
    if (upright.width != image_.width) std::swap(dpiX, dpiY);
    return {upright.width * 72.0 / dpiX, upright.height * 72.0 / dpiY};
  }

  bool renderPage(int pageIndex, const PagePlacement& placement, PixelFormat format, Bitmap* bitmap,
                  InputError* error, const RowsRendered& rendered) override {
    if (!CheckRenderRequest(name(), pageIndex, pageCount(), placement, error)) return false;
    InputError bitmapError;
    if (!PrepareBitmap(bitmap, placement.visible.width, placement.visible.height, format,
                       &bitmapError)) {
      return Fail(error, name() + ": " + bitmapError.message);
    }
    RasterImage grey;
    const RasterImage& source = Prepared(format, &grey);
    ResampleImage(TurnedView(source, placement.rotation), placement.page.width,
                  placement.page.height, placement.visible.left - placement.page.left,
                  placement.visible.top - placement.page.top, bitmap);
    if (rendered) rendered(bitmap->height);
    return true;
  }

  int stripWorkers() const override { return std::clamp(UsableCores(), 1, kMostStripWorkers); }

  std::unique_ptr<PageStrips> preparePage(int, int pageIndex, const PagePlacement& placement,
                                          PixelFormat format, InputError* error) override {
    if (!CheckRenderRequest(name(), pageIndex, pageCount(), placement, error)) return nullptr;
    RasterImage grey;
    const RasterImage& source = Prepared(format, &grey);
    const bool own = &source == &grey;
    return std::make_unique<ImageStrips>(name(), image_, std::move(grey), own, placement, format);
  }

 private:
  // The picture in the page's format: in grey for a grey page (before scaling: a third of
  // the work, and the same result), kept in `grey`; else the picture itself. It is turned
  // as it is placed while it is scaled.
  const RasterImage& Prepared(PixelFormat format, RasterImage* grey) const {
    if (format == PixelFormat::kGray8 && image_.channels == 3) {
      *grey = ConvertToGrey(image_);
      return *grey;
    }
    return image_;
  }

  DocumentFormat format_;
  RasterImage image_;
};

}  // namespace

std::unique_ptr<Document> MakeImageDocument(std::string name, DocumentFormat format,
                                            RasterImage image) {
  return std::make_unique<ImageDocument>(std::move(name), format, std::move(image));
}

}  // namespace docinput
