// A raster page drawn while its lines arrive: once the page is started, the driver set
// replays it on a thread of its own and takes each band's lines as PAPPL's raster callbacks
// hand them over, a few megabytes ahead at most, so that the page is never held whole.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "driver_job.h"
#include "raster_rows/line_feed.h"
#include "raster_strip.h"

namespace qdpappl {

class StreamedPage {
 public:
  // Draws the sheet rows of the page in progress (`layout` set up from its header, `height`
  // lines) and starts its replay; null with a message when the driver set refuses them.
  static std::unique_ptr<StreamedPage> Start(DriverJob& driver, const RasterStrip& layout,
                                             LONG height, std::string* error);
  // A page left unfinished ends where it stands (the rest of it white) once the replay is
  // done.
  ~StreamedPage();
  StreamedPage(const StreamedPage&) = delete;
  StreamedPage& operator=(const StreamedPage&) = delete;

  // Sheet line y, in order: lines skipped are white, lines that come again are left out.
  void Add(unsigned y, const unsigned char* line);
  // No more lines: waits for the replay; false with its message when it failed.
  bool Finish(std::string* error);

 private:
  StreamedPage(DriverJob& driver, const RasterStrip& layout, LONG height);
  void Put(const unsigned char* line);

  DriverJob& driver_;
  const RasterStrip& layout_;
  const LONG height_;
  rasterrows::LineFeed feed_;
  std::thread replay_;
  bool replayed_ = false;
  std::string error_;
  unsigned next_ = 0;
};

}  // namespace qdpappl
