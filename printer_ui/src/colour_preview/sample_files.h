// The sample pictures of the colour preview: read once per document sheet, before its pages
// are made, into the SampleSet of UiInfo, and freed when the sheet is destroyed. The files are
// the EPD file's 16MPreviewBitmap01..04 and ColorBalance on a 24-bit display,
// 256PreviewBitmap01..04 on a palette display, beside the printer driver's data file.
//
// A file that cannot be opened or read, or that is not a sample picture (sample_bitmap_check.h),
// leaves its slot empty; drawing that slot then draws nothing.
#pragma once

#include "state/ui_info.h"

// Slots are numbered 1 to 5 as WorkColor.Preview numbers the samples; 5 is the colour-balance
// chart.
inline constexpr int COLOR_BALANCE_SLOT = 5;

void ReadSampleFiles(UiInfo* ui, SampleSet* set);
// Reads one file into slot (1..5). A palette set meeting a sample without colour table goes
// over to the 24-bit pictures (PaletteSamples 0).
void FillBitmapData(SampleSet* set, int slot, LPCWSTR fileName);
// The file beside the printer driver's data file, open for reading, shared with nobody;
// INVALID_HANDLE_VALUE when it cannot be opened.
HANDLE OpenSampleFile(HANDLE printer, LPCWSTR fileName);
void CloseSampleFile(UiInfo* ui, SampleSet* set);

// The slot's file image, or null.
const SampleBitmap* SampleSlot(const SampleSet* set, int slot);

// File images and the work buffer start 2 bytes into their block, so that the information
// header behind the 14-byte file header lies on a 4-byte boundary, as the drawing calls read
// it in place.
BYTE* AllocateFileImage(DWORD bytes);
void FreeFileImage(BYTE* image);
