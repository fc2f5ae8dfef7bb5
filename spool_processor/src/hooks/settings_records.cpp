/*
 * Checks the settings, job name and page geometry records of the spool stream and keeps them in
 * the job's context, where the command builders and band code find them. The pending-reset flag
 * decides whether new settings replace the old copy or are merged into it. Settings have to arrive
 * before the page geometry, because the gamma table loaded with the geometry depends on them.
 */
#include "hooks/settings_records.h"

#include <cstring>

#include "bands/band_image.h"
#include "hooks/gamma_table.h"
#include "shared/driver_services.h"
#include "shared/job_settings.h"
#include "shared/job_settings_values.h"
#include "stamp/watermark.h"

namespace {

bool IsDriverRecord(const DriverDevmode& record) {
  return record.dmPublic.dmSize == DRIVER_PUBLIC_SIZE &&
         record.dmPublic.dmDriverExtra == DRIVER_PRIVATE_SIZE &&
         IsPrivateDevmodeValid(&record.dmPrivate);
}

// LayoutFrame is not compared here although TakePaperSettings copies it: a record that differs in
// the frame alone leaves the kept frame as it was.
bool PaperSettingsDiffer(const DriverDevmode& kept, const DriverDevmode& incoming) {
  const DEVMODEW& a = kept.dmPublic;
  const DEVMODEW& b = incoming.dmPublic;
  return a.dmOrientation != b.dmOrientation || a.dmPaperSize != b.dmPaperSize ||
         a.dmPaperLength != b.dmPaperLength || a.dmPaperWidth != b.dmPaperWidth ||
         a.dmDefaultSource != b.dmDefaultSource || a.dmColor != b.dmColor ||
         kept.dmPrivate.PrintPaper != incoming.dmPrivate.PrintPaper ||
         kept.dmPrivate.Layout != incoming.dmPrivate.Layout;
}

void TakePaperSettings(DriverDevmode& kept, const DriverDevmode& incoming) {
  DEVMODEW& a = kept.dmPublic;
  const DEVMODEW& b = incoming.dmPublic;
  a.dmOrientation = b.dmOrientation;
  a.dmPaperSize = b.dmPaperSize;
  a.dmPaperLength = b.dmPaperLength;
  a.dmPaperWidth = b.dmPaperWidth;
  a.dmDefaultSource = b.dmDefaultSource;
  a.dmColor = b.dmColor;
  kept.dmPrivate.PrintPaper = incoming.dmPrivate.PrintPaper;
  kept.dmPrivate.Layout = incoming.dmPrivate.Layout;
  kept.dmPrivate.LayoutFrame = incoming.dmPrivate.LayoutFrame;
}

void TakeStampDefinition(PrivateDevmode& kept, const PrivateDevmode& incoming) {
  kept.Stamp = incoming.Stamp;
  kept.StampText = incoming.StampText;
  kept.StampBaseNumber = incoming.StampBaseNumber;
  kept.StampData = incoming.StampData;
}

}  // namespace

BOOL SaveDevmode(SplContext* context, const BYTE* payload) {
  DriverDevmode incoming;
  // Copied into a local first, since the payload may lie at any byte offset of the write, and a
  // refused record must leave the kept settings untouched.
  std::memcpy(&incoming, payload, sizeof incoming);
  if (!IsDriverRecord(incoming)) return FALSE;
  // The flag is set by the page reset record and cleared by the next start of page, so only
  // settings that arrive between the two are merged.
  if ((context->stateFlags & SPL_RESET_PENDING) == 0) {
    context->settings = incoming;
  } else {
    if (PaperSettingsDiffer(context->settings, incoming)) {
      TakePaperSettings(context->settings, incoming);
    }
    TakeStampDefinition(context->settings.dmPrivate, incoming.dmPrivate);
  }
  context->stateFlags |= SPL_SETTINGS_TAKEN;
  // Settings without the stamp end the rendered one.
  if (context->settings.dmPrivate.Stamp != 1) DestoryWatermark(context);
  return TRUE;
}

BOOL SaveJobName(SplContext* context, const BYTE* payload, DWORD bytes) {
  // The old name goes first, so a refused payload leaves the job without a name rather than with
  // an outdated one.
  FreeGlobalMemory(context->jobName);
  context->jobName = nullptr;
  // The second test keeps the size below from wrapping round to a tiny allocation. A name of 7
  // units is 14 bytes and gets 16, one unit more than its text.
  if (bytes % sizeof(WCHAR) != 0 || bytes > 0xFFFFFFFFu - sizeof(WCHAR)) return FALSE;
  context->jobName = static_cast<WCHAR*>(AllocateGlobalMemory(bytes + sizeof(WCHAR)));
  if (context->jobName == nullptr) return FALSE;
  std::memcpy(context->jobName, payload, bytes);
  return TRUE;
}

BOOL SavePaperInfo(SplContext* context, const BYTE* payload) {
  PaperInfo incoming;
  std::memcpy(&incoming, payload, sizeof incoming);
  if (incoming.SurfaceWidth < 0 || incoming.SurfaceWidth > MAX_PAGE_PIXELS ||
      incoming.BandHeight < 0 || incoming.BandHeight > MAX_PAGE_PIXELS) {
    return FALSE;
  }
  // Allocated with the first accepted geometry and reused for later pages; DestroySplContext frees
  // it.
  if (context->blockFlags == nullptr) {
    context->blockFlags = static_cast<BYTE*>(AllocateGlobalMemory(BLOCK_FLAG_BUFFER_SIZE));
    if (context->blockFlags == nullptr) return FALSE;
  }
  // Both counters are carried over before the record replaces the whole structure; otherwise each
  // geometry record would overwrite the band count that the next-band record advances.
  incoming.PageCounter = context->paper.PageCounter;
  incoming.BandIndex = context->paper.BandIndex;
  context->paper = incoming;
  if (IsGrayMode(incoming.PrintMode)) LoadGammaTable(context);
  context->padPixels = PadToMultipleOf8(incoming.SurfaceWidth);
  context->padLines = PadToMultipleOf8(incoming.BandHeight);
  // Set last, so a refused record or a failed allocation does not mark the geometry as taken.
  context->stateFlags |= SPL_PAPER_TAKEN;
  return TRUE;
}
