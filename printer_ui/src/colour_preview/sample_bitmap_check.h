// What a sample picture of the colour preview must be before it is used: a whole Windows
// bitmap file of 8 or 24 bits per pixel, uncompressed, with a 40-byte information header,
// whose colour table and pixel rows lie inside the file. Every size and offset of the headers
// is checked against the bytes actually read.
#pragma once

#include "platform/types.h"
#include "platform/wingdi.h"

inline constexpr DWORD BITMAP_FILE_HEADER_SIZE = sizeof(BITMAPFILEHEADER);
inline constexpr DWORD BITMAP_INFO_HEADER_SIZE = sizeof(BITMAPINFOHEADER);
// Where the colour table of such a file starts.
inline constexpr DWORD SAMPLE_COLOR_TABLE_OFFSET =
    BITMAP_FILE_HEADER_SIZE + BITMAP_INFO_HEADER_SIZE;
static_assert(SAMPLE_COLOR_TABLE_OFFSET == 54);

// Largest side of a sample picture, in pixels.
inline constexpr LONG SAMPLE_MOST_PIXELS = 8192;

// 1 when the size bytes at image are such a file (bfSize equal to size included).
BOOL CheckSampleBitmap(const BYTE* image, DWORD size);

// Bytes of one pixel row, padded to a multiple of 4.
DWORD SampleRowBytes(LONG width, WORD bitsPerPixel);
