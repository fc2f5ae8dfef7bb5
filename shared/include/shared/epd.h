// The device description model: the in-memory form of a printer's EPD file.
#pragma once

#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd_parser.h"

struct ListItem {
  ListItem* next;
  WCHAR Label[64];
  LONG Value;
};

struct EditRange {
  LONG Min;
  LONG Max;
};

struct PhysicalPaper {
  PhysicalPaper* next;
  LONG PaperId;
  LONG Width;  // tenths of a millimetre
  LONG Length;
  LONG PrintableWidth;  // pixels at 300 dpi, one page per sheet
  LONG PrintableLength;
  LONG Layout2Width;  // two pages per sheet
  LONG Layout2Length;
  LONG Layout4Width;  // four pages per sheet
  LONG Layout4Length;
};

// "Module:" keyword ids. The model keeps ids 2..21 in ModuleName[id - 2].
namespace EpdModule {
enum : LONG {
  DeviceName = 1,
  GrafixDriver,
  InterfaceDriver,
  UserModePrinterDriver,
  HelpModule,
  RenderingModule,
  ResourceModule,
  CommandModule,
  RegistStampModule,
  RegistColorModule,
  GammaTableModule,
  ColorLutModule,
  Preview16M01,
  Preview16M02,
  Preview16M03,
  Preview16M04,
  Preview256_01,
  Preview256_02,
  Preview256_03,
  Preview256_04,
  ColorBalance,
};
}  // namespace EpdModule

inline constexpr LONG EPD_MODULE_NAME_COUNT = 20;
inline constexpr size_t EPD_MODULE_NAME_UNITS = 64;
inline constexpr size_t EPD_DEVICE_NAME_UNITS = 32;

// Bounds of the "Physical:" values, far beyond every paper the printer takes (the largest,
// A3 Wide, is 329 x 483 mm with 3635 x 5586 printable pixels at 300 dpi) and well within
// what the page geometry and the band buffers compute with at 600 dpi.
inline constexpr LONG EPD_PAPER_SIZE_MAX = 15000;    // tenths of a millimetre: 1.5 m
inline constexpr LONG EPD_PAPER_PIXELS_MAX = 18000;  // pixels at 300 dpi: 1.52 m

// The first "Physical:" line whose value lies outside its bounds; Line 0 when there is none.
// Such a line adds no paper, and CreateEpdInfo refuses a device whose description has one.
struct EpdFault {
  LONG Line;  // 1 for the file's first line
  LONG Value;
  char Field[32];  // the PhysicalPaper field of the value
};

struct EpdInfo {
  HANDLE hPrinter;
  WCHAR PrinterName[EPD_DEVICE_NAME_UNITS];
  WCHAR DeviceName[EPD_DEVICE_NAME_UNITS];
  WCHAR ModuleName[EPD_MODULE_NAME_COUNT][EPD_MODULE_NAME_UNITS];
  // "Logical:" entries in keyword id order.
  ListItem* PaperSizeList;
  ListItem* PrintPaperList;
  ListItem* PrintSourceList;
  ListItem* PaperMediaList;
  EditRange Copies;
  EditRange WidthMm;
  EditRange LengthMm;
  EditRange WidthInch;
  EditRange LengthInch;
  ListItem* LayoutList;
  ListItem* LineTypeList;
  EditRange Binding;
  ListItem* PreviewList;
  ListItem* BaseColorList;
  EditRange Lightness;
  EditRange Satruration;
  EditRange Contrast;
  EditRange Red;
  EditRange Green;
  EditRange Blue;
  EditRange Black;
  EditRange Cyan;
  EditRange Magenta;
  EditRange Yellow;
  EditRange FontSize;
  EditRange Density;
  EditRange Angle;
  ListItem* StampStyleList;
  ListItem* StampPositionList;
  ListItem* StampColorList;
  DriverDevmode DefaultDevmode;
  PhysicalPaper* PaperInfoList;
  EpdFault Fault;
};

// Section flags of CreateEpdInfo and FillEpdInfo.
inline constexpr LONG EPD_READ_MODULE = 1;
inline constexpr LONG EPD_READ_LOGICAL = 2;
inline constexpr LONG EPD_READ_DEFAULT = 4;
inline constexpr LONG EPD_READ_PHYSICAL = 8;
inline constexpr LONG EPD_READ_ALL = -1;

// Kernel mode: handle is the engine's device (HDEV) and the EPD file is its printer's data
// file. User mode: handle is a printer handle and the EPD file is the data file of its driver.
// Null without memory or when the description has a fault (FillEpdInfo reports which).
EpdInfo* CreateEpdInfo(HANDLE handle, LPCWSTR deviceName, LONG sectionFlags);
EpdInfo* FillEpdInfo(HANDLE textFile, LONG sectionFlags);
void DestroyEpdInfo(EpdInfo* model);
const PhysicalPaper* GetPaperInfo(const EpdInfo* model, LONG paperId);

void FillEpdModuleInfo(EpdFileInfo* state, EpdInfo* model);
void FillEpdLogicalInfo(EpdFileInfo* state, EpdInfo* model);
void FillListSection(EpdFileInfo* state, EpdInfo* model);
void FillEditSection(EpdFileInfo* state, EpdInfo* model);
void FillEpdDefaultInfo(EpdFileInfo* state, EpdInfo* model);
void FillEpdPhysicalInfo(EpdFileInfo* state, EpdInfo* model);
void SetModuleNameForEpd(EpdInfo* model, LONG moduleId, const char* text);
void SetDefaultDevmodeForEpd(EpdFileInfo* state, EpdInfo* model, LONG defaultId, const char* text);
void SetPhysicalInfoForEpd(EpdFileInfo* state, EpdInfo* model, LONG physicalId);
void DestroyCommonList(ListItem* head);

// The list head or range of a "Logical:" keyword id, or null when the id is of the other kind.
ListItem** LogicalList(EpdInfo* model, LONG logicalId);
EditRange* LogicalRange(EpdInfo* model, LONG logicalId);
// File name of a "Module:" keyword id 2..21 (empty when the file named none), or null.
const WCHAR* EpdModuleFileName(const EpdInfo* model, LONG moduleId);
