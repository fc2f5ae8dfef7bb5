// The state record of the property sheets, UiInfo: the settings in the form the pages edit
// them, the images of the two registration files, the colour-preview data, the window and
// GDI handles the pages share, and the working copy of the job settings record. Its fields
// follow the order the pages were written against; the record is never stored.
#pragma once

#include <cstddef>

#include "platform/devmode.h"
#include "platform/halftone.h"
#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"
#include "state/ui_handles.h"

// The editable form of a CustomColorData entry.
struct ColorSetting {
  BYTE Preview;    // PreviewList value: the sample picture the preview shows
  BYTE BaseColor;  // BaseColorList value: 1 to 4 a colour table, 5 monochrome
  SHORT Lightness;
  SHORT Satruration;
  SHORT GammaStep;  // density slider, in the Black range
  SHORT Red;
  SHORT Green;
  SHORT Blue;
  BYTE Reserved[2];
  LONG GammaEnable;  // the density sliders are in use
  SHORT Contrast;
  SHORT Cyan;
  SHORT Magenta;
  SHORT Yellow;
};

static_assert(sizeof(ColorSetting) == 28);
static_assert(offsetof(ColorSetting, Lightness) == 2);
static_assert(offsetof(ColorSetting, GammaStep) == 6);
static_assert(offsetof(ColorSetting, Blue) == 12);
static_assert(offsetof(ColorSetting, GammaEnable) == 16);
static_assert(offsetof(ColorSetting, Contrast) == 20);
static_assert(offsetof(ColorSetting, Yellow) == 26);

// One sample picture of the colour preview: a whole bitmap file in memory.
struct SampleBitmap {
  HANDLE hFile;            // only while it is loaded
  BYTE* Image;             // the whole file
  DWORD ColorTableOffset;  // 54 when the sample carries a colour table, else 0
  DWORD bfOffBits;
  DWORD bfSize;
};

inline constexpr size_t SAMPLE_BITMAP_COUNT = 5;

struct SampleSet {
  LONG PaletteSamples;  // 1: the samples are 256-colour palette bitmaps
  HDC hDC;              // of the item being drawn
  LONG ItemRect[4];     // the item's rectangle: left, top, right, bottom
  BYTE* WorkBuffer;
  ColorSetting Color;  // the adjustments being previewed
  HANDLE hPrinter;
  EpdInfo* Epd;
  SampleBitmap Bitmaps[SAMPLE_BITMAP_COUNT];
};

// Bits of ReinitFlags: the page re-reads UiInfo at its next apply instead of saving.
inline constexpr DWORD REINIT_PAPER_PAGE = 0x01;
inline constexpr DWORD REINIT_COLOR_PAGE = 0x02;
inline constexpr DWORD REINIT_STAMP_DIALOG = 0x04;
inline constexpr DWORD REINIT_OPTION_PAGE = 0x08;
inline constexpr DWORD REINIT_ABOUT_PAGE = 0x10;

// Bits of PageSet.
inline constexpr DWORD PAGESET_ABOUT_ONLY = 0x1;
inline constexpr DWORD PAGESET_DOCUMENT = 0x2;
inline constexpr DWORD PAGESET_USER_DEFAULT = 0x4;

inline constexpr size_t PAPER_CHANGE_MESSAGE_UNITS = 5;  // 4 characters
inline constexpr size_t USER_INFORMATION_UNITS = 17;     // 16 characters
inline constexpr size_t STAMP_TEXT_UNITS = 64;

struct UiInfo {
  HANDLE hPrinter;
  HWND hFontDlg;  // the stamp dialog while it enumerates fonts
  LPWSTR PrinterName;
  DWORD PageSet;
  EpdInfo* Epd;  // owned by the record
  HMODULE hResource;
  HANDLE hLastPage;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  DWORD CallerMode;
  LONG Permission;  // 0: every page disables its controls
  LONG WordHost;    // the paper page is hosted by "Microsoft Word"

  // Paper
  SHORT PaperSize;
  SHORT PrintPaper;
  SHORT Source;
  BYTE PaperMedia;
  SHORT Orientation;
  BYTE Layout;
  SHORT Copies;
  LONG PaperChange;
  LONG Duplex;
  WCHAR PaperChangeMessage[PAPER_CHANGE_MESSAGE_UNITS];
  LONG DuplexMemoryDisplay;

