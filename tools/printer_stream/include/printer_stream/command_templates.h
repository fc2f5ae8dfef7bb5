// The printer's command language: every command is an escape byte, a command letter and
// fixed-width fields (the form feed is a single byte). Each template lists the bytes a
// command begins with and, position by position, what may stand there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace printer_stream {

inline constexpr uint8_t kEscape = 0x1B;
inline constexpr uint8_t kFormFeed = 0x0C;
// Bytes of the colour-correction table behind "\eW": 17 x 17 x 17 RGB entries.
inline constexpr size_t kColourTableBytes = 17 * 17 * 17 * 3;
static_assert(kColourTableBytes == 14739);

enum class CommandId : uint8_t {
  PrinterId,        // \eVQD5293
  TonerSave,        // \eZ0
  WakeUp,           // \ea0
  Copies,           // \eE000
  WhitePaper,       // \eF0
  PaperSize,        // \eA0
  PaperChange,      // \eQ0,    ,
  UserInformation,  // \eR0,                ,
  PaperSource,      // \eB0
  Orientation,      // \eC0
  Media,            // \eD0
  PrintMode,        // \eO000
  ImageSize,        // \eS0,00000,00000,
  Binding,          // \eT0,000,
  LayoutOrder,      // \eb0
  TagPaper,         // \eh0,0,0,255,255,255,
  Duplex,           // \ej0
  ColourBalance,    // \eH000 (four in a row: channels 0 to 3)
  ColourTable,      // \eI0
  CommandJ,         // \eJ0
  BlackGeneration,  // \eK0
  Smoothing,        // \eL0
  Fine,             // \ei0
  ColourLevel,      // \eY0,000,000,000,000,
  Image,            // \eP0,0,00000,000000,00,00000, and its data
  PlaneUse,         // \eU0000
  FormFeed,         // \f
  EndOfJob,         // \eG
  ColourDownload,   // \eW and the colour-correction table
  LayoutFrame,      // \ec0,2,0,1,0,0,0,0,
};
inline constexpr size_t kCommandCount = static_cast<size_t>(CommandId::LayoutFrame) + 1;

// Field classes, one character per template position:
//   '.'  the template's own byte
//   'd'  a decimal digit
//   'b'  "0" or "1"
//   '2' '3' '5'  a digit from "0" to that digit
//   'p'  a paper-size character
//   't'  a text byte (any byte)
struct CommandTemplate {
  CommandId id;
  const char* name;     // what the command does, for messages and reports
  const char* bytes;    // the template, escape byte included
  const char* classes;  // one field class per template byte
  size_t length;
};

// The template of a command.
const CommandTemplate& TemplateOf(CommandId id);
// The template that an escape byte followed by `letter` introduces, or none.
const CommandTemplate* FindEscapeCommand(uint8_t letter);
// Template text for messages, with the escape byte as "\e" and the form feed as "\f".
const char* TemplateText(CommandId id);

}  // namespace printer_stream
