// The pages of a print job rendered in strips of rows just ahead of the driver set's replay,
// so that memory follows the band rather than the page. The document's strip workers render
// the strips in printing order, at most a few strips ahead of the strip the replay is
// drawing; a page is prepared (recorded, its pictures decoded) once the strips of the page
// before are all rendered, that is while the driver set still replays and codes that page's
// last bands. Each page reaches the drawing calls as one bitmap made row by row
// (platform::BitmapRows); the replay of a band takes the strips that it covers and draws
// only the runs of rows with ink (white gaps under 64 rows drawn with their neighbours), so
// white paper costs the driver no work.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "document_input/document.h"
#include "platform/drawing_api.h"

namespace docinput {

class StripPipeline {
 public:
  // Starts the workers on `pages` (page indices in printing order, each with its placement).
  StripPipeline(Document& document, std::vector<int> pages, std::vector<PagePlacement> placements,
                PixelFormat format);
  // Stops the workers; rows asked for afterwards are refused.
  ~StripPipeline();
  StripPipeline(const StripPipeline&) = delete;
  StripPipeline& operator=(const StripPipeline&) = delete;

  // The rows of the n-th page printed (from 0), for DrawBitmapRows: its bands top to bottom.
  std::shared_ptr<platform::BitmapRows> Rows(int n);
  // The n-th page has been printed or abandoned: its strips are let go.
  void FinishPage(int n);
  // Why the n-th page could not be prepared or rendered; empty when it could.
  std::string PageError(int n);

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::vector<std::thread> threads_;
};

}  // namespace docinput
