/*
 * Turns away a render request whose page index or pixel rectangles do not fit the document, before
 * rendering starts; messages count pages from 1, the index from 0.
 */
#include "placement_check.h"

namespace docinput {

bool CheckRenderRequest(const std::string& name, int pageIndex, int pageCount,
                        const PagePlacement& placement, InputError* error) {
  if (pageIndex < 0 || pageIndex >= pageCount) {
    return Fail(error, name + ": there is no page " + std::to_string(pageIndex + 1) +
                           " (the document has " + std::to_string(pageCount) + ")");
  }
  const PixelRect& page = placement.page;
  const PixelRect& visible = placement.visible;
  // Summed in 64 bits, so edges near the 32-bit limit cannot wrap round and pass. A page at left
  // -10 and 100 wide ends at 90: a visible part from 50 may be 40 wide, not 41.
  const int64_t pageRight = int64_t{page.left} + page.width;
  const int64_t pageBottom = int64_t{page.top} + page.height;
  if (page.width <= 0 || page.height <= 0 || page.width > (1 << 20) || page.height > (1 << 20) ||
      visible.width <= 0 || visible.height <= 0 || visible.width > kMaxAreaSide ||
      visible.height > kMaxAreaSide || visible.left < page.left || visible.top < page.top ||
      int64_t{visible.left} + visible.width > pageRight ||
      int64_t{visible.top} + visible.height > pageBottom) {
    return Fail(error, name + ": the placement of page " + std::to_string(pageIndex + 1) +
                           " is not a part of the placed page");
  }
  return true;
}

}  // namespace docinput
