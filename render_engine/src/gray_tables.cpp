/*
 * Builds three per-channel weight tables and adds up their entries to turn a solid colour into one
 * grey byte.
 */
#include "gray_tables.h"

namespace {

constexpr std::array<BYTE, 256> WeightTable(int percent, bool raiseTop) {
  std::array<BYTE, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<BYTE>(i * percent / 100);
  if (raiseTop) {
    // White would otherwise give 76 + 150 + 28 = 254; with green raised to 151 it gives 255, which
    // still fits a byte.
    ++t[254];
    ++t[255];
  }
  return t;
}

}  // namespace

const std::array<BYTE, 256> bRedToGray = WeightTable(30, false);
const std::array<BYTE, 256> bGreenToGray = WeightTable(59, true);
const std::array<BYTE, 256> bBlueToGray = WeightTable(11, false);

BYTE GrayOfSolidColor(const RenderContext* context, ULONG color) {
  BYTE c0 = static_cast<BYTE>(color);
  BYTE c1 = static_cast<BYTE>(color >> 8);
  BYTE c2 = static_cast<BYTE>(color >> 16);
  // This flag is tested first, so it wins if both are set.
  if ((context->surfaceFlags & VX_FLAG_RED_LOW) != 0) {
    return static_cast<BYTE>(bRedToGray[c0] + bGreenToGray[c1] + bBlueToGray[c2]);
  }
  if ((context->surfaceFlags & VX_FLAG_BLUE_LOW) != 0) {
    return static_cast<BYTE>(bRedToGray[c2] + bGreenToGray[c1] + bBlueToGray[c0]);
  }
  return c0;
}
