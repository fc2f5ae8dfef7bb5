// A page as it is recorded: its calls, the engine objects they draw with, and the drawing
// state (clip region, brush origin) the next call takes.
#pragma once

#include <memory>
#include <vector>

#include "bitmap_import.h"
#include "device_brushes.h"
#include "draw_commands.h"
#include "platform/drawing_api.h"

namespace platform {

struct PrintDocument::Page {
  Page(const DocumentDriver& driver, HPALETTE rgbPalette) : brushes(driver, rgbPalette) {}
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // The commands go before the objects they use.
  ~Page() { commands.clear(); }

  application::DeviceBrushes brushes;
  std::vector<std::unique_ptr<application::EngineBitmap>> bitmaps;
  std::vector<std::unique_ptr<application::DrawCommand>> commands;
  std::shared_ptr<const application::ClipRegion> clip;  // none: the whole page
  POINTL brushOrigin{0, 0};
};

}  // namespace platform
