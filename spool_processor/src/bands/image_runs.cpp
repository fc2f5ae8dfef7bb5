#include "bands/image_runs.h"

#include <algorithm>
#include <cstring>

#include "compression/mh_convert.h"
#include "hooks/output_buffer.h"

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

// Sends one command's rows: the packed form when there is one (packedLength > 0), else the
// rows as they are, the command built in front of them.
bool SendOneCommand(SplContext* context, const BlockRowFrame& frame, DWORD firstLine, BYTE* rows,
                    DWORD count, const BYTE* packed, LONG packedLength, DWORD* written) {
  if (packedLength > 0) {
    BYTE* command = context->compressionBuffer;
    if (packed != command + frame.header) {
      std::memcpy(command + frame.header, packed, static_cast<size_t>(packedLength));
    }
    if (!BuildImageCommand(context, frame, true, firstLine, count, static_cast<DWORD>(packedLength),
                           command)) {
      return false;
    }
    WritePrinterBuffer(context, command, frame.header + static_cast<DWORD>(packedLength), written);
    return true;
  }
  const DWORD bytes = count * frame.rowBytes;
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

LONG PackCommandRows(const SplContext* context, const BlockRowFrame& frame, const BYTE* rows,
                     DWORD count, BYTE* packed) {
  if (context->settings.dmPrivate.Compress != 1) return 0;
  const LONG length = xMHConvert(rows, packed, static_cast<LONG>(count * frame.rowBytes) * 8);
  return std::max<LONG>(length, 0);
}

BOOL SendPackedRows(SplContext* context, const BlockRowFrame& frame, DWORD firstLine, BYTE* rows,
                    DWORD count, const BYTE* packed, LONG packedLength, DWORD* written) {
  *written = 0;
  return SendOneCommand(context, frame, firstLine, rows, count, packed, packedLength, written)
             ? TRUE
             : FALSE;
}

BOOL SendBlockRows(SplContext* context, const BlockRowFrame& frame, DWORD firstLine, BYTE* rows,
                   DWORD count, DWORD* written) {
  *written = 0;
  BYTE* packed = context->compressionBuffer + frame.header;
  while (count > 0) {
    const DWORD n = std::min(count, MAX_BLOCK_ROWS_PER_COMMAND);
    DWORD reported = 0;
    const LONG length = PackCommandRows(context, frame, rows, n, packed);
    if (!SendOneCommand(context, frame, firstLine, rows, n, packed, length, &reported)) {
      return FALSE;
    }
    *written += reported;
    rows += n * frame.rowBytes;
    firstLine += n * frame.blockHeight;
    count -= n;
  }
  return TRUE;
}
