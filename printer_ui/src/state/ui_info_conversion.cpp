#include "state/ui_info_conversion.h"

#include <cstring>

#include "colour/color_setting.h"
#include "module/registration_files.h"
#include "module/win_ini.h"
#include "stamp/stamp_attributes.h"

namespace {

constexpr BYTE kMonochromeColorMode = 5;
constexpr BYTE kMonochromeBaseColor = 5;
constexpr BYTE kNoFrame = 1;
constexpr BYTE kNoTagPaper = 1;
constexpr BYTE kTagPaperShown = 2;  // what the option page shows while the tag paper is off
constexpr BYTE kColorLevelOff = 1;

// ColorLevel as the colour page shows it: on, the kind (threshold 2 or 3) and the step.
struct ColorLevelSetting {
  LONG on;
  BYTE kind;
  BYTE step;
};
constexpr ColorLevelSetting kColorLevels[] = {{1, 2, 0}, {1, 2, 1}, {1, 3, 0}, {1, 3, 1}};  // 2..5
constexpr ColorLevelSetting kColorLevelNone = {0, 2, 0};

template <size_t N>
void CopyUnits(WCHAR (&to)[N], const WCHAR (&from)[N]) {
  std::memcpy(to, from, sizeof to);
}

}  // namespace

BOOL SetUiInfo(const DriverDevmode* record, UiInfo* ui) {
  const DEVMODEW& pub = record->dmPublic;
  const PrivateDevmode& p = record->dmPrivate;
  const WCHAR* stampFile = EpdModuleFileName(ui->Epd, EpdModule::RegistStampModule);
  const WCHAR* colorFile = EpdModuleFileName(ui->Epd, EpdModule::RegistColorModule);
  ReadWatermarkData(ui->hPrinter, stampFile, ui->StampTable, STAMP_READ_ALL);
  ReadCustomColorData(ui->hPrinter, colorFile, ui->ColorTable, COLOR_READ_ALL);

  ui->PaperSize = pub.dmPaperSize;
  ui->PrintPaper = p.PrintPaper;
  ui->Source = pub.dmDefaultSource;
  ui->PaperMedia = p.PaperMedia;
  ui->Orientation = pub.dmOrientation;
  ui->Layout = p.Layout;
  ui->Copies = pub.dmCopies;
  ui->PaperChange = p.PaperChange;
  CopyUnits(ui->PaperChangeMessage, p.PaperChangeMessage);
  ui->Duplex = pub.dmDuplex != DMDUP_SIMPLEX ? 1 : 0;
  ui->DuplexMemoryDisplay = ReadDuplexMemoryDisplay();

  ui->SizeUnit = p.SizeUnit;
  ui->CustomWidthMm = p.CustomPaperWidthMm * 10;
  ui->CustomLengthMm = p.CustomPaperLengthMm * 10;
  ui->CustomWidthInch = p.CustomPaperWidthInch;
  ui->CustomLengthInch = p.CustomPaperLengthInch;

  ui->Binding = p.Binding;
  ui->BindingValue = p.BindingValue;
  ui->Layout2Order = p.Layout2Order;
  ui->Layout4Order = p.Layout4Order;
  ui->LayoutFrame = p.LayoutFrame;
  ui->LayoutFrameOn = p.LayoutFrame != kNoFrame ? 1 : 0;

  ui->Resolution = p.Resolution;
  ui->DevHTInfo = p.DevHTInfo;

  if (p.TagPaper == kNoTagPaper) {
    ui->TagPaperOn = 0;
    ui->TagPaper = kTagPaperShown;
  } else {
    ui->TagPaperOn = 1;
    ui->TagPaper = p.TagPaper;
  }
  ui->TagPaperSource = p.TagPaperSource;
  ui->UserInfomation = p.UserInfomation;
  CopyUnits(ui->UserInfomationMessage, p.UserInfomationMessage);
  std::memcpy(&ui->Smoothing, &p.Smoothing, OPTION_FLAG_BYTES);
  ui->DuplexUnit = p.DuplexUnit;
  ui->Fine = p.Fine;
  ui->Compress = p.Compress;

  ui->ColorMode = p.ColorMode;
  ui->CustomColorMode = p.CustomColorMode;
  const ColorLevelSetting& level =
      p.ColorLevel >= 2 && p.ColorLevel <= 5 ? kColorLevels[p.ColorLevel - 2] : kColorLevelNone;
  ui->ColorLevelOn = level.on;
  ui->ColorLevelKind = level.kind;
  ui->ColorLevelStep = level.step;
  ui->BGUCR = p.BGUCR;
  SetColorCorect(&ui->WorkColor, &p.CustomColor1);
  SetColorCorect(&ui->UnregisteredColor, &p.CustomColor3);
  SetColorCorect(&ui->PresetColor, &p.CustomColor2);

  const StampInfo& stamp = p.StampData;
  ui->Stamp = p.Stamp;
  ui->StampNumber = p.StampText;
  CopyUnits(ui->StampText, stamp.Text);
  CopyUnits(ui->StampFaceName, stamp.FaceName);
  ui->StampStyle = StampStyleOf(stamp.Bold, stamp.Italic);
  ui->StampFontSize = stamp.FontSize;
  // Colour bytes that are none of the eight colours leave the colour as it was.
  if (const BYTE color = StampColorOf(stamp); color != 0) ui->StampColor = color;
  ui->StampPosition = stamp.Position;
  ui->StampDensity = stamp.Density;
  ui->StampAngle = stamp.Angle;
  ui->StampBaseNumber = p.StampBaseNumber;

  ui->ReinitFlags = 0;
  return 1;
}

