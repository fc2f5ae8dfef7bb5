// A rectangle of a band: left and right in bytes or pixels (as the routine that takes it
// says), top and bottom in page lines; right and bottom are exclusive.
#pragma once

#include "platform/types.h"

struct BandExtent {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
