// The document entries: its name and page counter at the start, the end record at the end,
// and the abandonment.
#include "band_state.h"
#include "driver_entries.h"
#include "spool_writer.h"

BOOL DrvStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD) {
  PDEV* pdev = PdevOfSurface(pso);
  if (pdev == nullptr) return FALSE;
  // A PDEV that took over a running document keeps that document's state.
  if ((pdev->StateFlags & PDEV_RESET) != 0) return TRUE;
  pdev->Paper.PageCounter = 0;
  if (pwszDocName != nullptr) {
    HEAPFREE(pdev->Heap, pdev->JobName);
    pdev->JobName = HEAPCOPYTEXT(pdev->Heap, pwszDocName);
  }
  return TRUE;
}

BOOL DrvEndDoc(SURFOBJ* pso, FLONG fl) {
  PDEV* pdev = PdevOfSurface(pso);
  if (pdev == nullptr) return FALSE;
  if ((fl & ED_ABORTDOC) != 0) DrvAbortDoc(pso);
  EndDocCommand(pdev);
  pdev->StateFlags &= ~(PDEV_RESET | PDEV_DOCUMENT_STARTED | PDEV_PAGE_STARTED | PDEV_BANDING);
  pdev->StateFlags |= PDEV_DOCUMENT_ENDED;
  HEAPFREE(pdev->Heap, pdev->JobName);
  pdev->JobName = nullptr;
  return TRUE;
}

BOOL DrvAbortDoc(SURFOBJ* pso) {
  PDEV* pdev = PdevOfSurface(pso);
  if (pdev == nullptr) return FALSE;
  ReleaseBand(pdev);
  return TRUE;
}
