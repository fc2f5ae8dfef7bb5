// The PDEV's life: DrvEnablePDEV builds it, DrvCompletePDEV gives it the engine's device,
// DrvResetPDEV hands a started document over to a new one, DrvDisablePDEV frees it.
#include "device_caps.h"
#include "device_data.h"
#include "driver_entries.h"
#include "pdev.h"
#include "spool_writer.h"
#include "vexor_binding.h"

BOOL bValidatePDEV(const PDEV* pdev) {
  return pdev != nullptr && pdev->HeadSignature == PDEV_SIGNATURE &&
         pdev->TailSignature == PDEV_SIGNATURE;
}

PDEV* PdevOfSurface(const SURFOBJ* pso) { return pso != nullptr ? AsPdev(pso->dhpdev) : nullptr; }

namespace {

// Works on a half-built PDEV too: its block starts zeroed, so a palette or engine not yet made is
// skipped. The heap goes last because the PDEV itself lies in it, along with the job name.
void ReleasePdev(PDEV* pdev) {
  if (pdev->Palette != nullptr) EngDeletePalette(pdev->Palette);
  pdev->Palette = nullptr;
  FreeVexor(pdev);
  DestroyEpdInfo(pdev->Model);
  pdev->Model = nullptr;
  pdev->HeadSignature = 0;
  pdev->TailSignature = 0;
  HEAPDESTROY(pdev->Heap);
}

}  // namespace

DHPDEV DrvEnablePDEV(DEVMODEW* pdm, LPWSTR, ULONG cPat, HSURF* phsurfPatterns, ULONG cjCaps,
                     GDIINFO* pdevcaps, ULONG cjDevInfo, DEVINFO* pdi, HDEV hdev,
                     LPWSTR pwszDeviceName, HANDLE hDriver) {
  HEAP* heap = HEAPCREATE();
  if (heap == nullptr) return nullptr;
  auto* pdev = static_cast<PDEV*>(HEAPALLOC(heap, sizeof(PDEV)));
  if (pdev == nullptr) {
    HEAPDESTROY(heap);
    return nullptr;
  }
  // Set before the first step that can fail, since ReleasePdev destroys the heap through this
  // field.
  pdev->Heap = heap;
  pdev->Printer = hDriver;
  if (!FillDevData(pdev, pdm, pwszDeviceName, hdev)) {
    ReleasePdev(pdev);
    return nullptr;
  }
  FillGdiInfo(pdev, cjCaps, pdevcaps);
  if (!FillDevInfo(pdev, cjDevInfo, pdi)) {
    ReleasePdev(pdev);
    return nullptr;
  }
  // The driver offers no standard patterns.
  if (phsurfPatterns != nullptr) {
    for (ULONG i = 0; i < cPat; ++i) phsurfPatterns[i] = nullptr;
  }
  // Comes after the fills because the mode is read from the PDEV's own page record. Monochrome
  // modes do without the engine; for the others a failed load fails the whole device.
  if (!IsMonoMode(pdev->Paper.PrintMode) && !LoadVexor(pdev, hdev)) {
    ReleasePdev(pdev);
    return nullptr;
  }
  return reinterpret_cast<DHPDEV>(pdev);
}

void DrvCompletePDEV(DHPDEV dhpdev, HDEV hdev) {
  if (PDEV* pdev = AsPdev(dhpdev)) pdev->Device = hdev;
}

BOOL DrvResetPDEV(DHPDEV dhpdevOld, DHPDEV dhpdevNew) {
  PDEV* old = AsPdev(dhpdevOld);
  PDEV* fresh = AsPdev(dhpdevNew);
  if (old == nullptr || fresh == nullptr) return FALSE;
  // With no document started there is nothing to carry over, and the call still succeeds.
  if ((old->StateFlags & PDEV_DOCUMENT_STARTED) != 0) {
    fresh->Paper.PageCounter = old->Paper.PageCounter;
    // Must precede ResetPageCommand: WriteBuffer drops every write while PDEV_DOCUMENT_STARTED is
    // clear, so the reset record would be lost.
    fresh->StateFlags |= PDEV_RESET | PDEV_DOCUMENT_STARTED;
    HEAPFREE(fresh->Heap, fresh->JobName);
    // Copied, not shared: the old text is freed with the old PDEV's heap.
    fresh->JobName = HEAPCOPYTEXT(fresh->Heap, old->JobName);
    ResetPageCommand(fresh);
  }
  return TRUE;
}

void DrvDisablePDEV(DHPDEV dhpdev) {
  if (PDEV* pdev = AsPdev(dhpdev)) ReleasePdev(pdev);
}
