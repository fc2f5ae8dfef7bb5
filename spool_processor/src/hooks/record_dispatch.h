// Reassembly and dispatch of the spool record stream. Each write of the graphics driver
// arrives here as it was written: a record's 10-byte name, its payload, both together, or
// data of the application's pass-through escape.
//
// - A write that begins with no record name while no payload is awaited is printer data and
//   goes to the output unchanged.
// - A name alone leaves its kind awaiting the payload in the next write.
// - The settings, page geometry and image size payloads have fixed sizes and may come over
//   several writes, collected until whole; a part that begins with a record name, unless it
//   holds the whole payload, is that record, and the payload it cut short is refused. Bytes
//   behind a whole payload, or behind the name of a record without payload, are taken as the
//   next record when they begin with a name, else refused.
// - The job name has no size: it takes the rest of its write.
// - Image lines are whole writes (band_image.h).
//
// Refused data is dropped and its write reports FALSE; the stream goes on with the next write.
#pragma once

#include "hooks/spl_context.h"

// One write of the stream. *written follows the output buffer: what WritePrinter reported
// while this write was handled (10 while a name waits for its payload).
BOOL ProcessSpoolWrite(SplContext* context, const BYTE* data, DWORD count, DWORD* written);
