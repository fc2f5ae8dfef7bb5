/*
 * Maps the names of the page's embedded files to their content and media type; an unknown name
 * gives empty content, not an error.
 */
#include "settings_web/assets.h"

#include "embedded_assets.h"

namespace settings_web {

Asset FindAsset(std::string_view name) {
  if (name == "index.html") return {kIndexHtml, "text/html; charset=utf-8"};
  if (name == "app.js") return {kAppJs, "text/javascript; charset=utf-8"};
  if (name == "app.css") return {kAppCss, "text/css; charset=utf-8"};
  return {{}, "application/octet-stream"};
}

}  // namespace settings_web
