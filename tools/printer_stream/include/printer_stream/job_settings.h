// The job settings as the printer sees them: the decoded fields of the start commands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "printer_stream/command_templates.h"
#include "printer_stream/paper_codes.h"
#include "printer_stream/print_mode.h"
#include "printer_stream/stream_error.h"

namespace printer_stream {

// The largest image the printer takes, in pixels on each side (27 inches at 600 dpi).
inline constexpr int kMaxImagePixels = 16384;

struct JobSettings {
  bool tonerSave = false;
  bool wakeUp = false;
  int copies = 0;
  bool whitePaper = false;
  const PaperCode* paper = nullptr;
  bool paperChange = false;
  std::string paperChangeMessage;  // UTF-8, trailing blanks dropped
  bool userInformation = false;
  std::string userInformationMessage;
  int sourceTray = 0;  // 0: the printer selects
  bool landscape = false;
  int media = 0;  // 0: other, 1 to 5 the media codes
  const PrintModeInfo* printMode = nullptr;
  int pagesPerSheet = 1;
  int imageWidth = 0;   // pixels, a multiple of 32
  int imageLength = 0;  // lines, a multiple of 8
  int bindingEdge = 0;
  int bindingMargin = 0;
  int layoutOrder = 0;
  int tagPaper = 0;
  int tagPaperSourceTray = 0;
  bool duplexSent = false;
  bool duplex = false;
  // Yellow, magenta and cyan steps and the gamma step, -10 to 10; unset when sent as 00.
  std::array<bool, 4> balanceSet{};
  std::array<int, 4> balance{};
  bool colourTableSent = false;
  int colourTable = 0;  // 0 normal, 1 graphics, 2 standard, 3 photo
  bool commandJ = false;
  bool blackGeneration = false;
  bool smoothing = false;
  bool fine = false;
  bool colourLevel = false;
  std::array<int, 4> colourLevels{};
};

// Takes the fields of one start command (whose bytes the lexer has checked against its
// template) into the settings. Fails, naming the offset, for values the template's field
// classes allow but the command does not (a print mode of no mode, an image size off its
// grid, text in a message field that is off, ...).
bool ApplySettingCommand(const CommandTemplate& command, const uint8_t* bytes, size_t offset,
                         JobSettings& settings, StreamError& error);

nlohmann::ordered_json SettingsJson(const JobSettings& settings);

// Number of `count` decimal digits at `bytes`.
int DigitsValue(const uint8_t* bytes, size_t count);

}  // namespace printer_stream
