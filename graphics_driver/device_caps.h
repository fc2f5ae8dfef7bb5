// The graphics engine's capability records of the device.
#pragma once

#include "pdev.h"

// The halftone description of the colour and grey modes.
extern const DEVHTINFO DefDevHTInfo;

// Copies at most cj bytes of the device's GDIINFO.
void FillGdiInfo(PDEV* pdev, ULONG cj, GDIINFO* gdiInfo);
// Copies at most cj bytes of the device's DEVINFO and makes its default palette (kept in the
// PDEV, replacing an earlier one). False when the palette cannot be made.
bool FillDevInfo(PDEV* pdev, ULONG cj, DEVINFO* devInfo);
