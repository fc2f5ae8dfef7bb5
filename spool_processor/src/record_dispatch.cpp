#include "record_dispatch.h"

#include "band_image.h"
#include "command_builders.h"
#include "image_effects.h"
#include "output_buffer.h"
#include "settings_records.h"
#include "watermark.h"

namespace {

// Payload bytes of the records with a fixed payload, else 0.
DWORD FixedPayloadSize(LONG kind) {
  switch (kind) {
    case SpoolRecord::Devmode:
      return DRIVER_DEVMODE_SIZE;
    case SpoolRecord::PaperInfo:
      return sizeof(PaperInfo);
    case SpoolRecord::ImageSize:
      return sizeof(ImageSizeRecord);
    default:
      return 0;
  }
}

BOOL SaveFixedPayload(SplContext* context, LONG kind, const BYTE* payload) {
  switch (kind) {
    case SpoolRecord::Devmode:
      return SaveDevmode(context, payload);
    case SpoolRecord::PaperInfo:
      return SavePaperInfo(context, payload);
    default:
      return SaveImageSize(context, payload);
  }
}

bool BuildsCommand(LONG kind) {
  return kind == SpoolRecord::StartDoc || kind == SpoolRecord::StartPage ||
         kind == SpoolRecord::EndPage || kind == SpoolRecord::EndDoc ||
         kind == SpoolRecord::AbortDoc;
}

// A record without payload, handled as its name arrives. A record that builds a command
// before the job's settings and page records is refused: no command is built from missing
// data.
BOOL HandleBareRecord(SplContext* context, LONG kind, DWORD* written) {
  BOOL ok = TRUE;
  if (BuildsCommand(kind) && !HasJobRecords(context)) {
    FlushOutputBuffer(context, written);
    return FALSE;
  }
  switch (kind) {
    case SpoolRecord::StartDoc:
      ok = CreateStartDocCommand(context);
      break;
    case SpoolRecord::StartPage:
      ok = CreateStartPageCommand(context);
      break;
    case SpoolRecord::ResetPage:
      context->stateFlags |= SPL_RESET_PENDING;
      break;
    case SpoolRecord::EndPage:
      ok = CreateEndPageCommand(context);
      break;
    case SpoolRecord::EndDoc:
      ok = CreateEndDocCommand(context);
      break;
    case SpoolRecord::AbortDoc:
      ok = CreateAbortDocCommand(context);
      break;
    case SpoolRecord::Watermark:
      // The document prints the stamp of its settings. Without a printer device context the
      // job prints without it; the record itself was sound.
      CreateWatermark(context);
      break;
    case SpoolRecord::NextBand:
      ++context->paper.BandIndex;
      break;
    default:
      *written = 0;
      return FALSE;
  }
  FlushOutputBuffer(context, written);
  return ok;
}

// The end of a band image: the band is completed, goes through its effect to the printer
// and leaves the image buffer.
BOOL HandleImageEnd(SplContext* context, LONG kind, DWORD* written) {
  *written = 0;
  BOOL ok = CompleteBandImage(context, static_cast<DWORD>(kind));
  if (ok && BandImageIsComplete(context)) {
    ok = FinishBandImage(context, static_cast<DWORD>(kind), written);
  }
  CloseBandImage(context);
  return ok;
}

// The record of the given kind, with the payload bytes this write holds for it. *used: the
// payload bytes taken; the rest of the write is the next record's.
BOOL HandleRecord(SplContext* context, LONG kind, const BYTE* payload, DWORD bytes, DWORD* used,
                  DWORD* written) {
  *used = 0;
  *written = 0;
  if (IsImageRecord(kind)) {
    if (context->currentRecord == 0) return TRUE;  // complete at its name
    if (bytes == 0) {
      *written = SPOOL_NAME_SIZE;
      return TRUE;
    }
    return CollectBandLine(context, payload, bytes, used);
  }
  if (kind >= SpoolRecord::ColorImageEnd && kind <= SpoolRecord::BlackTextEnd) {
    return HandleImageEnd(context, kind, written);
  }
  if (kind == SpoolRecord::JobName || FixedPayloadSize(kind) != 0) {
    if (bytes == 0) {
      *written = SPOOL_NAME_SIZE;
      return TRUE;
    }
    context->currentRecord = 0;
    BOOL ok;
    if (kind == SpoolRecord::JobName) {
      *used = bytes;
      ok = SaveJobName(context, payload, bytes);
    } else if (bytes < FixedPayloadSize(kind)) {
      // A short payload is refused; one that is a record name is that record, its awaited
      // payload never came.
      *used = QueryUmpdCommandID(payload, bytes) != 0 ? 0 : bytes;
      ok = FALSE;
    } else {
      *used = FixedPayloadSize(kind);
      ok = SaveFixedPayload(context, kind, payload);
    }
    DWORD flushed = 0;
    FlushOutputBuffer(context, &flushed);
    *written = flushed;
    return ok;
  }
  context->currentRecord = 0;
  return HandleBareRecord(context, kind, written);
}

// One record (or the awaited part of one) from the start of data. *consumed: the bytes taken;
// behindRecord says that data follows a record within the same write.
BOOL ProcessRecord(SplContext* context, const BYTE* data, DWORD count, bool behindRecord,
                   DWORD* consumed, DWORD* written) {
  *consumed = 0;
  *written = 0;
  BOOL ok = TRUE;
  DWORD nameBytes = 0;
  LONG kind = static_cast<LONG>(context->currentRecord);
  if (kind == 0) {
    kind = QueryUmpdCommandID(data, count);
    if (kind == 0) {
      *consumed = count;
      // Printer data is a whole write, and never comes inside a band image.
      if (behindRecord || (context->stateFlags & SPL_BAND_OPEN) != 0) return FALSE;
      return WritePrinterBuffer(context, data, count, written);
    }
    if ((context->stateFlags & SPL_BAND_OPEN) != 0 && !IsBandRecord(kind)) {
      // The band was left without its end record.
      CloseBandImage(context);
      ok = FALSE;
    }
    nameBytes = SPOOL_NAME_SIZE;
    context->currentRecord = static_cast<DWORD>(kind);
    if (IsImageRecord(kind) && !StartBandImage(context, static_cast<DWORD>(kind))) ok = FALSE;
  }
  DWORD used = 0;
  if (!HandleRecord(context, kind, data + nameBytes, count - nameBytes, &used, written)) {
    ok = FALSE;
  }
  *consumed = nameBytes + used;
  return ok;
}

}  // namespace

BOOL ProcessSpoolWrite(SplContext* context, const BYTE* data, DWORD count, DWORD* written) {
  DWORD total = 0;
  BOOL ok = TRUE;
  bool behindRecord = false;
  if (count == 0) {
    // Nothing arrived: an awaited payload is still awaited.
    if (written != nullptr) *written = 0;
    return TRUE;
  }
  for (;;) {
    DWORD consumed = 0;
    DWORD reported = 0;
    if (!ProcessRecord(context, data, count, behindRecord, &consumed, &reported)) ok = FALSE;
    total += reported;
    if (consumed >= count) break;
    if (consumed == 0) {
      // A record where a line or a payload was due is taken again as a record; anything else
      // that takes nothing would never end.
      if (context->currentRecord != 0) {
        ok = FALSE;
        break;
      }
      continue;
    }
    data += consumed;
    count -= consumed;
    behindRecord = true;
  }
  if (written != nullptr) *written = total;
  return ok;
}
