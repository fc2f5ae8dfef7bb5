// JPEG pictures of PDF pages decoded by libjpeg here against MuPDF's own decoding of the same
// picture: the same samples to the byte, whole or reduced, for every colour model, and for
// progressive pictures at full size (held as their coefficients) every part a band may ask
// for.
#include <gtest/gtest.h>

extern "C" {
#include <mupdf/fitz.h>
}

#include <cstring>
#include <string>
#include <vector>

#include "jpeg_picture.h"
#include "sample_images.h"

namespace {

using docinput::DecodeJpegPicture;

constexpr int64_t kNoBound = INT64_MAX;

// Odd sizes, so that reductions and the last iMCU column and row are partial.
constexpr int kWidth = 301;
constexpr int kHeight = 203;

std::vector<uint8_t> Samples(int components) {
  const std::vector<uint8_t> rgb = qdsamples::MakePhotoPixels(kWidth, kHeight);
  if (components == 3) return rgb;
  std::vector<uint8_t> out;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    const uint8_t r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
    if (components == 1) {
      out.push_back(static_cast<uint8_t>((30 * r + 59 * g + 11 * b) / 100));
    } else {
      const uint8_t k = static_cast<uint8_t>(255 - std::max({r, g, b}) / 2);
      out.insert(out.end(), {static_cast<uint8_t>(255 - r), static_cast<uint8_t>(255 - g),
                             static_cast<uint8_t>(255 - b), k});
    }
  }
  return out;
}

struct Kind {
  const char* name;
  qdsamples::JpegOptions options;
};

qdsamples::JpegOptions Options(int components, bool progressive, bool adobe = false,
                               bool ycck = false, bool chroma422 = false) {
  qdsamples::JpegOptions o;
  o.components = components;
  o.progressive = progressive;
  o.adobeMarker = adobe;
  o.ycck = ycck;
  o.chroma422 = chroma422;
  return o;
}

const Kind kKinds[] = {
    {"grey", Options(1, false)},
    {"grey, progressive", Options(1, true)},
    {"RGB 4:2:0", Options(3, false)},
    {"RGB 4:2:2, progressive", Options(3, true, false, false, true)},
    {"RGB 4:2:0, progressive", Options(3, true)},
    {"CMYK", Options(4, false)},
    {"CMYK, Adobe", Options(4, false, true)},
    {"CMYK, Adobe, progressive", Options(4, true, true)},
    {"YCCK, Adobe, progressive", Options(4, true, true, true)},
};

class Mupdf {
 public:
  Mupdf() : ctx_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT)) {}
  ~Mupdf() { fz_drop_context(ctx_); }
  fz_context* ctx() const { return ctx_; }

  // The picture as MuPDF opens a JPEG stream: a compressed image with its parameters.
  fz_image* Open(const std::string& jpeg) {
    fz_image* volatile image = nullptr;
    fz_buffer* volatile buffer = nullptr;
    fz_try(ctx_) {
      buffer = fz_new_buffer_from_copied_data(
          ctx_, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
      image = fz_new_image_from_buffer(ctx_, buffer);
    }
    fz_always(ctx_) fz_drop_buffer(ctx_, buffer);
    fz_catch(ctx_) ADD_FAILURE() << fz_caught_message(ctx_);
    return image;
  }

  // The whole picture decoded at 1/2^factor as MuPDF draws it reduced that much.
  fz_pixmap* Whole(fz_image* image, int factor) {
    fz_pixmap* volatile pixmap = nullptr;
    fz_try(ctx_) {
      // MuPDF would give a larger decoding it keeps in its store.
      fz_empty_store(ctx_);
      fz_matrix drawn = {static_cast<float>((image->w >> factor) - 2), 0, 0,
                         static_cast<float>((image->h >> factor) - 2), 0, 0};
      if (factor == 0)
        drawn = {static_cast<float>(image->w), 0, 0, static_cast<float>(image->h), 0, 0};
      pixmap = fz_get_pixmap_from_image(ctx_, image, nullptr, &drawn, nullptr, nullptr);
    }
    fz_catch(ctx_) ADD_FAILURE() << fz_caught_message(ctx_);
    return pixmap;
  }

  // The part `area` of a picture decoded here, as a band asks for it; `area` becomes the
  // part the pixmap covers.
  fz_pixmap* Part(fz_image* image, fz_irect* area, int factor) {
    fz_pixmap* volatile pixmap = nullptr;
    int remaining = factor;
    fz_try(ctx_) pixmap = image->get_pixmap(ctx_, image, area, image->w, image->h, &remaining);
    fz_catch(ctx_) ADD_FAILURE() << fz_caught_message(ctx_);
    EXPECT_EQ(remaining, 0);
    return pixmap;
  }

 private:
  fz_context* ctx_;
};

