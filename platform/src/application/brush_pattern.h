// The pattern of a pattern brush: the application's bitmap copied into the engine once.
#pragma once

#include <memory>

#include "bitmap_import.h"
#include "platform/drawing_api.h"

namespace platform {

struct Brush::PatternBits {
  std::unique_ptr<application::EngineBitmap> bitmap;
};

}  // namespace platform
