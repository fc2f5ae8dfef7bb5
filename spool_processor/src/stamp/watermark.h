// The stamp (watermark) of a job: its text rendered once per page geometry into a 1-bit page
// bitmap through the platform's GDI, and merged into each band before the band is coded.
// The state lives in the context's watermark record, from CreateWatermark to the next one, to
// a settings record that switches the stamp off, or to the end of the job.
#pragma once

#include "hooks/spl_context.h"

// Plane codes of DrawWatermark.
inline constexpr DWORD WATERMARK_COLOR_PLANE = 0;
inline constexpr DWORD WATERMARK_BLACK_PLANE = 9;
inline constexpr DWORD WATERMARK_GRAY_PLANE = 10;
inline constexpr DWORD WATERMARK_BLACK_TEXT_PLANE = 11;

// Renders the stamp of the settings on the page geometry of the paper record, replacing any
// earlier one: 1 when rendered; 0 when no printer device context can be had for the settings'
// device name, or the page geometry or memory does not allow one (the job then prints without
// stamp).
BOOL CreateWatermark(SplContext* context);

// Merges the stamp into the band image of the given plane code: the page lines of the band
// (BandIndex x BandHeight on, fewer at the bottom of the page image), no more than the band
// holds (context->imageBytes at the plane's row stride). The number of rows merged; 0 and the
// band unchanged without a rendered stamp or for an unknown plane code.
DWORD DrawWatermark(SplContext* context, BYTE* band, DWORD plane);

// Frees whatever the watermark holds and clears its handles.
void DestoryWatermark(SplContext* context);