BOOL DMStore(UiInfo* ui, DriverDevmode* record) {
  DEVMODEW& pub = record->dmPublic;
  PrivateDevmode& p = record->dmPrivate;
  pub.dmOrientation = ui->Orientation;
  pub.dmPaperSize = ui->PaperSize;
  if (ui->PaperSize == DMPAPER_USER) {
    pub.dmPaperWidth = static_cast<SHORT>(ui->CustomWidthMm / 10);
    pub.dmPaperLength = static_cast<SHORT>(ui->CustomLengthMm / 10);
  } else {
    const PhysicalPaper* paper = GetPaperInfo(ui->Epd, ui->PaperSize);
    if (paper == nullptr) return 0;
    pub.dmPaperWidth = static_cast<SHORT>(paper->Width);
    pub.dmPaperLength = static_cast<SHORT>(paper->Length);
  }
  pub.dmCopies = ui->Copies;
  pub.dmDefaultSource = ui->Source;
  p.Resolution = ui->Resolution;
  p.DevHTInfo = ui->DevHTInfo;

  const bool monochrome = ui->ColorMode == kMonochromeColorMode ||
                          (ui->ColorMode >= 6 && ui->WorkColor.BaseColor == kMonochromeBaseColor);
  pub.dmColor = monochrome ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
  pub.dmTTOption = DMTT_BITMAP;
  pub.dmCollate = 0;
  if (ui->Duplex == 0) {
    pub.dmDuplex = DMDUP_SIMPLEX;
  } else {
    pub.dmDuplex = ui->Binding == 3 || ui->Binding == 4 ? DMDUP_VERTICAL : DMDUP_HORIZONTAL;
  }
  p.DuplexMemoryDisplay = ui->DuplexMemoryDisplay;

  StampInfo& stamp = p.StampData;
  stamp.Number = ui->StampNumber;
  CopyUnits(stamp.Text, ui->StampText);
  CopyUnits(stamp.FaceName, ui->StampFaceName);
  stamp.FontSize = ui->StampFontSize;
  stamp.Bold = StampStyleIsBold(ui->StampStyle);
  stamp.Italic = StampStyleIsItalic(ui->StampStyle);
  stamp.Density = ui->StampDensity;
  stamp.Angle = ui->StampAngle;
  stamp.Position = ui->StampPosition;
  SetStampColorBytes(ui->StampColor, &stamp);
  stamp.Reserved4 = 0;
  p.Stamp = ui->Stamp;
  p.StampText = ui->StampNumber;
  p.StampBaseNumber = ui->StampBaseNumber;

  p.PaperSize = ui->PaperSize;
  p.PrintPaper = ui->PrintPaper;
  p.PaperMedia = ui->PaperMedia;
  p.PaperChange = ui->PaperChange;
  p.Layout = ui->Layout;
  CopyUnits(p.PaperChangeMessage, ui->PaperChangeMessage);
  p.Layout2Order = ui->Layout2Order;
  p.Layout4Order = ui->Layout4Order;
  p.LayoutFrame = ui->LayoutFrameOn == 1 ? ui->LayoutFrame : kNoFrame;
  p.Binding = ui->Binding;
  p.BindingValue = ui->BindingValue;
  p.SizeUnit = ui->SizeUnit;
  p.CustomPaperWidthMm = ui->CustomWidthMm / 10;
  p.CustomPaperLengthMm = ui->CustomLengthMm / 10;
  p.CustomPaperWidthInch = ui->CustomWidthInch;
  p.CustomPaperLengthInch = ui->CustomLengthInch;

  p.ColorMode = ui->ColorMode;
  p.CustomColorMode = ui->CustomColorMode;
  if (ui->ColorLevelOn == 0) {
    p.ColorLevel = kColorLevelOff;
  } else {
    p.ColorLevel =
        static_cast<BYTE>((ui->ColorLevelKind == 2 ? 2 : 4) + (ui->ColorLevelStep != 0 ? 1 : 0));
  }
  p.BGUCR = ui->BGUCR;
  std::memcpy(&p.Smoothing, &ui->Smoothing, OPTION_FLAG_BYTES);
  p.TagPaper = ui->TagPaperOn != 0 ? ui->TagPaper : kNoTagPaper;
  CopyUnits(p.UserInfomationMessage, ui->UserInfomationMessage);
  p.TagPaperSource = ui->TagPaperSource;
  p.UserInfomation = ui->UserInfomation;
  p.DuplexUnit = ui->DuplexUnit;
  p.Fine = ui->Fine;
  p.Compress = ui->Compress;

  StoreCustromColor(&p.CustomColor1, &ui->WorkColor);
  StoreCustromColor(&p.CustomColor2, &ui->PresetColor);
  StoreCustromColor(&p.CustomColor3, &ui->UnregisteredColor);
  return 1;
}
