// The spool-side processor's per-job context: one zero-filled block from DrvSplStartDoc to
// DrvSplClose, handed to the spooler as the job's handle.
#pragma once

#include "command_module/command_module.h"
#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"
#include "shared/spool_records.h"

inline constexpr DWORD SPL_CONTEXT_SIGNATURE = 0x434B534D;

// Fixed sizes of the job's work buffers; none is ever grown.
inline constexpr DWORD COMMAND_BUFFER_SIZE = 66560;
inline constexpr DWORD COMPRESSION_BUFFER_SIZE = 66560;
inline constexpr DWORD WORK_BUFFER_SIZE = 66560;
inline constexpr DWORD IMAGE_BUFFER_SIZE = 2621440;
inline constexpr DWORD OUTPUT_BUFFER_SIZE = 655360;
inline constexpr DWORD GAMMA_TABLE_SIZE = 256;
// Page lines are 16-bit numbers in the printer's image command, so no page geometry may
// announce a wider line or a taller band than this.
inline constexpr LONG MAX_PAGE_PIXELS = 65535;
// Two block-row flag bytes per band line, for the tallest band any page may announce: a
// change of settings within the job may bring taller bands than the first page had.
inline constexpr DWORD BLOCK_FLAG_BUFFER_SIZE = 2 * MAX_PAGE_PIXELS;
// The group slots in which the groups of a band are coded side by side. Each holds a group's
// coded rows behind the room for their image command (as the command buffer does), their
// Modified Huffman packed form, the packed length of each image command, the block-row flags
// and the plane flags the group's inks leave. A group coded there has fewer than
// GROUP_SLOT_ROWS block rows.
inline constexpr DWORD GROUP_SLOT_ROWS = 1024;
inline constexpr DWORD GROUP_SLOT_PACKED = COMMAND_BUFFER_SIZE;
inline constexpr DWORD GROUP_SLOT_LENGTHS = GROUP_SLOT_PACKED + 65536;
inline constexpr DWORD GROUP_SLOT_FLAGS = GROUP_SLOT_LENGTHS + GROUP_SLOT_ROWS * sizeof(LONG);
inline constexpr DWORD GROUP_SLOT_PLANES = GROUP_SLOT_FLAGS + GROUP_SLOT_ROWS;
inline constexpr DWORD GROUP_SLOT_SIZE = GROUP_SLOT_PLANES + 64;

// State flags of the job.
inline constexpr DWORD SPL_DOCUMENT_OPEN = 0x01;
inline constexpr DWORD SPL_PAGE_STARTED = 0x02;
inline constexpr DWORD SPL_RESET_PENDING = 0x04;  // settings changed; the next page restarts
inline constexpr DWORD SPL_PAGE_ENDED = 0x08;
inline constexpr DWORD SPL_DOCUMENT_ENDED = 0x10;
inline constexpr DWORD SPL_ABORTED = 0x20;
// A band image is open, from its "IMAGESIZE*" record to its end-of-image record: data that is
// not a record there is a stray image line, never printer data.
inline constexpr DWORD SPL_BAND_OPEN = 0x40;
// The open band broke what its "IMAGESIZE*" record announced; its lines are dropped.
inline constexpr DWORD SPL_BAND_REFUSED = 0x80;
// Record kind of the open band's image record (7..10), 0 before the image record arrives.
inline constexpr DWORD SPL_BAND_KIND_SHIFT = 8;
inline constexpr DWORD SPL_BAND_KIND_MASK = 0xFF00;
// A sound settings record and a sound page record were taken: commands can be built.
inline constexpr DWORD SPL_SETTINGS_TAKEN = 0x10000;
inline constexpr DWORD SPL_PAPER_TAKEN = 0x20000;