  // Custom size: millimetre fields in hundredths of a millimetre, inch fields in hundredths
  // of an inch.
  BYTE SizeUnit;  // 1 mm, 2 inch
  LONG CustomWidthMm;
  LONG CustomLengthMm;
  LONG CustomWidthInch;
  LONG CustomLengthInch;
  LONG SavedWidthMm;
  LONG SavedLengthMm;
  LONG SavedWidthInch;
  LONG SavedLengthInch;

  // Layout and binding
  BYTE Binding;
  LONG BindingValue;
  BYTE Layout2Order;
  BYTE Layout4Order;
  LONG LayoutFrameOn;
  BYTE LayoutFrame;
  LONG MarginSpin;

  // Print mode and colour
  SHORT Resolution;
  DEVHTINFO DevHTInfo;
  BYTE ColorMode;
  BYTE CustomColorMode;
  LONG ColorLevelOn;
  BYTE ColorLevelKind;
  BYTE ColorLevelStep;
  LONG BGUCR;
  ColorSetting WorkColor;
  ColorSetting PresetColor;
  ColorSetting UnregisteredColor;

  // Stamp
  LONG Stamp;
  BYTE StampNumber;  // 255: edited, not registered
  WCHAR StampText[STAMP_TEXT_UNITS];
  WCHAR StampFaceName[STAMP_TEXT_UNITS];
  BYTE StampStyle;
  LONG StampFontSize;
  BYTE StampColor;
  BYTE StampPosition;
  SHORT StampDensity;
  SHORT StampAngle;

  // Options
  BYTE TagPaperOn;
  BYTE TagPaper;
  SHORT TagPaperSource;
  LONG UserInfomation;
  WCHAR UserInfomationMessage[USER_INFORMATION_UNITS];
  LONG Smoothing;
  LONG TonerSave;
  LONG WhitePaper;
  LONG WakeUp;
  LONG EMFSpool;
  LONG SpecialText;
  LONG DuplexUnit;
  LONG Fine;
  LONG Compress;

  // Images of the registration files
  StampInfo StampTable[STAMP_ENTRY_COUNT];
  CustomColorData ColorTable[COLOR_ENTRY_COUNT];

  // What the pages share
  LONG PaletteDisplay;  // the screen has 20 or more palette colours
  LONG InfoLabelWidth;  // label column of the paper page's information list; 0: measure
  HBRUSH hInfoBrush;
  HBRUSH hWhiteBrush;
  HBRUSH hGreyBrush;
  HPEN hBlackPen;
  DWORD ReinitFlags;
  LONG Initialising;  // command handlers return at once while a fill runs
  // Previous window procedures of the subclassed edit controls.
  WNDPROC CopiesEditProc;
  WNDPROC BindingMarginEditProc;
  WNDPROC StampFontSizeEditProc;
  WNDPROC PaperChangeEditProc;
  WNDPROC UserInformationEditProc;
  WNDPROC CustomWidthEditProc;
  WNDPROC CustomLengthEditProc;
  WNDPROC ColorNameEditProc;
  BYTE StampBaseNumber;  // 255: none
  ::SampleSet SampleSet;

  // The caller's records (the output with its buffer size) and the working copy.
  DEVMODEW* DevmodeIn;
  DEVMODEW* DevmodeOut;
  DWORD DevmodeOutBytes;
  DriverDevmode Devmode;
};

// The six option flags are copied between the record and UiInfo as one block.
inline constexpr size_t OPTION_FLAG_BYTES = 6 * sizeof(LONG);
static_assert(offsetof(UiInfo, SpecialText) + sizeof(LONG) - offsetof(UiInfo, Smoothing) ==
              OPTION_FLAG_BYTES);
static_assert(offsetof(PrivateDevmode, SpecialText) + sizeof(LONG) -
                  offsetof(PrivateDevmode, Smoothing) ==
              OPTION_FLAG_BYTES);
static_assert(sizeof(UiInfo::DevHTInfo) == 132);
