// The spool record stream between the graphics driver and the spool-side processor: a
// sequence of records, each a 10-byte ASCII name without terminator followed by its payload.
#pragma once

#include <cstddef>

#include "platform/types.h"

inline constexpr DWORD SPOOL_NAME_SIZE = 10;

// Record ids of lpUmpdCommandList.
namespace SpoolRecord {
enum : LONG {
  Devmode = 1,         // "DEVMODE***"  1268-byte job settings record
  JobName = 2,         // "JOBNAME***"  UTF-16LE name, no terminator
  StartDoc = 3,        // "SATRTDOC**"
  StartPage = 4,       // "STARTPAGE*"  a page after the first
  ResetPage = 5,       // "RESETPAGE*"  a DEVMODE*** record follows
  PaperInfo = 6,       // "PAPERINFO*"  100-byte PaperInfo
  ColorImage = 7,      // "COLORIMAGE"  24-bit lines, blue-green-red
  GrayImage = 8,       // "GRAYIMAGE*"  8-bit lines
  BlackImage = 9,      // "BLACKIMAGE"  1-bit lines, MSB first, 1 = white
  BlackText = 10,      // "BLACKTEXT*"  1-bit lines of the black-text plane, 1 = white
  EndPage = 11,        // "ENDPAGE***"
  EndDoc = 12,         // "ENDDOC****"
  AbortDoc = 13,       // "ABORTDOC**"  known to the reader only
  Watermark = 14,      // "WATERMARK*"
  NextBand = 15,       // "NEXTBAND**"
  ColorImageEnd = 16,  // "COLIMGEND*"
  GrayImageEnd = 17,   // "GRAYIMGEND"
  BlackImageEnd = 18,  // "BLKIMGEND*"
  BlackTextEnd = 19,   // "BLTXIMGEND"
  ImageSize = 20,      // "IMAGESIZE*"  8 bytes: ImageBytes, ImageRows
};
}  // namespace SpoolRecord

struct UmpdCommand {
  const char* name;  // 10 characters, or null at the end of the table
  LONG id;
};

// The record kinds in table order (ids 1, 2, 6, 3, 4, 5, 7 ... 20), ended by {null, 0}.
extern const UmpdCommand lpUmpdCommandList[];

// Writes the 10 name bytes of the record kind with that id and returns 1; with a buffer of
// fewer than 10 bytes it writes nothing and returns 10. An unknown id leaves the buffer as it
// is and returns 1.
LONG QueryUmpdCommandName(char* buffer, DWORD bufferSize, LONG id);
// Id of the record whose name equals the first 10 bytes of data; 0 for none or when the
// data holds 9 bytes or fewer.
LONG QueryUmpdCommandID(const void* data, DWORD length);

// Page geometry, the payload of "PAPERINFO*". Widths and lengths are in tenths of a
// millimetre or in pixels at the job's resolution; in landscape the pairs are exchanged.
struct PaperInfo {
  BYTE PlaneFlags;  // 0 as written; the spool-side processor's own state
  BYTE Reserved1;
  SHORT PrintMode;
  LONG PageCounter;
  LONG BandIndex;
  SHORT Orientation;  // 1 portrait, 2 landscape
  SHORT Scaling;      // 1/100 percent
  SHORT Resolution;   // 300 or 600
  SHORT Reserved2;
  LONG PaperWidth;
  LONG PaperLength;
  LONG MarginLeft;
  LONG MarginTop;
  LONG PrintableWidth;
  LONG PrintableLength;
  LONG Reserved3[4];
  LONG PrintPaperWidth;
  LONG PrintPaperLength;
  LONG PageWidthPixels;
  LONG PageLengthPixels;
  LONG MarginLeftPixels;
  LONG MarginTopPixels;
  LONG ImageWidthPixels;
  LONG ImageLengthPixels;
  LONG SurfaceWidth;
  LONG BandHeight;
};

static_assert(sizeof(PaperInfo) == 100);
static_assert(offsetof(PaperInfo, PrintMode) == 2);
static_assert(offsetof(PaperInfo, PageCounter) == 4);
static_assert(offsetof(PaperInfo, BandIndex) == 8);
static_assert(offsetof(PaperInfo, Orientation) == 12);
static_assert(offsetof(PaperInfo, Scaling) == 14);
static_assert(offsetof(PaperInfo, Resolution) == 16);
static_assert(offsetof(PaperInfo, PaperWidth) == 20);
static_assert(offsetof(PaperInfo, PaperLength) == 24);
static_assert(offsetof(PaperInfo, MarginLeft) == 28);
static_assert(offsetof(PaperInfo, MarginTop) == 32);
static_assert(offsetof(PaperInfo, PrintableWidth) == 36);
static_assert(offsetof(PaperInfo, PrintableLength) == 40);
static_assert(offsetof(PaperInfo, Reserved3) == 44);
static_assert(offsetof(PaperInfo, PrintPaperWidth) == 60);
static_assert(offsetof(PaperInfo, PrintPaperLength) == 64);
static_assert(offsetof(PaperInfo, PageWidthPixels) == 68);
static_assert(offsetof(PaperInfo, PageLengthPixels) == 72);
static_assert(offsetof(PaperInfo, MarginLeftPixels) == 76);
static_assert(offsetof(PaperInfo, MarginTopPixels) == 80);
static_assert(offsetof(PaperInfo, ImageWidthPixels) == 84);
static_assert(offsetof(PaperInfo, ImageLengthPixels) == 88);
static_assert(offsetof(PaperInfo, SurfaceWidth) == 92);
static_assert(offsetof(PaperInfo, BandHeight) == 96);

// Payload of "IMAGESIZE*".
struct ImageSizeRecord {
  LONG ImageBytes;  // bytes of image data that follow
  LONG ImageRows;   // lines; each ImageBytes / ImageRows bytes long
};
static_assert(sizeof(ImageSizeRecord) == 8);
