#include "bands/band_image.h"

#include <cstring>

namespace {

constexpr BYTE WHITE = 0xFF;
// An end-of-image record's kind is its image record's kind + 9.
constexpr DWORD END_RECORD_OFFSET = SpoolRecord::ColorImageEnd - SpoolRecord::ColorImage;

DWORD BandKind(const SplContext* context) {
  return (context->stateFlags & SPL_BAND_KIND_MASK) >> SPL_BAND_KIND_SHIFT;
}

void RefuseBand(SplContext* context) { context->stateFlags |= SPL_BAND_REFUSED; }

DWORD PaddedWidth(const SplContext* context) {
  return static_cast<DWORD>(context->paper.SurfaceWidth) + context->padPixels;
}

DWORD LineLength(const SplContext* context) { return context->bandBytes / context->bandLines; }

// A line has arrived (stored or dropped); the record is complete with the last one.
void CountLine(SplContext* context) {
  if (++context->linesReceived >= context->bandLines) {
    context->currentRecord = 0;
    context->bandLines = 0;
  }
}

// Lines of the announced length hold at least the pixels of the page's surface width and at
// most a row of the image buffer, and the band with its white lines fits the buffer.
bool BandFits(const SplContext* context, DWORD kind) {
  DWORD lineLength = LineLength(context);
  DWORD stride = BandRowStride(kind, PaddedWidth(context));
  uint64_t rows = uint64_t{context->bandLines} + context->padLines;
  return lineLength >= BandPixelBytes(kind, static_cast<DWORD>(context->paper.SurfaceWidth)) &&
         lineLength <= stride && rows * stride <= IMAGE_BUFFER_SIZE;
}

// The white pixels behind the surface width, within the row. A 1-bit row's bytes behind its
// padded pixels, up to the stride, are white too: they hold the graphics side's line padding.
void PadRow(BYTE* row, DWORD kind, DWORD width, DWORD padPixels, DWORD stride) {
  switch (kind) {
    case SpoolRecord::ColorImage: std::memset(row + 3 * width, WHITE, 3 * padPixels); break;
    case SpoolRecord::GrayImage: std::memset(row + width, WHITE, padPixels); break;
    default: {
      // 1 bit a pixel, most significant bit first, 1 = white: the last byte's low bits.
      if (padPixels != 0) row[width / 8] |= static_cast<BYTE>((1u << padPixels) - 1);
      const DWORD pixelBytes = BandPixelBytes(kind, width + padPixels);
      std::memset(row + pixelBytes, WHITE, stride - pixelBytes);
      break;
    }
  }
}

}  // namespace

DWORD PadToMultipleOf8(LONG n) { return n % 8 == 0 ? 0 : static_cast<DWORD>(8 - n % 8); }

bool IsImageRecord(LONG kind) {
  return kind >= SpoolRecord::ColorImage && kind <= SpoolRecord::BlackText;
}

bool IsBandRecord(LONG kind) {
  return IsImageRecord(kind) ||
         (kind >= SpoolRecord::ColorImageEnd && kind <= SpoolRecord::BlackTextEnd);
}

DWORD BandPixelBytes(DWORD imageKind, DWORD pixels) {
  switch (imageKind) {
    case SpoolRecord::ColorImage: return 3 * pixels;
    case SpoolRecord::GrayImage: return pixels;
    default: return (pixels + 7) / 8;
  }
}

DWORD BandRowStride(DWORD imageKind, DWORD pixels) {
  return (BandPixelBytes(imageKind, pixels) + 3) & ~3u;
}

BOOL SaveImageSize(SplContext* context, const BYTE* payload) {
  ImageSizeRecord size;
  std::memcpy(&size, payload, sizeof size);
  context->stateFlags &= ~(SPL_BAND_REFUSED | SPL_BAND_KIND_MASK);
  context->stateFlags |= SPL_BAND_OPEN;
  context->imageBytes = 0;
  context->linesReceived = 0;
  context->bandBytes = 0;
  context->bandLines = 0;
  // A band is coded by the job's settings into the page's geometry: both records must have come.
  bool valid = HasJobRecords(context) && size.ImageRows >= 0 &&
               size.ImageRows <= context->paper.BandHeight && size.ImageBytes >= 0 &&
               static_cast<DWORD>(size.ImageBytes) <= IMAGE_BUFFER_SIZE &&
               (size.ImageRows == 0 ? size.ImageBytes == 0
                                    : size.ImageBytes > 0 && size.ImageBytes % size.ImageRows == 0);
  if (!valid) {
    RefuseBand(context);
    return FALSE;
  }
  context->bandBytes = static_cast<DWORD>(size.ImageBytes);
  context->bandLines = static_cast<DWORD>(size.ImageRows);
  context->padLines = PadToMultipleOf8(size.ImageRows);
  return TRUE;
}

