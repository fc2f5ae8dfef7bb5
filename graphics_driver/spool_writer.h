// Writing the spool record stream: one printer write per call, only while a document runs.
#pragma once

#include "pdev.h"

// One EngWritePrinter call on the PDEV's printer when the document has started and is not
// aborted; otherwise nothing. The count written is not looked at.
void WriteBuffer(PDEV* pdev, const void* bytes, DWORD count);
// The 10-byte name of a record kind.
void WriteRecordName(PDEV* pdev, LONG id);

// First page: the job settings, the page geometry, the job name (when there is one), the
// stamp switch and the start of the document.
void StartDocCommand(PDEV* pdev);
// Later pages: the page geometry and the start of the page.
void StartPageCommand(PDEV* pdev);
void EndPageCommand(PDEV* pdev);
void EndDocCommand(PDEV* pdev);
// The job settings changed: the reset record, then the new settings.
void ResetPageCommand(PDEV* pdev);

// Band images: "IMAGESIZE*" with the bytes and rows, the image record's name, one write per
// line of rows top to bottom - 1 of the surface, then the end record's name.
void ColorImageDump(PDEV* pdev, const SURFOBJ* surface, const RECTL& band);
void GrayImageDump(PDEV* pdev, const SURFOBJ* surface, const RECTL& band);
void BlackImageDump(PDEV* pdev, const SURFOBJ* surface, const RECTL& band);
void BalcTextImageDump(PDEV* pdev, const SURFOBJ* surface, const RECTL& band);
