// FillDevData: the PDEV's device description, job settings, gamma table, print mode and
// page geometry, from the printer and the application's job settings.
#pragma once

#include "pdev.h"

// False when the device description cannot be built or the document's paper, the print
// paper or (for a custom size) the reference paper has no PhysicalPaper entry.
bool FillDevData(PDEV* pdev, const DEVMODEW* application, LPWSTR deviceName, HDEV device);

// The print mode for the colour setting (dmColor), the private Resolution and SpecialText;
// *dpi gets 300 or 600.
SHORT ChoosePrintMode(SHORT dmColor, SHORT resolution, LONG specialText, SHORT* dpi);
