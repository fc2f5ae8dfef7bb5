// Halftone device description records of the graphics engine. DEVHTINFO is stored inside the
// driver's job settings record, so its layout is fixed.
#pragma once

#include <cstddef>

#include "platform/types.h"

struct CIECHROMA {
  LONG x;
  LONG y;
  LONG Y;
};

struct COLORINFO {
  CIECHROMA Red;
  CIECHROMA Green;
  CIECHROMA Blue;
  CIECHROMA Cyan;
  CIECHROMA Magenta;
  CIECHROMA Yellow;
  CIECHROMA AlignmentWhite;
  LONG RedGamma;
  LONG GreenGamma;
  LONG BlueGamma;
  LONG MagentaInCyanDye;
  LONG YellowInCyanDye;
  LONG CyanInMagentaDye;
  LONG YellowInMagentaDye;
  LONG CyanInYellowDye;
  LONG MagentaInYellowDye;
};

struct DEVHTINFO {
  DWORD HTFlags;
  DWORD HTPatternSize;
  DWORD DevPelsDPI;
  COLORINFO ColorInfo;
};

static_assert(sizeof(COLORINFO) == 120);
static_assert(sizeof(DEVHTINFO) == 132);
static_assert(offsetof(DEVHTINFO, ColorInfo) == 12);

inline constexpr DWORD HT_FLAG_HAS_BLACK_DYE = 0x00000002;
inline constexpr DWORD HT_PATSIZE_6x6_M = 5;

// The colour adjustment a picture is halftoned with.
struct COLORADJUSTMENT {
  WORD caSize;
  WORD caFlags;
  WORD caIlluminantIndex;
  WORD caRedGamma;
  WORD caGreenGamma;
  WORD caBlueGamma;
  WORD caReferenceBlack;
  WORD caReferenceWhite;
  SHORT caContrast;
  SHORT caBrightness;
  SHORT caColorfulness;
  SHORT caRedGreenTint;
};
static_assert(sizeof(COLORADJUSTMENT) == 24);

// caFlags of COLORADJUSTMENT.
inline constexpr WORD CA_NEGATIVE = 0x0001;
inline constexpr WORD CA_LOG_FILTER = 0x0002;
