// Pictures by the name of their pixels, kept up to the store's limit.
#include <gtest/gtest.h>

#include "settings_web/image_store.h"

namespace settings_web {
namespace {

// Every pixel has the same colour, so pictures can differ in a single value or in their shape
// alone.
platform::ui::Image Filled(int width, int height, uint32_t colour) {
  platform::ui::Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, colour);
  return image;
}

TEST(ImageStore, NamesPicturesByTheirPixelsAndServesThemAsPng) {
  ImageStore store;
  const std::string red = store.Put(Filled(4, 3, 0xFFFF0000));
  EXPECT_EQ(red.size(), 16u);
  EXPECT_EQ(store.Put(Filled(4, 3, 0xFFFF0000)), red) << "the same pixels keep their name";
  EXPECT_NE(store.Put(Filled(4, 3, 0xFFFF0001)), red);
  // Both pictures hold twelve equal pixels, so only the dimensions can tell them apart.
  EXPECT_NE(store.Put(Filled(3, 4, 0xFFFF0000)), red) << "the size is part of the name";
  EXPECT_EQ(store.Put(platform::ui::Image{}), "");
  // Five pictures were put, but the repeated one adds no entry and the empty one is refused with
  // an empty name.
  EXPECT_EQ(store.size(), 3u);
  auto png = store.Get(red);
  ASSERT_NE(png, nullptr);
  // The explicit length compares exactly the eight bytes of the PNG signature.
  EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(store.Get("0000000000000000"), nullptr);
}

TEST(ImageStore, DropsTheLeastRecentlyPutPicturesBeyondItsLimit) {
  ImageStore store(2);
  const std::string a = store.Put(Filled(1, 1, 1));
  const std::string b = store.Put(Filled(1, 1, 2));
  // Putting a again moves it behind b, so b is the oldest when c exceeds the limit of two.
  EXPECT_EQ(store.Put(Filled(1, 1, 1)), a);  // a is the most recent now
  const std::string c = store.Put(Filled(1, 1, 3));
  EXPECT_NE(store.Get(a), nullptr);
  EXPECT_EQ(store.Get(b), nullptr);
  EXPECT_NE(store.Get(c), nullptr);
  EXPECT_EQ(store.size(), 2u);
}

}  // namespace
}  // namespace settings_web
