// The special commands: the colour-table download and the layout-frame command.
#include <cstring>

#include "colour_download.h"
#include "command_module/command_module.h"
#include "command_parameters.h"
#include "command_walker.h"
#include "shared/colour_math.h"

namespace {

// Builds one special command from a fixed template: the entry found by type is copied to the
// buffer and its parameters are then set in that copy. A colour download also gets its table
// appended. Without a buffer the same path yields just the length.
const CommandEntry* SpecialEntry(DWORD type) {
  for (const CommandEntry& entry : SpecialCommnadTable) {
    if (entry.type == type) return &entry;
  }
  return nullptr;
}

}  // namespace

QD_EXPORT DWORD QuerySpecialCommand(HANDLE printer, const DriverDevmode* settings, PaperInfo* paper,
                                    const EpdInfo* epd, LONG kind, BYTE* buffer, DWORD,
                                    DWORD* outLength) {
  if (settings == nullptr || paper == nullptr) return 0;
  DWORD type;
  if (kind == SPECIAL_COLOR_DOWNLOAD) {
    type = CommandType::ColourDownload;
  } else if (kind == SPECIAL_LAYOUT_FRAME) {
    // Other frame values end here, before outLength is passed on.
    BYTE frame = settings->dmPrivate.LayoutFrame;
    if (frame != 2 && frame != 3) return 0;
    type = CommandType::LayoutFrame;
  } else {
    return 0;
  }
  const CommandEntry* entry = SpecialEntry(type);
  ReportCommandLength(0, outLength);
  DWORD length = entry->length;
  if (buffer != nullptr) {
    std::memcpy(buffer, entry->command, entry->length);
    SetCommandParamter(buffer, type, settings, paper);
  }
  // The table starts right behind the template, so length grows after the call; it counts the
  // table even without a buffer.
  if (type == CommandType::ColourDownload) {
    if (buffer != nullptr) MakeDownloadColCorTbl(printer, settings, epd, buffer + length);
    length += COLOR_TABLE_SIZE;
  }
  return ReportCommandLength(length, outLength);
}