// Counts the samples of `part` that differ from those of `whole` at (x0, y0) onwards.
size_t Differences(fz_context* ctx, fz_pixmap* whole, fz_pixmap* part, int x0, int y0) {
  const int n = fz_pixmap_components(ctx, whole);
  EXPECT_EQ(fz_pixmap_components(ctx, part), n);
  EXPECT_LE(x0 + fz_pixmap_width(ctx, part), fz_pixmap_width(ctx, whole));
  EXPECT_LE(y0 + fz_pixmap_height(ctx, part), fz_pixmap_height(ctx, whole));
  size_t differ = 0;
  for (int y = 0; y < fz_pixmap_height(ctx, part); ++y) {
    const uint8_t* a = fz_pixmap_samples(ctx, whole) + (y0 + y) * fz_pixmap_stride(ctx, whole) +
                       static_cast<ptrdiff_t>(x0) * n;
    const uint8_t* b = fz_pixmap_samples(ctx, part) + y * fz_pixmap_stride(ctx, part);
    for (int i = 0; i < fz_pixmap_width(ctx, part) * n; ++i) differ += a[i] != b[i] ? 1 : 0;
  }
  return differ;
}

TEST(JpegPicture, DecodesEveryColourModelAndReductionAsMupdfDoes) {
  Mupdf m;
  for (const Kind& kind : kKinds) {
    const std::string jpeg =
        qdsamples::EncodeJpeg(kWidth, kHeight, Samples(kind.options.components), kind.options);
    ASSERT_FALSE(jpeg.empty()) << kind.name;
    fz_image* image = m.Open(jpeg);
    ASSERT_NE(image, nullptr) << kind.name;
    for (int factor = 0; factor <= docinput::kMostJpegFactor; ++factor) {
      SCOPED_TRACE(std::string(kind.name) + ", reduced by " + std::to_string(1 << factor));
      fz_pixmap* theirs = m.Whole(image, factor);
      fz_image* decoded = DecodeJpegPicture(m.ctx(), image, factor, kNoBound);
      ASSERT_NE(decoded, nullptr);
      // Only a progressive picture at full size is held as its coefficients.
      const bool held = kind.options.progressive && factor == 0;
      EXPECT_EQ(decoded->decoded, held ? 0u : 1u);
      EXPECT_EQ(decoded->w, held ? kWidth : fz_pixmap_width(m.ctx(), theirs));
      fz_image* drawn = docinput::PictureForOneDraw(m.ctx(), decoded);
      EXPECT_EQ(drawn == decoded, !held) << "only a held picture is drawn by one of its own";
      fz_drop_image(m.ctx(), drawn);
      fz_irect all = {0, 0, decoded->w, decoded->h};
      fz_pixmap* ours = m.Part(decoded, &all, 0);
      ASSERT_NE(theirs, nullptr);
      ASSERT_NE(ours, nullptr);
      EXPECT_EQ(fz_pixmap_width(m.ctx(), ours), fz_pixmap_width(m.ctx(), theirs));
      EXPECT_EQ(fz_pixmap_height(m.ctx(), ours), fz_pixmap_height(m.ctx(), theirs));
      EXPECT_EQ(fz_pixmap_colorspace(m.ctx(), ours), fz_pixmap_colorspace(m.ctx(), theirs));
      EXPECT_EQ(Differences(m.ctx(), theirs, ours, 0, 0), 0u);
      fz_drop_pixmap(m.ctx(), ours);
      fz_drop_pixmap(m.ctx(), theirs);
      fz_drop_image(m.ctx(), decoded);
    }
    fz_drop_image(m.ctx(), image);
  }
}

