// The page's files, compiled into the program from tools/settings_web/assets/.
#pragma once

#include <string_view>

namespace settings_web {

struct Asset {
  std::string_view content;
  const char* contentType;
};

// The asset of that name ("index.html", "app.js", "app.css"); empty content when none.
Asset FindAsset(std::string_view name);

}  // namespace settings_web
