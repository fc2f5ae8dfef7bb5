/*
 * Connects a PDEV to its rendering engine through function pointers looked up at run time.
 * LoadVexor takes the module name from the device description, loads the module and fills the
 * PDEV's entry table, all or nothing. FreeVexor undoes this, both after a failed binding and when
 * the PDEV is released.
 */
#include "vexor_binding.h"

#include "shared/driver_services.h"

// clang-format off
const char* const lpFunctionName[VEXOR_FUNCTION_COUNT] = {
    "VXAssociateSurface",    "VXCloseContext",         "VXCreateSuface",
    "VXDrvBitBlt",           "VXDrvCopyBits",          "VXDrvFillPath",
    "VXDrvLineTo",           "VXDrvPaint",             "VXDrvRealizeBrush",
    "VXDrvStretchBlt",       "VXDrvStrokeAndFillPath", "VXDrvStrokePath",
    "VXDrvTextOut",          "VXGraphicCapabilities",  "VXInitializeContext",
    "VXQueryPhysicalSurface", "VXSetBandOffset",       "VXSetStretchBrushRate",
};
// clang-format on

namespace {

// The cast is unchecked, so the index must name the export whose type the slot has; a wrong pair
// would still compile.
template <typename F>
bool Bind(HANDLE module, size_t index, F* slot) {
  PVOID address = EngFindImageProcAddress(module, const_cast<LPSTR>(lpFunctionName[index]));
  *slot = reinterpret_cast<F>(address);
  return address != nullptr;
}

// Stops at the first missing export and leaves the later slots unfilled, so after a failure the
// table must be cleared as a whole.
bool BindAll(HANDLE m, VexorEntries* e) {
  return Bind(m, 0, &e->VXAssociateSurface) && Bind(m, 1, &e->VXCloseContext) &&
         Bind(m, 2, &e->VXCreateSuface) && Bind(m, 3, &e->VXDrvBitBlt) &&
         Bind(m, 4, &e->VXDrvCopyBits) && Bind(m, 5, &e->VXDrvFillPath) &&
         Bind(m, 6, &e->VXDrvLineTo) && Bind(m, 7, &e->VXDrvPaint) &&
         Bind(m, 8, &e->VXDrvRealizeBrush) && Bind(m, 9, &e->VXDrvStretchBlt) &&
         Bind(m, 10, &e->VXDrvStrokeAndFillPath) && Bind(m, 11, &e->VXDrvStrokePath) &&
         Bind(m, 12, &e->VXDrvTextOut) && Bind(m, 13, &e->VXGraphicCapabilities) &&
         Bind(m, 14, &e->VXInitializeContext) && Bind(m, 15, &e->VXQueryPhysicalSurface) &&
         Bind(m, 16, &e->VXSetBandOffset) && Bind(m, 17, &e->VXSetStretchBrushRate);
}

}  // namespace

BOOL LoadVexor(PDEV* pdev, HDEV device) {
  const WCHAR* name = EpdModuleFileName(pdev->Model, EpdModule::RenderingModule);
  if (name == nullptr || name[0] == 0) return FALSE;
  if (!LoadTarvoModule(device, &pdev->EngineModule, name)) return FALSE;
  // The module is already loaded here, so a failed binding has to unload it as well as clear the
  // table.
  if (pdev->EngineModule == nullptr || !BindAll(pdev->EngineModule, &pdev->Engine)) {
    FreeVexor(pdev);
    return FALSE;
  }
  return TRUE;
}

// May be called twice, as happens when LoadVexor fails and ReleasePdev follows: the cleared handle
// stops a second unload.
void FreeVexor(PDEV* pdev) {
  if (pdev->EngineModule != nullptr) EngUnloadImage(pdev->EngineModule);
  pdev->EngineModule = nullptr;
  pdev->Engine = VexorEntries{};
}
