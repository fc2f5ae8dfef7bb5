// The driver's job settings record: the platform's public DEVMODEW followed by the private
// part, 1268 bytes in all. It is stored by the spooler, exchanged with applications and sent
// through the spool record stream, so every offset is fixed.
#pragma once

#include <cstddef>

#include "platform/devmode.h"
#include "platform/halftone.h"
#include "platform/types.h"

inline constexpr DWORD DEVMODE_SIGNATURE = 0x434B534D;
inline constexpr WORD DRIVER_PUBLIC_SIZE = 220;
inline constexpr WORD DRIVER_PRIVATE_SIZE = 1048;
// The struct sizes are asserted against these constants further down, so a field added without
// taking its bytes from a reserved one stops the build.
inline constexpr DWORD DRIVER_DEVMODE_SIZE = DRIVER_PUBLIC_SIZE + DRIVER_PRIVATE_SIZE;

// A stamp (watermark); also the entry format of the stamp registration file.
struct StampInfo {
  BYTE Number;
  BYTE Reserved1;
  // 64 characters of two bytes fill offsets 2 to 129, which puts FaceName at 130.
  WCHAR Text[64];
  WCHAR FaceName[64];
  // FaceName ends at 258; these two bytes bring the LONG that follows to 260, a multiple of 4.
  BYTE Reserved2[2];
  LONG FontSize;
  LONG Bold;
  LONG Italic;
  SHORT Density;
  SHORT Angle;
  BYTE Position;
  // The colour is stored blue first, so a red, green, blue triple cannot be copied over these
  // bytes as it stands.
  BYTE ColorBlue;
  BYTE ColorGreen;
  BYTE ColorRed;
  BYTE Reserved3[4];
  LONG Reserved4;
};

// 288 is a multiple of 4, so entries follow one another in the file without gaps.
static_assert(sizeof(StampInfo) == 288);
static_assert(offsetof(StampInfo, Text) == 2);
static_assert(offsetof(StampInfo, FaceName) == 130);
static_assert(offsetof(StampInfo, FontSize) == 260);
static_assert(offsetof(StampInfo, Bold) == 264);
static_assert(offsetof(StampInfo, Italic) == 268);
static_assert(offsetof(StampInfo, Density) == 272);
static_assert(offsetof(StampInfo, Angle) == 274);
static_assert(offsetof(StampInfo, Position) == 276);
static_assert(offsetof(StampInfo, ColorBlue) == 277);
static_assert(offsetof(StampInfo, ColorRed) == 279);
static_assert(offsetof(StampInfo, Reserved4) == 284);

// A colour adjustment; also the entry format of the colour registration file.
struct CustomColorData {
  BYTE Number;
  BYTE Reserved;
  // Occupies offsets 2 to 129, as Text does in StampInfo, so BaseColor falls on 130.
  WCHAR Name[64];
  BYTE BaseColor;
  BYTE Preview;
  SHORT Lightness;
  SHORT Satruration;
  SHORT Contrast;
  SHORT Red;
  SHORT Green;
  SHORT Blue;
  // The six SHORTs before it end at 144, so this LONG is aligned without filler.
  LONG GammaEnable;
  SHORT GammaStep;
  SHORT Cyan;
  SHORT Magenta;
  SHORT Yellow;
};

static_assert(sizeof(CustomColorData) == 156);
static_assert(offsetof(CustomColorData, Name) == 2);
static_assert(offsetof(CustomColorData, BaseColor) == 130);
static_assert(offsetof(CustomColorData, Preview) == 131);
static_assert(offsetof(CustomColorData, Lightness) == 132);
static_assert(offsetof(CustomColorData, Satruration) == 134);
static_assert(offsetof(CustomColorData, Contrast) == 136);
static_assert(offsetof(CustomColorData, Red) == 138);
static_assert(offsetof(CustomColorData, Green) == 140);
static_assert(offsetof(CustomColorData, Blue) == 142);
static_assert(offsetof(CustomColorData, GammaEnable) == 144);
static_assert(offsetof(CustomColorData, GammaStep) == 148);
static_assert(offsetof(CustomColorData, Cyan) == 150);
static_assert(offsetof(CustomColorData, Magenta) == 152);
static_assert(offsetof(CustomColorData, Yellow) == 154);

struct PrivateDevmode {
  // This mark and SignatureEnd are the first and last four bytes of the private part, at 220 and
  // 1264 of the record.
  DWORD Signature;
  StampInfo StampData;
  CustomColorData CustomColor1;
  // A platform type inside the fixed layout: it must take exactly 132 bytes, from 668 to 799, for
  // CustomColor2 to start at 800.
  DEVHTINFO DevHTInfo;
  CustomColorData CustomColor2;
  CustomColorData CustomColor3;
  SHORT PaperSize;
  SHORT PrintPaper;
  SHORT Resolution;
  BYTE PaperMedia;
  BYTE SizeUnit;
  LONG CustomPaperWidthMm;
  LONG CustomPaperLengthMm;
  LONG CustomPaperWidthInch;
  LONG CustomPaperLengthInch;
  BYTE Layout;
  BYTE Layout2Order;
  BYTE Layout4Order;
  BYTE LayoutFrame;
  BYTE Binding;
  // Binding is one byte at 1140; three more bring BindingValue to 1144. The other reserved fields
  // fill gaps in the same way, so using one for a new setting keeps all later offsets.
  BYTE Reserved1[3];
  LONG BindingValue;
  BYTE ColorMode;
  BYTE CustomColorMode;
  BYTE ColorLevel;
  BYTE Reserved2;
  LONG BGUCR;
  LONG Stamp;
  BYTE StampText;
  BYTE StampBaseNumber;
  BYTE Reserved3[2];
  LONG Smoothing;
  LONG TonerSave;
  LONG WhitePaper;
  LONG WakeUp;
  LONG EMFSpool;
  LONG SpecialText;
  BYTE TagPaper;
  BYTE Reserved4;
  SHORT TagPaperSource;
  LONG PaperChange;
  // Five characters take 10 bytes from 1196, and the two reserved bytes after them lead to 1208.
  WCHAR PaperChangeMessage[5];
  BYTE Reserved5[2];
  LONG UserInfomation;
  // Seventeen characters take 34 bytes from 1212 to 1245; two reserved bytes then bring Fine to
  // 1248.
  WCHAR UserInfomationMessage[17];
  BYTE Reserved6[2];
  LONG Fine;
  LONG DuplexUnit;
  LONG Compress;
  LONG DuplexMemoryDisplay;
  DWORD SignatureEnd;
};

