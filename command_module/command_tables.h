// The printer's command templates: an escape byte, a command letter and fixed-width fields of
// ASCII digits or characters, filled in place after copying.
#pragma once

#include "platform/types.h"

// Command types; only the low byte counts.
namespace CommandType {
enum : DWORD {
  PaperSize = 0,         // "\eA0"
  PaperSource = 1,       // "\eB0"
  Orientation = 2,       // "\eC0"
  Media = 3,             // "\eD0"
  TonerSave = 4,         // "\eZ0"
  WakeUp = 5,            // "\ea0"
  Copies = 6,            // "\eE000"
  WhitePaper = 7,        // "\eF0"
  PrinterId = 8,         // "\eVQD5293"
  EndJob = 9,            // "\eG"
  PaperChange = 10,      // "\eQ0,    ,"
  UserInformation = 11,  // "\eR0,                ,"
  LayoutSize = 12,       // "\eS0,00000,00000,"
  Binding = 13,          // "\eT0,000,"
  LayoutOrder = 14,      // "\eb0"
  FormFeed = 15,         // "\f"
  ColourBalance = 16,    // "\eH000\eH100\eH200\eH300"
  ColourMode = 17,       // "\eI0"
  ColourJ = 18,          // "\eJ0"
  BlackGeneration = 19,  // "\eK0"
  Smoothing = 20,        // "\eL0"
  ColourLevel = 21,      // "\eY0,000,000,000,000,"
  PrintMode = 22,        // "\eO000"
  PlanesUsed = 23,       // "\eU0000"
  Image = 24,            // "\eP0,0,00000,000000,00,00000,"
  TagPaper = 25,         // "\eh0,0,0,255,255,255,"
  Fine = 26,             // "\ei0"
  ColourDownload = 27,   // "\eW" followed by the colour table
  LayoutFrame = 28,      // "\ec0,2,0,1,0,0,0,0,"
  Duplex = 29,           // "\ej0"
  EndOfTable = 255,
};
}  // namespace CommandType

struct CommandEntry {
  DWORD type;           // only the low byte is used
  DWORD length;         // bytes of the template; templates are not terminated in the output
  const char* command;  // null ends a table
};

extern const CommandEntry StartDocCommandTable[];
extern const CommandEntry StartPageCommnadTable[];
extern const CommandEntry ColorCommnadTable[];
extern const CommandEntry DumpCommnadTable[];
extern const CommandEntry EndPageCommnadTable[];
extern const CommandEntry EndDocCommnadTable[];
// No end entry: a look-up by type always finds one of its two entries.
inline constexpr int SPECIAL_COMMAND_COUNT = 2;
extern const CommandEntry SpecialCommnadTable[SPECIAL_COMMAND_COUNT];
