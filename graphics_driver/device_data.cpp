/*
 * Turns a printer and an application's job settings into a ready PDEV. FillDevData loads the
 * device description, lays the validated settings over the defaults, and derives from them the
 * gamma, the print mode, the papers and finally the page geometry. The order matters, because
 * later steps read settings that earlier ones have corrected.
 */
#include "device_data.h"

#include <cstring>

#include "page_geometry.h"
#include "shared/job_settings.h"

namespace {

void SetDefaultColorAdjustment(COLORADJUSTMENT* ca) {
  *ca = COLORADJUSTMENT{};
  // The structure carries its own size, and a gamma of 10000 means no correction; FillDevData
  // replaces the gammas afterwards.
  ca->caSize = sizeof(COLORADJUSTMENT);
  ca->caRedGamma = ca->caGreenGamma = ca->caBlueGamma = 10000;
  ca->caReferenceBlack = 0;
  ca->caReferenceWhite = 10000;
}

// Reads the first bytes of the gamma-table file beside the printer's data file; a missing
// or short file leaves the table zero.
void ReadGammaTable(PDEV* pdev, HDEV device) {
  const WCHAR* name = EpdModuleFileName(pdev->Model, EpdModule::GammaTableModule);
  LPWSTR dataFile = EngGetPrinterDataFileName(device);
  if (name == nullptr || name[0] == 0 || dataFile == nullptr) return;
  size_t directory = 0;
  for (size_t i = 0; dataFile[i] != 0; ++i) {
    // Ends as the index just after the last slash: 3 for "/a/b.epd". It stays 0 when there is no
    // slash, and then no path can be built.
    if (dataFile[i] == u'/') directory = i + 1;
  }
  size_t nameUnits = 0;
  while (name[nameUnits] != 0) ++nameUnits;
  constexpr size_t kPathUnits = 260;
  // The limit of 260 units includes the terminator.
  if (directory == 0 || directory + nameUnits + 1 > kPathUnits) return;
  WCHAR path[kPathUnits];
  std::memcpy(path, dataFile, directory * sizeof(WCHAR));
  std::memcpy(path + directory, name, nameUnits * sizeof(WCHAR));
  path[directory + nameUnits] = 0;
  HANDLE file = EngLoadModule(path);
  if (file == nullptr) return;
  ULONG size = 0;
  const void* view = EngMapModule(file, &size);
  // The table must be copied before EngFreeModule, which ends the mapping. A longer file is
  // accepted and only its start is used.
  if (view != nullptr && size >= GAMMA_TABLE_SIZE) {
    std::memcpy(pdev->GammaTable, view, GAMMA_TABLE_SIZE);
  }
  EngFreeModule(file);
}

// The paper entry of a code: the model's, or the custom one built from the settings.
const PhysicalPaper* PaperEntry(const EpdInfo* model, SHORT code, PhysicalPaper* custom) {
  return code == PaperCodes::Custom ? custom : GetPaperInfo(model, code);
}

}  // namespace

// A resolution that is neither 600 nor 300 dpi selects a fine mode on 300 dpi geometry.
// SpecialText matters only in colour, where 0 gives black text its own plane.
SHORT ChoosePrintMode(SHORT dmColor, SHORT resolution, LONG specialText, SHORT* dpi) {
  *dpi = resolution == RESOLUTION_600DPI ? 600 : 300;
  if (dmColor == DMCOLOR_COLOR) {
    SHORT mode = specialText == 0 ? PRINT_MODE_BLACK_TEXT : 0;
    if (resolution == RESOLUTION_600DPI) {
      mode |= PRINT_MODE_600DPI;
    } else if (resolution != RESOLUTION_300DPI) {
      mode |= PRINT_MODE_FINE;
    }
    return mode;
  }
  if (resolution == RESOLUTION_600DPI) return PrintModes::Gray600;
  if (resolution == RESOLUTION_300DPI) return PrintModes::Mono300;
  return PrintModes::Gray300Fine;
}

bool FillDevData(PDEV* pdev, const DEVMODEW* application, LPWSTR deviceName, HDEV device) {
  SetDefaultColorAdjustment(&pdev->ColorAdjustment);

  // The model stays in the PDEV even when a later step returns false, so releasing it is left to
  // whoever disposes of the PDEV.
  pdev->Model = CreateEpdInfo(device, deviceName, EPD_READ_ALL);
  if (pdev->Model == nullptr) return false;
  pdev->Model->hPrinter = pdev->Printer;

  DriverDevmode* settings = &pdev->Devmode;
  SetDefaultDEVMODE(settings, pdev->Model, TRUE);
  // The engine hands over the whole record the application declares.
  const DWORD applicationBytes =
      application != nullptr ? DWORD{application->dmSize} + application->dmDriverExtra : 0;
  ValidateSetDEVMODE(settings, application, applicationBytes, pdev->Model);
  PrivateDevmode& priv = settings->dmPrivate;

  const CustomColorData& color = priv.CustomColor1;
  // Without the gamma setting the value is 6000; each step adds 200, so step 5 gives 7000.
  const WORD gamma =
      static_cast<WORD>(color.GammaEnable != 0 ? 6000 + 200 * color.GammaStep : 6000);
  pdev->ColorAdjustment.caRedGamma = gamma;
  pdev->ColorAdjustment.caGreenGamma = gamma;
  pdev->ColorAdjustment.caBlueGamma = gamma;

  ReadGammaTable(pdev, device);

  // Must come before ChoosePrintMode: toner saving thereby turns off the separate black-text plane
  // in colour modes.
  if (priv.TonerSave == 1) priv.SpecialText = 1;

  SHORT dpi = 300;
  const SHORT mode =
      ChoosePrintMode(settings->dmPublic.dmColor, priv.Resolution, priv.SpecialText, &dpi);

  LONG scale = 0;
  // May replace the print paper and also fills in scale and layout, so the paper entries can be
  // looked up only after it.
  priv.PrintPaper = SubMenuLinkPaper(pdev->Model, priv.PrintPaper, priv.PaperSize,
                                     settings->dmPublic.dmPaperSize, &scale, &priv.Layout);

  PhysicalPaper custom{};
  GetCustomPaperInfo(&custom, settings);
  const PhysicalPaper* documentEntry =
      PaperEntry(pdev->Model, settings->dmPublic.dmPaperSize, &custom);
  const PhysicalPaper* printEntry = PaperEntry(pdev->Model, priv.PrintPaper, &custom);
  if (documentEntry == nullptr || printEntry == nullptr) return false;
  PhysicalPaper document = *documentEntry;
  // A custom sheet under a custom document is the same paper, margins included.
  const PhysicalPaper* sheet =
      printEntry == &custom && documentEntry == &custom ? &document : printEntry;
  // Only a scale of 1 asks for a factor computed from the two papers; other values print at full
  // size.
  const SHORT scaling = scale == 1 ? GetScaling(sheet, &document, priv.Layout) : SCALING_FULL;

  pdev->Paper = PaperInfo{};
  pdev->StateFlags = 0;
  pdev->BlackTextDrawn = 0;
  // Holds pointers to the local paper records, so it is valid only during this call.
  PageGeometryInput in{&document, sheet,       GetPaperInfo(pdev->Model, PaperCodes::A3Wide),
                       scale,     priv.Layout, settings->dmPublic.dmOrientation,
                       scaling,   dpi,         mode};
  if (!FillPaperInfo(&pdev->Paper, in)) return false;
  // Set last, so this function does not mark a PDEV whose setup failed.
  pdev->HeadSignature = PDEV_SIGNATURE;
  pdev->TailSignature = PDEV_SIGNATURE;
  return true;
}
