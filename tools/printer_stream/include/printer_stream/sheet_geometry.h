// Where a page image lies on its sheet. The image-size command gives only the image; when
// the paper size is known from the device description's paper table, the picture is the
// whole sheet with the image at the driver's margins (5 mm from the top, 5 mm from the left
// in portrait and 4 mm in landscape).
#pragma once

#include <vector>

#include "printer_stream/job_settings.h"

namespace printer_stream {

// One entry of the paper table: a paper code and its size in tenths of a millimetre.
struct PaperSheet {
  int code = 0;
  int width = 0;
  int length = 0;
};

struct PagePicture {
  int width = 0;  // pixels of the picture
  int height = 0;
  int imageX = 0;  // where the page image lies in the picture
  int imageY = 0;
  bool onSheet = false;  // false: the picture is the image alone
  PaperSheet sheet;
};

// Tenths of a millimetre in pixels, as the driver reckons them: at 300 dpi, doubled at 600.
int TenthsMmToPixels(int tenths, int resolution);

// The picture of a page with these settings. Without a known sheet, for pages laid several
// to a sheet and when `onSheet` is false, the picture is the image alone; a sheet smaller
// than the image at its margins grows so that no pixel of the image is lost.
PagePicture PlacePage(const JobSettings& settings, const std::vector<PaperSheet>& sheets,
                      bool onSheet);

}  // namespace printer_stream
