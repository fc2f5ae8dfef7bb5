// The records the processor keeps for the job: the settings, the job name and the page
// geometry. Each takes its whole payload.
#pragma once

#include "hooks/spl_context.h"

// A "DEVMODE***" payload of DRIVER_DEVMODE_SIZE bytes. Only a record of this driver (220-byte
// public part, 1048-byte private part with both signatures) is taken, else FALSE. Without a
// pending settings change the whole record replaces the settings copy; after "RESETPAGE*"
// the copy keeps everything but the paper settings (taken, with LayoutFrame, only when one of
// them changed) and the stamp definition (always taken). Settings that switch the stamp off
// destroy the rendered stamp.
BOOL SaveDevmode(SplContext* context, const BYTE* payload);

// A "JOBNAME***" payload: UTF-16 units, so an odd count is refused.
BOOL SaveJobName(SplContext* context, const BYTE* payload, DWORD bytes);

// A "PAPERINFO*" payload of sizeof(PaperInfo) bytes. PageCounter and BandIndex stay the
// processor's own. A line wider or a band taller than MAX_PAGE_PIXELS (or negative) is
// refused. The grey print modes read the gamma table for the settings.
BOOL SavePaperInfo(SplContext* context, const BYTE* payload);
