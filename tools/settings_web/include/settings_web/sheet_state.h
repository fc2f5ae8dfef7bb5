// The state of the window manager as the page shows it, as JSON: every top-level window
// (oldest first; the last one a user can act on is "topmost"), its controls in z-order with
// their rectangles in the window's pixels, their text and state, and the pictures of the
// controls the platform draws itself from images or their owners (owner-drawn controls and
// lists, icons, bitmaps) as names in the image store; then the platform's records (beeps,
// message boxes, help requests). Made on the window manager's thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui_host.h"
#include "settings_web/image_store.h"

namespace settings_web {

// A handle as the page names it: its value in decimal. The page's names are only ever
// compared with the handles of live windows (see web_action.h), never turned back blindly.
std::string HandleName(HWND window);

// One control, from its description. pictures: the store for its pictures (null: none).
nlohmann::ordered_json ControlJson(const platform::ui::WindowInfo& info, ImageStore* pictures);

// Every window and the records.
nlohmann::ordered_json SheetState(ImageStore* pictures);

}  // namespace settings_web
