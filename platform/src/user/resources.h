// Resources of loaded resource modules, for the window manager: dialog templates and icons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource_format.h"
#include "platform/winuser.h"

namespace platform::user {

struct ControlTemplate {
  resources::ControlKind kind;
  DWORD style;
  DWORD exStyle;
  int id;
  RECT units;  // dialog units
  std::u16string text;
  uint32_t imageId;
};

struct DialogTemplate {
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT units{0, 0, 0, 0};
  std::u16string caption;
  std::u16string font;
  int fontPoints = 8;
  std::vector<ControlTemplate> controls;
};

// The template of the module, checked record by record; nothing when absent or malformed.
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, int id);

struct Icon {
  int id = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // blue, green, red, alpha; top row first
  bool shared = false;
};
Icon* FindIcon(HICON icon);

}  // namespace platform::user
