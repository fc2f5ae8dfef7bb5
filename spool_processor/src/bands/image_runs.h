// Runs of coded block rows on their way to the printer: each run goes out behind an image
// command, Modified Huffman coded when the job asks for compression and that makes it
// shorter, else as it is.
#pragma once

#include <cstdint>

#include "hooks/spl_context.h"

// The printer's image command carries the block-row count in two digits, the data length and
// the first page line as 16-bit numbers: at most 65,535 bytes of block rows per command, page
// lines 0..65,535.
inline constexpr DWORD MAX_BLOCK_ROWS_PER_COMMAND = 99;
inline constexpr DWORD MAX_IMAGE_COMMAND_DATA = 65535;
inline constexpr int64_t PAGE_LINE_LIMIT = 65536;

// Where the coded block rows of one band are written and how they are sent.
struct BlockRowFrame {
  DWORD header;       // bytes of the image command, room for which lies before the coded rows
  DWORD planeFlag;    // 0 colour, 9 black plane
  DWORD rowBytes;     // coded bytes of one block row
  DWORD blockHeight;  // lines of one block row
};

// The image command's length as the command module gives it, when it fits in front of a
// coded group in the command and compression buffers; 0 when it does not.
DWORD ImageCommandRoom(SplContext* context);

// Sends `count` coded block rows from `rows` (inside the command buffer, at least
// frame.header bytes behind its start), the first of them at page line `firstLine`, in image
// commands of at most MAX_BLOCK_ROWS_PER_COMMAND block rows. With Compress 1 each command's
// rows are Modified Huffman coded into the compression buffer and sent so when that is
// shorter; otherwise the command is built in the frame.header bytes in front of its rows
// (they belong to rows already sent or skipped). *written: the sum of what the output buffer
// reported. FALSE, and the rest of the rows not sent, when the command module builds an image
// command of another length than it announced.
BOOL SendBlockRows(SplContext* context, const BlockRowFrame& frame, DWORD firstLine, BYTE* rows,
                   DWORD count, DWORD* written);

// The two halves of sending one command's rows (count at most MAX_BLOCK_ROWS_PER_COMMAND),
// for rows coded on other threads. PackCommandRows Modified Huffman codes the rows into
// `packed` (room for count × frame.rowBytes bytes) when the job asks for compression: the
// coded length, or 0 when the rows are to go as they are (no compression, or the code would
// not be shorter). It touches nothing of the context. SendPackedRows then sends them as
// SendBlockRows does, from `packed` when packedLength > 0.
LONG PackCommandRows(const SplContext* context, const BlockRowFrame& frame, const BYTE* rows,
                     DWORD count, BYTE* packed);
BOOL SendPackedRows(SplContext* context, const BlockRowFrame& frame, DWORD firstLine, BYTE* rows,
                    DWORD count, const BYTE* packed, LONG packedLength, DWORD* written);
