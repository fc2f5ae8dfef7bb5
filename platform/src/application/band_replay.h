// One band of a recorded page: where it lies, how a call's geometry moves into it and which
// clip object a call gets there.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/document_driver.h"

namespace platform::application {

// The clip rectangles of calls (page pixels): their union is the region.
struct ClipRegion {
  std::vector<RECTL> rects;
  RECTL bounds{};
};

class DrawCommand;

class BandReplay {
 public:
  explicit BandReplay(const PageBand& band);
  ~BandReplay();
  BandReplay(const BandReplay&) = delete;
  BandReplay& operator=(const BandReplay&) = delete;

  const PageBand& band() const { return band_; }
  SURFOBJ* surface() const { return band_.surface; }
  const GraphicsDriverEntries& driver() const { return *band_.driver; }
  // Whether the driver draws a kind of call itself (its hook flag and its entry point).
  bool Hooked(FLONG hook, bool hasEntry) const { return (band_.hooks & hook) != 0 && hasEntry; }

  // Page pixels to band pixels.
  LONG dx() const { return -band_.page.left; }
  LONG dy() const { return -band_.page.top; }
  RECTL Move(const RECTL& r) const;
  POINTL Move(const POINTL& p) const;

  // The clip object for a call in this band: null when the call does not reach the band;
  // DC_TRIVIAL when it lies wholly inside and has no clip region; else the band, or the call's
  // region cut to the band.
  CLIPOBJ* ClipFor(const DrawCommand& command);

 private:
  const PageBand& band_;
  RECTL surfaceRect_{};
  CLIPOBJ* trivial_ = nullptr;
  CLIPOBJ* whole_ = nullptr;
  struct BandRegion {
    std::vector<RECTL> rects;  // band pixels
    CLIPOBJ* clip = nullptr;
  };
  std::map<const ClipRegion*, BandRegion> regions_;
};

// Replays the page's calls into one band; false with the call that failed.
bool ReplayBand(const std::vector<std::unique_ptr<DrawCommand>>& commands, const PageBand& band,
                std::string* error);

}  // namespace platform::application
