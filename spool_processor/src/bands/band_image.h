// Collection of band images. A band arrives as "IMAGESIZE*" (ImageBytes, ImageRows), one
// image record ("COLORIMAGE", "GRAYIMAGE*", "BLACKIMAGE" or "BLACKTEXT*") followed by its
// lines, one write each, and the matching end-of-image record. The lines are collected in the
// image buffer, each widened to whole groups of 8 pixels with white; at the end record the
// band gets white lines to whole groups of 8 lines.
//
// A band is held to what its "IMAGESIZE*" record announced: lines of ImageBytes / ImageRows
// bytes each, no more lines than ImageRows, no more rows than the page's BandHeight, and the
// whole band, padding included, within the image buffer. A band that breaks this is refused:
// its lines are dropped and the writes that broke it report failure.
#pragma once

#include "hooks/spl_context.h"

// White pixels or lines that make n (not negative) a multiple of 8.
DWORD PadToMultipleOf8(LONG n);

// Bytes of a row of the given image kind with so many pixels, and the row stride in the image
// buffer (the row rounded up to a multiple of 4 bytes).
DWORD BandPixelBytes(DWORD imageKind, DWORD pixels);
DWORD BandRowStride(DWORD imageKind, DWORD pixels);

// "IMAGESIZE*": opens a band with the announced size; FALSE (band refused) for a size that no
// band of the page can have.
BOOL SaveImageSize(SplContext* context, const BYTE* payload);

// The image record's name: the band takes its kind. Without announced lines the record is
// complete at once.
BOOL StartBandImage(SplContext* context, DWORD imageKind);

// One write while a line of the band is awaited. *used is 0 when the write is a record that
// cuts the band short (the caller takes it as a record), else the whole write.
BOOL CollectBandLine(SplContext* context, const BYTE* data, DWORD bytes, DWORD* used);

// Stores one line of the announced length at the end of the collected rows: the row is
// widened by padPixels white pixels and kept at the band's row stride.
BOOL ImageEffect(SplContext* context, const BYTE* line, DWORD bytes, DWORD* written);

// At the end-of-image record of the given kind (16..19): completes the collected band with
// white lines to whole groups of 8 lines, so that imageBytes then holds the whole band, its
// rows BandRowStride(kind, SurfaceWidth + padPixels) bytes apart. FALSE when the record does
// not end the band's image, or the band cannot be completed. Nothing to do for a band that
// collected nothing or was refused.
BOOL CompleteBandImage(SplContext* context, DWORD endKind);

// Whether the open band holds a completed image to print: collected lines, none refused.
bool BandImageIsComplete(const SplContext* context);

// Whether record kind belongs inside a band image (an image record or an end record).
bool IsBandRecord(LONG kind);
bool IsImageRecord(LONG kind);

// Closes the band: after its end record, or when it was left without one.
void CloseBandImage(SplContext* context);
