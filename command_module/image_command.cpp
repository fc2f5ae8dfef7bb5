// The image command in front of each run of coded block rows.
#include "command_fields.h"
#include "command_module/command_module.h"
#include "command_walker.h"

QD_EXPORT DWORD QueryImageCommand(const DriverDevmode* settings, PaperInfo* paper, DWORD compressed,
                                  DWORD planeFlag, DWORD firstLine, DWORD bytesPerBlockRow,
                                  DWORD blockRows, DWORD dataLength, BYTE* buffer, DWORD,
                                  DWORD* outLength) {
  ReportCommandLength(0, outLength);
  if (settings == nullptr || paper == nullptr) return 0;
  DWORD length = WalkCommandTable(DumpCommnadTable, nullptr, nullptr, settings, paper, buffer, 0);
  if (buffer != nullptr) {
    // The table's one entry, the image command, sits at the start of the buffer.
    buffer[2] = static_cast<WORD>(compressed) == 1 ? '0' : '1';  // 0: Modified-Huffman data
    buffer[4] = (planeFlag & 0xFF) != 0 ? '1' : '0';             // 1: a black plane
    PutDigits(buffer + 6, 5, static_cast<WORD>(firstLine));
    PutDigits(buffer + 12, 6, static_cast<WORD>(bytesPerBlockRow));
    PutDigits(buffer + 19, 2, static_cast<WORD>(blockRows));
    PutDigits(buffer + 22, 5, static_cast<WORD>(dataLength));
  }
  return ReportCommandLength(length, outLength);
}