TEST(JpegPicture, EveryPartOfAProgressivePictureIsThatPartOfTheWhole) {
  // Parts as bands ask for them: rows across the whole width (upright pages), columns down
  // the whole height (pages turned a quarter), corners, single pixels, the whole.
  const fz_irect kAreas[] = {
      {0, 0, kWidth, 40},      {0, 77, kWidth, 141},   {0, 190, kWidth, kHeight},
      {0, 0, 33, kHeight},     {130, 0, 171, kHeight}, {280, 0, kWidth, kHeight},
      {17, 9, 18, 10},         {300, 202, 301, 203},   {45, 61, 250, 160},
      {0, 0, kWidth, kHeight},
  };
  Mupdf m;
  for (const Kind& kind : kKinds) {
    if (!kind.options.progressive) continue;
    fz_image* image = m.Open(
        qdsamples::EncodeJpeg(kWidth, kHeight, Samples(kind.options.components), kind.options));
    ASSERT_NE(image, nullptr);
    fz_pixmap* whole = m.Whole(image, 0);
    fz_image* first = DecodeJpegPicture(m.ctx(), image, 0, kNoBound);
    ASSERT_NE(first, nullptr);
    // A picture for one draw call shares the coefficients and keeps them when the picture it
    // was made from goes; both keep what they need of the file.
    fz_image* held = docinput::PictureForOneDraw(m.ctx(), first);
    EXPECT_NE(held, first);
    fz_drop_image(m.ctx(), first);
    fz_drop_image(m.ctx(), image);
    for (fz_irect area : kAreas) {
      SCOPED_TRACE(std::string(kind.name) + ", part " + std::to_string(area.x0) + "," +
                   std::to_string(area.y0) + " to " + std::to_string(area.x1) + "," +
                   std::to_string(area.y1));
      const fz_irect asked = area;
      fz_pixmap* part = m.Part(held, &area, 0);
      ASSERT_NE(part, nullptr);
      EXPECT_TRUE(fz_contains_rect(fz_rect_from_irect(area), fz_rect_from_irect(asked)));
      EXPECT_EQ(fz_pixmap_width(m.ctx(), part), area.x1 - area.x0);
      EXPECT_EQ(fz_pixmap_height(m.ctx(), part), area.y1 - area.y0);
      EXPECT_EQ(Differences(m.ctx(), whole, part, area.x0, area.y0), 0u);
      fz_drop_pixmap(m.ctx(), part);
    }
    fz_drop_pixmap(m.ctx(), whole);
    fz_drop_image(m.ctx(), held);
  }
}

TEST(JpegPicture, PicturesThatWouldHoldMoreThanTheBoundAreLeftToMupdf) {
  // 301 x 203 in RGB: 183 KB of pixels; progressive 4:2:0, 1482 blocks of coefficients,
  // 190 KB; a quarter of the pixels reduced by 2.
  const struct {
    const char* name;
    bool progressive;
    int factor;
    int64_t fits, over;
  } kCases[] = {
      {"sequential", false, 0, 183309, 183308},
      {"progressive", true, 0, 189696, 189695},
      {"progressive, reduced by 2", true, 1, 151 * 102 * 3, 151 * 102 * 3 - 1},
  };
  Mupdf m;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fz_image* image =
        m.Open(qdsamples::EncodeJpeg(kWidth, kHeight, Samples(3), Options(3, c.progressive)));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(DecodeJpegPicture(m.ctx(), image, c.factor, c.over), nullptr);
    fz_image* decoded = DecodeJpegPicture(m.ctx(), image, c.factor, c.fits);
    EXPECT_NE(decoded, nullptr);
    fz_drop_image(m.ctx(), decoded);
    fz_drop_image(m.ctx(), image);
  }
}

TEST(JpegPicture, DamagedOrTruncatedFilesAreLeftToMupdf) {
  Mupdf m;
  for (const Kind& kind : {kKinds[2], kKinds[4]}) {
    const std::string jpeg = qdsamples::EncodeJpeg(kWidth, kHeight, Samples(3), kind.options);
    std::string damaged = jpeg;
    // Entropy-coded data overwritten in the middle: a marker where none may be.
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; i += 2) {
      damaged[i] = static_cast<char>(0xFF);
      damaged[i + 1] = static_cast<char>(0xD5);
    }
    for (const std::string& file : {jpeg.substr(0, jpeg.size() / 2), damaged}) {
      SCOPED_TRACE(kind.name);
      fz_image* image = m.Open(file);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(DecodeJpegPicture(m.ctx(), image, 0, kNoBound), nullptr);
      fz_drop_image(m.ctx(), image);
    }
  }
}

}  // namespace
