// Where the stamp goes on the page image. The text is drawn aligned at its bottom centre, and
// turned about that point; the point is chosen so that the turned text is centred on the page
// image, then moved to the edges that Position names.
#pragma once

#include "platform/windef.h"

// Position values (the device description's stamp positions); any other value is the centre.
enum StampPosition : BYTE {
  STAMP_CENTRE = 1,
  STAMP_TOP_LEFT = 2,
  STAMP_TOP_CENTRE = 3,
  STAMP_TOP_RIGHT = 4,
  STAMP_BOTTOM_LEFT = 5,
  STAMP_BOTTOM_CENTRE = 6,
  STAMP_BOTTOM_RIGHT = 7,
};

// The reference point for a text of extent text (unturned, in pixels) turned by angle degrees
// counter-clockwise, on a page image of imageWidth x imageLength pixels. Integer arithmetic:
// every half and every product with a sine is cut toward zero.
POINT StampReferencePoint(LONG imageWidth, LONG imageLength, SIZE text, LONG angle, BYTE position);
