/*
 * Replays the recorded drawing calls of a page into one band, in recording order, and stops at the
 * first that fails. For each call, ClipFor picks a clip object in band pixels or answers null,
 * which makes ReplayBand skip the call. Clip objects are created at first need, shared by later
 * calls of the same band and deleted with the BandReplay, so none may be used after the replay.
 */
#include "band_replay.h"

#include <algorithm>
#include <cstdint>

#include "draw_commands.h"
#include "platform/graphics_objects.h"

namespace platform::application {

namespace {

RECTL Intersect(const RECTL& a, const RECTL& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Contains(const RECTL& outer, const RECTL& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Saturates, so a coordinate near the ends of the LONG range cannot wrap round to the other side
// of the band when it is moved.
LONG Clamped(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

BandReplay::BandReplay(const PageBand& band) : band_(band) {
  surfaceRect_ = {0, 0, band.page.right - band.page.left, band.page.bottom - band.page.top};
}

BandReplay::~BandReplay() {
  if (trivial_ != nullptr) EngDeleteClip(trivial_);
  if (whole_ != nullptr) EngDeleteClip(whole_);
  for (auto& [key, region] : regions_) EngDeleteClip(region.clip);
}

RECTL BandReplay::Move(const RECTL& r) const {
  return {Clamped(int64_t{r.left} + dx()), Clamped(int64_t{r.top} + dy()),
          Clamped(int64_t{r.right} + dx()), Clamped(int64_t{r.bottom} + dy())};
}

POINTL BandReplay::Move(const POINTL& p) const {
  return {Clamped(int64_t{p.x} + dx()), Clamped(int64_t{p.y} + dy())};
}

CLIPOBJ* BandReplay::ClipFor(const DrawCommand& command) {
  RECTL reach = Intersect(command.reach, band_.page);
  if (command.clip != nullptr) reach = Intersect(reach, command.clip->bounds);
  if (IsEmpty(reach)) return nullptr;
  if (command.clip == nullptr) {
    if (Contains(band_.page, command.bounds)) {
      if (trivial_ == nullptr) {
        trivial_ = EngCreateClip();
        trivial_->iDComplexity = DC_TRIVIAL;
        trivial_->rclBounds = surfaceRect_;
      }
      return trivial_;
    }
    if (whole_ == nullptr) {
      whole_ = EngCreateClip();
      SetClipRegion(whole_, &surfaceRect_, 1);
    }
    return whole_;
  }
  auto it = regions_.find(command.clip.get());
  // Keyed by address, so a region shared by several calls is cut once per band and must stay alive
  // meanwhile. A region with no part here is stored too, without rectangles, and the loop below
  // then answers null.
  if (it == regions_.end()) {
    BandRegion region;
    for (const RECTL& r : command.clip->rects) {
      RECTL part = Intersect(r, band_.page);
      if (!IsEmpty(part)) region.rects.push_back(Move(part));
    }
    region.clip = EngCreateClip();
    SetClipRegion(region.clip, region.rects.data(), static_cast<ULONG>(region.rects.size()));
    it = regions_.emplace(command.clip.get(), std::move(region)).first;
  }
  // The call reaches the band only where a rectangle of its region meets it there.
  const RECTL moved = Move(reach);
  for (const RECTL& r : it->second.rects) {
    if (!IsEmpty(Intersect(r, moved))) return it->second.clip;
  }
  return nullptr;
}

bool ReplayBand(const std::vector<std::unique_ptr<DrawCommand>>& commands, const PageBand& band,
                std::string* error) {
  BandReplay replay(band);
  for (size_t i = 0; i < commands.size(); ++i) {
    CLIPOBJ* clip = replay.ClipFor(*commands[i]);
    if (clip == nullptr) continue;
    std::string failed;
    if (!commands[i]->Replay(replay, clip, &failed)) {
      *error = failed + " failed for drawing call " + std::to_string(i + 1) +
               " of the page (band " + std::to_string(band.index + 1) + ", page lines " +
               std::to_string(band.page.top) + " to " + std::to_string(band.page.bottom) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace platform::application