// The rendered stamp of the job: printer and memory device contexts, the page bitmap and its
// header (a 40-byte bitmap info header followed by a two-entry palette), and the buffer of the
// band's slice of it.
struct WatermarkState {
  HANDLE printerDC;
  HANDLE memoryDC;
  HANDLE pageBitmap;
  BYTE bitmapInfo[40 + 2 * 4];
  DWORD bandBitsSize;
  BYTE* bandBits;
};

// The block rows of a whole group of the latest block-coded bands: a coder's call from a
// line with a whole group's lines left codes that many, fixed by the path and the band's
// width and stride.
struct GroupSize {
  const void* path;  // the output path, none before the first such band
  DWORD width;
  DWORD stride;
  LONG rows;
};

struct SplContext {
  DWORD signature;
  DWORD stateFlags;
  HANDLE printer;
  EpdInfo* epd;
  HMODULE commandModule;
  DWORD jobId;
  WCHAR* jobName;       // UTF-16 without terminator, in a block of its length + 2 zero bytes
  DWORD currentRecord;  // kind whose payload is awaited; 0: the next write begins with a name
  // The part of a fixed-size payload (settings, page geometry, image size) that came so far,
  // when the payload arrives over several writes.
  DWORD payloadLength;
  BYTE payloadBytes[DRIVER_DEVMODE_SIZE];
  DWORD commandLength;  // command bytes pending in commandBuffer
  BYTE* commandBuffer;
  DWORD reserved1;
  BYTE* compressionBuffer;
  DWORD reserved2;
  BYTE* workBuffer;
  BYTE* imageBuffer;
  DWORD imageBytes;     // bytes of the current band collected in imageBuffer
  DWORD bandBytes;      // ImageBytes of the last "IMAGESIZE*" record
  DWORD linesReceived;  // lines of the current band collected
  DWORD bandLines;      // ImageRows of the last "IMAGESIZE*"; 0 when no lines are awaited
  DWORD padPixels;      // white pixels that make a line a multiple of 8 pixels wide
  DWORD padLines;       // white lines that make a band a multiple of 8 lines high
  BYTE* outputBuffer;
  DWORD outputLength;  // printer data pending in outputBuffer
  BYTE* blockFlags;    // BLOCK_FLAG_BUFFER_SIZE bytes from the first "PAPERINFO*" record
  DWORD colorTableValid;
  BYTE* colorTable;
  // The latest page geometry. PlaneFlags is the processor's own; PageCounter and BandIndex
  // are counted here, never taken from the stream.
  PaperInfo paper;
  DriverDevmode settings;
  WatermarkState watermark;
  BYTE gammaTable[GAMMA_TABLE_SIZE];
  QueryStartDocCommandProc pfnQueryStartDocCommand;
  QueryStartPageCommandProc pfnQueryStartPageCommand;
  QueryImageCommandProc pfnQueryImageCommand;
  QueryEndPageCommandProc pfnQueryEndPageCommand;
  QueryEndDocCommandProc pfnQueryEndDocCommand;
  QueryAbortDocCommandProc pfnQueryAbortDocCommand;
  QuerySpecialCommandProc pfnQuerySpecialCommand;
  BYTE* groupSlots;      // groupSlotCount slots of GROUP_SLOT_SIZE bytes
  DWORD groupSlotCount;  // 0 or 1: the groups of a band are coded one after the other
  GroupSize groupSize;
  DWORD signatureEnd;
};

// Whether the job's settings and page records have come, so that commands can be built.
inline bool HasJobRecords(const SplContext* context) {
  constexpr DWORD kBoth = SPL_SETTINGS_TAKEN | SPL_PAPER_TAKEN;
  return (context->stateFlags & kBoth) == kBoth;
}

// The context behind a job handle, or null when the handle is not a whole context.
SplContext* SplContextFromHandle(HANDLE job);

// Builds a job's context: device description, command module with its seven functions and
// every buffer. Null when any of them cannot be had; nothing is left allocated then.
SplContext* CreateSplContext(HANDLE printer, DWORD jobId);
// Frees everything the context holds, then the context.
void DestroySplContext(SplContext* context);
