#include "stamp/watermark_placement.h"

#include <cstdint>

#include "shared/watermark_angles.h"

namespace {

constexpr int64_t SINE_SCALE = 10000;

bool AtLeft(BYTE p) { return p == STAMP_TOP_LEFT || p == STAMP_BOTTOM_LEFT; }
bool AtRight(BYTE p) { return p == STAMP_TOP_RIGHT || p == STAMP_BOTTOM_RIGHT; }
bool AtTop(BYTE p) { return p >= STAMP_TOP_LEFT && p <= STAMP_TOP_RIGHT; }
bool AtBottom(BYTE p) { return p >= STAMP_BOTTOM_LEFT && p <= STAMP_BOTTOM_RIGHT; }

}  // namespace

POINT StampReferencePoint(LONG imageWidth, LONG imageLength, SIZE text, LONG angle, BYTE position) {
  const int64_t halfWidth = imageWidth / 2;
  const int64_t halfLength = imageLength / 2;
  const int64_t halfCx = text.cx / 2;
  const int64_t halfCy = text.cy / 2;
  int64_t x = halfWidth + halfCy * SinAngle(angle) / SINE_SCALE;
  int64_t y = halfLength + halfCy * CosAngle(angle) / SINE_SCALE;
  if (AtLeft(position)) x += halfCx - halfWidth;
  if (AtRight(position)) x += halfWidth - halfCx;
  if (AtTop(position)) y += halfCy - halfLength;
  if (AtBottom(position)) y += halfLength - halfCy;
  return {static_cast<LONG>(x), static_cast<LONG>(y)};
}
