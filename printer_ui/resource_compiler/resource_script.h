// The resource script: a readable text of string tables, icons, bitmaps and dialog
// templates, parsed into records. See printer_ui/resources/RB3817rc.rc for the format.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/resource_format.h"

namespace qdrc {

// A fault in the script, naming the line.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Control {
  platform::resources::ControlKind kind;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int32_t id = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::u16string text;
  uint32_t imageId = 0;
  bool hidden = false;
};

struct Dialog {
  uint32_t id = 0;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::u16string caption;
  std::u16string font = u"DejaVu Sans";
  uint16_t fontPoints = 8;
  std::vector<Control> controls;
};

struct Script {
  std::map<uint32_t, std::u16string> strings;
  std::map<uint32_t, std::string> icons;    // id -> image path (resolved)
  std::map<uint32_t, std::string> bitmaps;  // id -> image path (resolved)
  std::map<uint32_t, Dialog> dialogs;
};

// Parses the script; image paths are taken relative to baseDirectory.
Script ParseScript(const std::string& text, const std::string& baseDirectory);

}  // namespace qdrc
