// What the page and band entries do to the band buffers between bands and pages.
#pragma once

#include "pdev.h"

// Fills a locked 1-bit bitmap white (0xFF).
void ClearToWhite(SURFOBJ* surface);
// Associates a 1-bit bitmap with the device, locks it and fills it white.
SURFOBJ* LockWhiteBitmap(PDEV* pdev, HBITMAP bitmap);
// The page is done or abandoned: the engine's band is detached (engine modes) or the mono
// bitmap unlocked, and the black-text bitmap unlocked.
void ReleaseBand(PDEV* pdev);
void ClearDrawnFlags(PDEV* pdev);
// The band's images by the print mode's rules, for its lines from 0 to lines.
void WriteBandImages(PDEV* pdev, LONG lines);
