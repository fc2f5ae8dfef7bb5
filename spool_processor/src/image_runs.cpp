#include "image_runs.h"

#include <algorithm>

#include "mh_convert.h"
#include "output_buffer.h"

namespace {

// The coders write a group of at most one image command's data; the room for the command in
// front of it is what the buffers have left.
static_assert(COMMAND_BUFFER_SIZE == COMPRESSION_BUFFER_SIZE);
constexpr DWORD MAX_COMMAND_ROOM = COMMAND_BUFFER_SIZE - MAX_IMAGE_COMMAND_DATA;

// Builds the image command at `at`; false when the command module answers with another
// length than the room it was given.
bool BuildImageCommand(SplContext* context, const BlockRowFrame& frame, bool compressed,
                       DWORD firstLine, DWORD blockRows, DWORD dataLength, BYTE* at) {
  DWORD length = 0;
  context->pfnQueryImageCommand(&context->settings, &context->paper, compressed ? 1 : 0,
                                frame.planeFlag, firstLine, frame.rowBytes, blockRows, dataLength,
                                at, frame.header, &length);
  return length == frame.header;
}

bool SendOneCommand(SplContext* context, const BlockRowFrame& frame, DWORD firstLine, BYTE* rows,
                    DWORD count, DWORD* written) {
  const DWORD bytes = count * frame.rowBytes;
  if (context->settings.dmPrivate.Compress == 1) {
    BYTE* packed = context->compressionBuffer + frame.header;
    const LONG length = xMHConvert(rows, packed, static_cast<LONG>(bytes) * 8);
    if (length > 0) {
      if (!BuildImageCommand(context, frame, true, firstLine, count, static_cast<DWORD>(length),
                             context->compressionBuffer)) {
        return false;
      }
      WritePrinterBuffer(context, context->compressionBuffer,
                         frame.header + static_cast<DWORD>(length), written);
      return true;
    }
  }
  BYTE* command = rows - frame.header;
  if (!BuildImageCommand(context, frame, false, firstLine, count, bytes, command)) return false;
  WritePrinterBuffer(context, command, frame.header + bytes, written);
  return true;
}

}  // namespace

DWORD ImageCommandRoom(SplContext* context) {
  DWORD length = 0;
  context->pfnQueryImageCommand(&context->settings, &context->paper, 0, 0, 0, 0, 0, 0, nullptr, 0,
                                &length);
  return length > 0 && length <= MAX_COMMAND_ROOM ? length : 0;
}

BOOL SendBlockRows(SplContext* context, const BlockRowFrame& frame, DWORD firstLine, BYTE* rows,
                   DWORD count, DWORD* written) {
  *written = 0;
  while (count > 0) {
    const DWORD n = std::min(count, MAX_BLOCK_ROWS_PER_COMMAND);
    DWORD reported = 0;
    if (!SendOneCommand(context, frame, firstLine, rows, n, &reported)) return FALSE;
    *written += reported;
    rows += n * frame.rowBytes;
    firstLine += n * frame.blockHeight;
    count -= n;
  }
  return TRUE;
}
