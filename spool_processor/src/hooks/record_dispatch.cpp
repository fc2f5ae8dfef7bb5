#include "hooks/record_dispatch.h"

#include <cstring>

#include "bands/band_image.h"
#include "bands/image_effects.h"
#include "hooks/command_builders.h"
#include "hooks/output_buffer.h"
#include "hooks/settings_records.h"
#include "stamp/watermark.h"

namespace {

BOOL MarkResetPending(SplContext* context) {
  context->stateFlags |= SPL_RESET_PENDING;
  return TRUE;
}

// The document prints the stamp of its settings. Without a printer device context the job
// prints without it; the record itself was sound.
BOOL PrepareStamp(SplContext* context) {
  CreateWatermark(context);
  return TRUE;
}

BOOL AdvanceBand(SplContext* context) {
  ++context->paper.BandIndex;
  return TRUE;
}

// What the processor does with each record that is neither a band's image nor its end, nor
// the job name: a record with a fixed payload is kept when the payload is whole; a record
// without payload acts as its name arrives. A record that builds a command is refused before
// the job's settings and page records have come: no command is built from missing data.
struct RecordHandling {
  LONG kind;
  DWORD payloadSize;
  BOOL (*savePayload)(SplContext*, const BYTE*);
  BOOL (*act)(SplContext*);
  bool buildsCommand;
};

constexpr RecordHandling kRecordHandling[] = {
    {SpoolRecord::Devmode, DRIVER_DEVMODE_SIZE, SaveDevmode, nullptr, false},
    {SpoolRecord::PaperInfo, sizeof(PaperInfo), SavePaperInfo, nullptr, false},
    {SpoolRecord::ImageSize, sizeof(ImageSizeRecord), SaveImageSize, nullptr, false},
    {SpoolRecord::StartDoc, 0, nullptr, CreateStartDocCommand, true},
    {SpoolRecord::StartPage, 0, nullptr, CreateStartPageCommand, true},
    {SpoolRecord::ResetPage, 0, nullptr, MarkResetPending, false},
    {SpoolRecord::EndPage, 0, nullptr, CreateEndPageCommand, true},
    {SpoolRecord::EndDoc, 0, nullptr, CreateEndDocCommand, true},
    {SpoolRecord::AbortDoc, 0, nullptr, CreateAbortDocCommand, true},
    {SpoolRecord::Watermark, 0, nullptr, PrepareStamp, false},
    {SpoolRecord::NextBand, 0, nullptr, AdvanceBand, false},
};

const RecordHandling* HandlingOf(LONG kind) {
  for (const RecordHandling& h : kRecordHandling) {
    if (h.kind == kind) return &h;
  }
  return nullptr;
}

// A record without payload, handled as its name arrives.
BOOL HandleBareRecord(SplContext* context, const RecordHandling* handling, DWORD* written) {
  if (handling == nullptr || handling->act == nullptr) {
    *written = 0;
    return FALSE;
  }
  if (handling->buildsCommand && !HasJobRecords(context)) {
    FlushOutputBuffer(context, written);
    return FALSE;
  }
  const BOOL ok = handling->act(context);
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

// A part of the fixed-size payload of the awaited record. The payload may come over several
// writes: its parts are collected until it is whole. A part that begins with a record name,
// unless it holds the whole payload, is that record: the awaited payload never came whole, and
// the record is refused.
BOOL HandleFixedPayload(SplContext* context, const RecordHandling& handling, const BYTE* payload,
                        DWORD bytes, DWORD* used, DWORD* written) {
  const DWORD size = handling.payloadSize;
  const DWORD due = size - context->payloadLength;
  if (bytes == 0) {
    *written = SPOOL_NAME_SIZE;
    return TRUE;
  }
  BOOL ok = FALSE;
  const bool wholePayload = context->payloadLength == 0 && bytes >= size;
  if (!wholePayload && QueryUmpdCommandID(payload, bytes) != 0) {
    *used = 0;
  } else {
    *used = bytes < due ? bytes : due;
    if (*used == size) {
      ok = handling.savePayload(context, payload);
    } else {
      std::memcpy(context->payloadBytes + context->payloadLength, payload, *used);
      context->payloadLength += *used;
      if (context->payloadLength < size) {
        *written = SPOOL_NAME_SIZE;
        return TRUE;
      }
      ok = handling.savePayload(context, context->payloadBytes);
    }
  }
  context->currentRecord = 0;
  context->payloadLength = 0;
  FlushOutputBuffer(context, written);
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
  if (kind == SpoolRecord::JobName) {
    if (bytes == 0) {
      *written = SPOOL_NAME_SIZE;
      return TRUE;
    }
    context->currentRecord = 0;
    *used = bytes;
    const BOOL ok = SaveJobName(context, payload, bytes);
    FlushOutputBuffer(context, written);
    return ok;
  }
  const RecordHandling* handling = HandlingOf(kind);
  if (handling != nullptr && handling->payloadSize != 0) {
    return HandleFixedPayload(context, *handling, payload, bytes, used, written);
  }
  context->currentRecord = 0;
  return HandleBareRecord(context, handling, written);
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
