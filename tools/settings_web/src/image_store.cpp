/*
 * Keeps PNG pictures under names made from their size and pixels, so equal pictures share a name.
 * Put returns the name of a stored picture or encodes a new one, and Get hands out the bytes by
 * name. entries_ and ages_ hold the same names and change together under mutex_; ages_ runs from
 * the picture put longest ago to the latest.
 */
#include "settings_web/image_store.h"

#include <cstdio>

namespace settings_web {

uint64_t ImageHash(const platform::ui::Image& image) {
  uint64_t hash = 0xcbf29ce484222325ull;
  auto mix = [&hash](uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (value >> shift) & 0xFF;
      hash *= 0x100000001b3ull;
    }
  };
  // The size is mixed in first, so a 2x3 and a 3x2 picture with the same six pixels feed the hash
  // differently.
  mix(static_cast<uint32_t>(image.width));
  mix(static_cast<uint32_t>(image.height));
  for (uint32_t pixel : image.pixels) mix(pixel);
  return hash;
}

std::string ImageStore::Put(const platform::ui::Image& image) {
  if (image.width <= 0 || image.height <= 0) return "";
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(ImageHash(image)));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = entries_.find(name);
    if (found != entries_.end()) {
      // splice moves the list node without copying it, so the iterator kept in the entry stays
      // valid.
      ages_.splice(ages_.end(), ages_, found->second.age);
      return name;
    }
  }
  // Encoded outside the lock: the HTTP threads go on reading meanwhile.
  const std::vector<uint8_t> bytes = platform::ui::EncodePng(image);
  auto png = std::make_shared<const std::string>(bytes.begin(), bytes.end());
  std::lock_guard<std::mutex> lock(mutex_);
  // Another thread may have stored the same picture while the lock was free; its entry then stays.
  if (entries_.count(name) == 0) {
    ages_.push_back(name);
    entries_[name] = {std::move(png), std::prev(ages_.end())};
    // With a limit of 3, a fourth picture drops the one put longest ago. Get does not renew a
    // picture's age.
    while (entries_.size() > limit_) {
      entries_.erase(ages_.front());
      ages_.pop_front();
    }
  }
  return name;
}

std::shared_ptr<const std::string> ImageStore::Get(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = entries_.find(name);
  // The shared pointer keeps the bytes alive for the caller even when the entry is dropped
  // meanwhile.
  return found == entries_.end() ? nullptr : found->second.png;
}

size_t ImageStore::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

}  // namespace settings_web
