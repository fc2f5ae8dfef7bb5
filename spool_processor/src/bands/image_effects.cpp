#include "bands/image_effects.h"

#include <cstdint>

#include "bands/band_image.h"
#include "bands/image_runs.h"
#include "bands/toner_save.h"
#include "output/output_paths.h"
#include "shared/job_settings_values.h"
#include "stamp/watermark.h"

namespace {

using BlockOutputPath = BOOL (*)(SplContext*, BYTE*, DWORD, DWORD, DWORD, DWORD, DWORD*);

// The colour path of a print mode, or null when the mode prints no colour.
BlockOutputPath ColourPathOf(SHORT printMode) {
  switch (printMode) {
    case PrintModes::Color300:
    case PrintModes::Color300Text: return Output300BTC2ColorImage;
    case PrintModes::Color300Fine:
    case PrintModes::Color300FineText: return Output300BTC4ColorImage;
    case PrintModes::Color600:
    case PrintModes::Color600Text: return Output600ColorImage;
    default: return nullptr;
  }
}

// Where a completed band lies: its padded width, its lines and its first page line.
struct BandPlace {
  DWORD width;
  DWORD stride;
  DWORD lines;
  DWORD firstLine;
};

// False when the band's first line is no page line an image command can name.
bool PlaceBand(const SplContext* context, DWORD imageKind, DWORD bytes, BandPlace* place) {
  const int64_t firstLine = int64_t{context->paper.BandIndex} * context->paper.BandHeight;
  place->width = static_cast<DWORD>(context->paper.SurfaceWidth) + context->padPixels;
  place->stride = BandRowStride(imageKind, place->width);
  place->lines = place->stride == 0 ? 0 : bytes / place->stride;
  place->firstLine = static_cast<DWORD>(firstLine);
  return firstLine >= 0 && firstLine < PAGE_LINE_LIMIT;
}

BOOL OutputBlockBand(SplContext* context, BlockOutputPath path, DWORD imageKind, BYTE* image,
                     DWORD bytes, bool tonerSave, DWORD* written) {
  BandPlace place;
  if (!PlaceBand(context, imageKind, bytes, &place)) return FALSE;
  if (tonerSave) {
    const LONG top = static_cast<LONG>(place.firstLine);
    TonnerSave1BPP(image, place.stride,
                   {0, top, static_cast<LONG>(place.stride), top + static_cast<LONG>(place.lines)});
  }
  return path(context, image, bytes, place.firstLine, place.width, place.lines, written);
}

struct BandEffect {
  DWORD endKind;
  BYTE stampPlane;  // the plane code with which the stamp is merged into the band
  BOOL (*effect)(SplContext*, BYTE*, DWORD, DWORD*);
};

constexpr BandEffect kBandEffects[] = {
    {SpoolRecord::ColorImageEnd, 0, ColorImageEffect},
    {SpoolRecord::GrayImageEnd, 10, GrayImageEffect},
    {SpoolRecord::BlackImageEnd, 9, BlackImageEffect},
    {SpoolRecord::BlackTextEnd, 11, TextImageEffect},
};

}  // namespace

BOOL ColorImageEffect(SplContext* context, BYTE* image, DWORD bytes, DWORD* written) {
  *written = 0;
  if (bytes == 0) return TRUE;
  const BlockOutputPath path = ColourPathOf(context->paper.PrintMode);
  if (path == nullptr) return FALSE;
  return OutputBlockBand(context, path, SpoolRecord::ColorImage, image, bytes, false, written);
}

BOOL GrayImageEffect(SplContext* context, BYTE* image, DWORD bytes, DWORD* written) {
  *written = 0;
  if (bytes == 0) return TRUE;
  if (!IsGrayMode(context->paper.PrintMode)) return FALSE;
  return Output8BPPImage(context, image, bytes, written);
}

BOOL BlackImageEffect(SplContext* context, BYTE* image, DWORD bytes, DWORD* written) {
  *written = 0;
  if (bytes == 0) return TRUE;
  if (!IsMonoMode(context->paper.PrintMode)) return FALSE;
  return OutputBlockBand(context, OutputBlackImage, SpoolRecord::BlackImage, image, bytes,
                         context->settings.dmPrivate.TonerSave == 1, written);
}

BOOL TextImageEffect(SplContext* context, BYTE* image, DWORD bytes, DWORD* written) {
  *written = 0;
  if (bytes == 0) return TRUE;
  if (!IsBlackTextMode(context->paper.PrintMode)) return FALSE;
  return OutputBlockBand(context, OutputBlackImage, SpoolRecord::BlackText, image, bytes, false,
                         written);
}

BOOL FinishBandImage(SplContext* context, DWORD endKind, DWORD* written) {
  *written = 0;
  for (const BandEffect& e : kBandEffects) {
    if (e.endKind != endKind) continue;
    // The stamp goes into the padded band before any effect thins or codes it.
    if (context->settings.dmPrivate.Stamp == 1 && context->imageBytes > 0) {
      DrawWatermark(context, context->imageBuffer, e.stampPlane);
    }
    return e.effect(context, context->imageBuffer, context->imageBytes, written);
  }
  return FALSE;
}
