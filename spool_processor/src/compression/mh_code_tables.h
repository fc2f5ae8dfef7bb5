// Code tables of one-dimensional Modified Huffman coding (ITU-T T.4). A 0 bit is white, a 1
// bit black; codes are sent most significant bit first.
#pragma once

#include "platform/types.h"

struct MhCode {
  DWORD code;    // right-aligned
  DWORD length;  // in bits
};

// Terminating codes for runs of 0-63.
extern const MhCode theWhiteTerminatingCode[64];
extern const MhCode theBlackTerminatingCode[64];
// Make-up codes for runs of 64-1728 in steps of 64.
extern const MhCode theWhiteMakeupCode[27];
extern const MhCode theBlackMakeupCode[27];
// Extended make-up codes, common to both colours, for 1792-2560 in steps of 64.
extern const MhCode theOverMakeupCode[13];
// 000000000001.
extern const MhCode theEndOfLineCode;

// Run lengths of the make-up codes, each table closed by the first length it does not cover:
// entry i is the run of make-up code i, entry i + 1 the bound of that code's range.
extern const DWORD theMakeupCompairLength[28];      // 64, 128, ..., 1728, 1792
extern const DWORD theOverMakeupCompairLength[14];  // 1792, 1856, ..., 2560, 2624

inline constexpr DWORD kMhLongestRun = 2560;
