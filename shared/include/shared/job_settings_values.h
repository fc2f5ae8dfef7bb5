// The values of the job settings that the modules decide by: print modes and what each one
// prints, resolution codes, colour modes and the paper codes the code names. Every module asks
// here instead of comparing numbers of its own.
#pragma once

#include "platform/types.h"

// Print modes (PaperInfo::PrintMode): bit 0 a separate black-text plane, bit 1 the finer
// screen at 300 dpi, bit 2 600 dpi; 8 and 10 are drawn 1 bit a pixel by the graphics engine,
// 12 and 26 are grey.
namespace PrintModes {
inline constexpr SHORT Color300 = 0;
inline constexpr SHORT Color300Text = 1;
inline constexpr SHORT Color300Fine = 2;
inline constexpr SHORT Color300FineText = 3;
inline constexpr SHORT Color600 = 4;
inline constexpr SHORT Color600Text = 5;
inline constexpr SHORT Mono300 = 8;
inline constexpr SHORT Mono = 10;
inline constexpr SHORT Gray600 = 12;
inline constexpr SHORT Gray300Fine = 26;
}  // namespace PrintModes

inline constexpr SHORT PRINT_MODE_BLACK_TEXT = 0x1;
inline constexpr SHORT PRINT_MODE_FINE = 0x2;
inline constexpr SHORT PRINT_MODE_600DPI = 0x4;

// Colour 300 dpi, 300 dpi with the finer screen, 600 dpi; each with or without the black-text
// plane.
inline constexpr bool IsColorMode(LONG mode) { return mode >= 0 && mode <= 5; }
inline constexpr bool IsBlackTextMode(LONG mode) {
  return mode == PrintModes::Color300Text || mode == PrintModes::Color300FineText ||
         mode == PrintModes::Color600Text;
}
// The 1-bit black modes, drawn by the graphics engine.
inline constexpr bool IsMonoMode(LONG mode) {
  return mode == PrintModes::Mono300 || mode == PrintModes::Mono;
}
inline constexpr bool IsGrayMode(LONG mode) {
  return mode == PrintModes::Gray600 || mode == PrintModes::Gray300Fine;
}
// The modes that print black ink only.
inline constexpr bool IsBlackOrGrayMode(LONG mode) { return IsMonoMode(mode) || IsGrayMode(mode); }
// The modes that draw through the rendering engine.
inline constexpr bool IsEngineMode(LONG mode) { return IsColorMode(mode) || IsGrayMode(mode); }
// The modes drawn at 600 dpi (their screens and stamp densities are the 600-dpi ones).
inline constexpr bool Is600DpiMode(LONG mode) {
  return mode == PrintModes::Color600 || mode == PrintModes::Color600Text ||
         mode == PrintModes::Gray600;
}

// Resolution codes of the private settings (PrivateDevmode::Resolution).
inline constexpr SHORT RESOLUTION_600DPI = -4;
inline constexpr SHORT RESOLUTION_300DPI_ENHANCED = -3;
inline constexpr SHORT RESOLUTION_300DPI = -2;
// Any other code prints 300 dpi with the finer screen; -1 is the one the interface writes.
inline constexpr SHORT RESOLUTION_300DPI_FINE = -1;

// Colour modes (PrivateDevmode::ColorMode): 0 automatic, 1 to 4 the presets, 5 monochrome;
// other values are custom settings, of which the interface writes 16.
inline constexpr BYTE COLOR_MODE_AUTOMATIC = 0;
inline constexpr BYTE COLOR_MODE_FIRST_PRESET = 1;
inline constexpr BYTE COLOR_MODE_LAST_COLOUR_PRESET = 4;
inline constexpr BYTE COLOR_MODE_MONOCHROME = 5;
inline constexpr BYTE COLOR_MODE_CUSTOM = 16;

// CustomColorMode: 255 selects CustomColor3, a custom setting not registered in the colour
// registration file; other values select CustomColor1.
inline constexpr BYTE CUSTOM_COLOR_MODE_UNREGISTERED = 255;

inline constexpr bool IsColourPreset(LONG colorMode) {
  return colorMode >= COLOR_MODE_FIRST_PRESET && colorMode <= COLOR_MODE_LAST_COLOUR_PRESET;
}

// Paper codes (dmPaperSize, PaperSize) that the code names.
namespace PaperCodes {
inline constexpr LONG Letter = 1;
inline constexpr LONG A3 = 8;
inline constexpr LONG A4 = 9;
inline constexpr LONG A5 = 11;
inline constexpr LONG B4 = 12;
inline constexpr LONG B5 = 13;
inline constexpr LONG A6 = 70;
inline constexpr LONG B6 = 88;
inline constexpr LONG Custom = 256;
inline constexpr LONG A3Wide = 270;  // also the reference of a custom size's margins
inline constexpr LONG SameAsPaper = 290;
}  // namespace PaperCodes
