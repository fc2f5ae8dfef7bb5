// The scaling the paper page shows beside the picture: how much a page of the paper size is
// reduced when it is printed on the print paper, one, two or four pages per sheet.
#pragma once

#include "platform/types.h"

// One of "100%", "97%", "87%", "82%", "71%", "61%", "58%", "50%", or null when the page shows
// no scaling for the combination.
LPCWSTR ScalingText(LONG paperSize, LONG printPaper, LONG layout, LONG layout2Order,
                    LONG layout4Order);
