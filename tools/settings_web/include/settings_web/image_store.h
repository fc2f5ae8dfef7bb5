// PNG pictures of controls for the page, by a name made from their pixels: the sheet thread
// puts what it rendered, the HTTP threads read it. A picture that has not changed keeps its
// name, so the browser's cache serves it again. The least recently put pictures go first
// once the store holds its limit.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui_host.h"

namespace settings_web {

class ImageStore {
 public:
  explicit ImageStore(size_t limit = 256) : limit_(limit) {}

  // The picture's name (16 hex digits); an empty picture has the name "".
  std::string Put(const platform::ui::Image& image);
  // The PNG bytes of a name put before, or null.
  std::shared_ptr<const std::string> Get(const std::string& name) const;
  size_t size() const;

 private:
  struct Entry {
    std::shared_ptr<const std::string> png;
    std::list<std::string>::iterator age;
  };
  size_t limit_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::list<std::string> ages_;  // the most recently put last
};

// FNV-1a over the size and the pixels.
uint64_t ImageHash(const platform::ui::Image& image);

}  // namespace settings_web