BOOL StartBandImage(SplContext* context, DWORD imageKind) {
  if ((context->stateFlags & SPL_BAND_OPEN) == 0) {
    // An image record without its size announces no lines.
    context->stateFlags |= SPL_BAND_OPEN;
    context->bandLines = 0;
  }
  BOOL ok = TRUE;
  if (BandKind(context) != 0) {
    // One image record per band.
    RefuseBand(context);
    ok = FALSE;
  } else {
    context->stateFlags |= imageKind << SPL_BAND_KIND_SHIFT;
    if (context->bandLines != 0 && (context->stateFlags & SPL_BAND_REFUSED) == 0 &&
        !BandFits(context, imageKind)) {
      RefuseBand(context);
      ok = FALSE;
    }
  }
  if (context->bandLines == 0) context->currentRecord = 0;
  return ok;
}

BOOL CollectBandLine(SplContext* context, const BYTE* data, DWORD bytes, DWORD* used) {
  DWORD lineLength = LineLength(context);
  if (bytes != lineLength && QueryUmpdCommandID(data, bytes) != 0) {
    // A record where a line was due: the band ended before its announced lines.
    RefuseBand(context);
    context->currentRecord = 0;
    context->bandLines = 0;
    *used = 0;
    return FALSE;
  }
  *used = bytes;
  if (bytes != lineLength) RefuseBand(context);
  if ((context->stateFlags & SPL_BAND_REFUSED) != 0) {
    CountLine(context);
    return FALSE;
  }
  DWORD written = 0;
  return ImageEffect(context, data, bytes, &written);
}

BOOL ImageEffect(SplContext* context, const BYTE* line, DWORD bytes, DWORD* written) {
  *written = 0;
  const DWORD kind = BandKind(context);
  const DWORD width = static_cast<DWORD>(context->paper.SurfaceWidth);
  const DWORD stride = BandRowStride(kind, width + context->padPixels);
  if (bytes > stride || stride > IMAGE_BUFFER_SIZE - context->imageBytes) {
    RefuseBand(context);
    CountLine(context);
    return FALSE;
  }
  BYTE* row = context->imageBuffer + context->imageBytes;
  std::memcpy(row, line, bytes);
  std::memset(row + bytes, WHITE, stride - bytes);
  PadRow(row, kind, width, context->padPixels, stride);
  context->imageBytes += stride;
  CountLine(context);
  return TRUE;
}

BOOL CompleteBandImage(SplContext* context, DWORD endKind) {
  const DWORD flags = context->stateFlags;
  if ((flags & SPL_BAND_OPEN) == 0 || (flags & SPL_BAND_REFUSED) != 0) return TRUE;
  const DWORD kind = BandKind(context);
  // The end of another image, or the end of an image whose lines never came.
  if (kind == 0 ? context->bandLines != 0 : kind + END_RECORD_OFFSET != endKind) return FALSE;
  if (context->imageBytes == 0) return TRUE;
  const DWORD stride = BandRowStride(kind, PaddedWidth(context));
  const uint64_t padBytes = uint64_t{context->padLines} * stride;
  if (padBytes > IMAGE_BUFFER_SIZE - context->imageBytes) return FALSE;
  std::memset(context->imageBuffer + context->imageBytes, WHITE, static_cast<size_t>(padBytes));
  context->imageBytes += static_cast<DWORD>(padBytes);
  return TRUE;
}

bool BandImageIsComplete(const SplContext* context) {
  const DWORD flags = context->stateFlags;
  return (flags & SPL_BAND_OPEN) != 0 && (flags & SPL_BAND_REFUSED) == 0 &&
         context->imageBytes != 0;
}

void CloseBandImage(SplContext* context) {
  context->stateFlags &= ~(SPL_BAND_OPEN | SPL_BAND_REFUSED | SPL_BAND_KIND_MASK);
  context->currentRecord = 0;
  context->imageBytes = 0;
  context->linesReceived = 0;
  context->bandLines = 0;
}