static_assert(sizeof(PrivateDevmode) == DRIVER_PRIVATE_SIZE);

// The whole record as the driver keeps it.
struct DriverDevmode {
  // Has to be the 220-byte form of DEVMODEW; another size would shift every private field and fail
  // the checks below.
  DEVMODEW dmPublic;
  PrivateDevmode dmPrivate;
};

static_assert(sizeof(DriverDevmode) == DRIVER_DEVMODE_SIZE);

// Offsets are counted from the start of the whole record, not of the private part: PaperSize lies
// 892 bytes into PrivateDevmode, and 220 + 892 = 1112.
#define QD_PRIVATE_AT(field, offset) \
  static_assert(offsetof(DriverDevmode, dmPrivate) + offsetof(PrivateDevmode, field) == (offset))
QD_PRIVATE_AT(Signature, 220);
QD_PRIVATE_AT(StampData, 224);
QD_PRIVATE_AT(CustomColor1, 512);
QD_PRIVATE_AT(DevHTInfo, 668);
QD_PRIVATE_AT(CustomColor2, 800);
QD_PRIVATE_AT(CustomColor3, 956);
QD_PRIVATE_AT(PaperSize, 1112);
QD_PRIVATE_AT(PrintPaper, 1114);
QD_PRIVATE_AT(Resolution, 1116);
QD_PRIVATE_AT(PaperMedia, 1118);
QD_PRIVATE_AT(SizeUnit, 1119);
QD_PRIVATE_AT(CustomPaperWidthMm, 1120);
QD_PRIVATE_AT(CustomPaperLengthMm, 1124);
QD_PRIVATE_AT(CustomPaperWidthInch, 1128);
QD_PRIVATE_AT(CustomPaperLengthInch, 1132);
QD_PRIVATE_AT(Layout, 1136);
QD_PRIVATE_AT(Layout2Order, 1137);
QD_PRIVATE_AT(Layout4Order, 1138);
QD_PRIVATE_AT(LayoutFrame, 1139);
QD_PRIVATE_AT(Binding, 1140);
// Reserved fields have no check of their own; the offset of the field after them, such as this
// one, fixes their size.
QD_PRIVATE_AT(BindingValue, 1144);
QD_PRIVATE_AT(ColorMode, 1148);
QD_PRIVATE_AT(CustomColorMode, 1149);
QD_PRIVATE_AT(ColorLevel, 1150);
QD_PRIVATE_AT(BGUCR, 1152);
QD_PRIVATE_AT(Stamp, 1156);
QD_PRIVATE_AT(StampText, 1160);
QD_PRIVATE_AT(StampBaseNumber, 1161);
QD_PRIVATE_AT(Smoothing, 1164);
QD_PRIVATE_AT(TonerSave, 1168);
QD_PRIVATE_AT(WhitePaper, 1172);
QD_PRIVATE_AT(WakeUp, 1176);
QD_PRIVATE_AT(EMFSpool, 1180);
QD_PRIVATE_AT(SpecialText, 1184);
QD_PRIVATE_AT(TagPaper, 1188);
QD_PRIVATE_AT(TagPaperSource, 1190);
QD_PRIVATE_AT(PaperChange, 1192);
QD_PRIVATE_AT(PaperChangeMessage, 1196);
QD_PRIVATE_AT(UserInfomation, 1208);
QD_PRIVATE_AT(UserInfomationMessage, 1212);
QD_PRIVATE_AT(Fine, 1248);
QD_PRIVATE_AT(DuplexUnit, 1252);
QD_PRIVATE_AT(Compress, 1256);
QD_PRIVATE_AT(DuplexMemoryDisplay, 1260);
QD_PRIVATE_AT(SignatureEnd, 1264);
#undef QD_PRIVATE_AT

// Entry counts and sizes of the registration files.
inline constexpr DWORD STAMP_ENTRY_COUNT = 20;
// Entry n starts at n * 288, so entry 3 is at 864. The file shares its struct with the job
// settings, so changing StampInfo changes both stored formats.
inline constexpr DWORD STAMP_FILE_SIZE = STAMP_ENTRY_COUNT * sizeof(StampInfo);
inline constexpr DWORD COLOR_ENTRY_COUNT = 17;
// Seventeen entries of 156 bytes give 2652; the same dependence on the struct holds for
// CustomColorData.
inline constexpr DWORD COLOR_FILE_SIZE = COLOR_ENTRY_COUNT * sizeof(CustomColorData);
static_assert(STAMP_FILE_SIZE == 5760);
static_assert(COLOR_FILE_SIZE == 2652);
