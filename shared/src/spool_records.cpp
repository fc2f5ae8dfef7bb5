#include "shared/spool_records.h"

#include <cstring>

const UmpdCommand lpUmpdCommandList[] = {{"DEVMODE***", 1},  {"JOBNAME***", 2},  {"PAPERINFO*", 6},
                                         {"SATRTDOC**", 3},  {"STARTPAGE*", 4},  {"RESETPAGE*", 5},
                                         {"COLORIMAGE", 7},  {"GRAYIMAGE*", 8},  {"BLACKIMAGE", 9},
                                         {"BLACKTEXT*", 10}, {"ENDPAGE***", 11}, {"ENDDOC****", 12},
                                         {"ABORTDOC**", 13}, {"WATERMARK*", 14}, {"NEXTBAND**", 15},
                                         {"COLIMGEND*", 16}, {"GRAYIMGEND", 17}, {"BLKIMGEND*", 18},
                                         {"BLTXIMGEND", 19}, {"IMAGESIZE*", 20}, {nullptr, 0}};

LONG QueryUmpdCommandName(char* buffer, DWORD bufferSize, LONG id) {
  // A short buffer gets the size required as the answer, and nothing is written.
  if (bufferSize < SPOOL_NAME_SIZE) return SPOOL_NAME_SIZE;
  for (const UmpdCommand* c = lpUmpdCommandList; c->name != nullptr; ++c) {
    if (c->id == id) {
      std::memcpy(buffer, c->name, SPOOL_NAME_SIZE);
      break;
    }
  }
  return 1;
}

LONG QueryUmpdCommandID(const void* data, DWORD length) {
  if (data == nullptr || length < SPOOL_NAME_SIZE) return 0;
  for (const UmpdCommand* c = lpUmpdCommandList; c->name != nullptr; ++c) {
    // Compares the full fixed-size name, asterisks included. Zero means no record, which lets
    // CollectBandLine tell pixel data from a record arriving early.
    if (std::memcmp(data, c->name, SPOOL_NAME_SIZE) == 0) return c->id;
  }
  return 0;
}
