/*
 * Turns driver events into a stream of named records for the spooler. A record is its fixed-size
 * name, followed for some kinds by data taken straight from the PDEV. All of it passes through
 * WriteBuffer, so PDEV_DOCUMENT_STARTED must be set before StartDocCommand or its records are
 * silently dropped.
 */
#include "spool_writer.h"

#include "platform/print_job.h"

void WriteBuffer(PDEV* pdev, const void* bytes, DWORD count) {
  if ((pdev->StateFlags & PDEV_DOCUMENT_STARTED) == 0 || (pdev->StateFlags & PDEV_ABORTED) != 0) {
    return;
  }
  DWORD written = 0;
  EngWritePrinter(pdev->Printer, const_cast<void*>(bytes), count, &written);
}

void WriteRecordName(PDEV* pdev, LONG id) {
  char name[SPOOL_NAME_SIZE];
  QueryUmpdCommandName(name, sizeof name, id);
  WriteBuffer(pdev, name, sizeof name);
}

namespace {

void WritePaperInfo(PDEV* pdev) {
  WriteRecordName(pdev, SpoolRecord::PaperInfo);
  WriteBuffer(pdev, &pdev->Paper, sizeof pdev->Paper);
}

void WriteDevmode(PDEV* pdev) {
  WriteRecordName(pdev, SpoolRecord::Devmode);
  WriteBuffer(pdev, &pdev->Devmode, sizeof pdev->Devmode);
}

}  // namespace

void StartDocCommand(PDEV* pdev) {
  WriteDevmode(pdev);
  WritePaperInfo(pdev);
  if (pdev->JobName != nullptr && pdev->JobName[0] != 0) {
    DWORD units = 0;
    while (pdev->JobName[units] != 0) ++units;
    WriteRecordName(pdev, SpoolRecord::JobName);
    // Neither a length nor the terminating zero is written: "Doc" goes out as 6 bytes.
    WriteBuffer(pdev, pdev->JobName, units * sizeof(WCHAR));
  }
  if (pdev->Devmode.dmPrivate.Stamp == 1) WriteRecordName(pdev, SpoolRecord::Watermark);
  WriteRecordName(pdev, SpoolRecord::StartDoc);
}

void StartPageCommand(PDEV* pdev) {
  WritePaperInfo(pdev);
  WriteRecordName(pdev, SpoolRecord::StartPage);
}

void EndPageCommand(PDEV* pdev) { WriteRecordName(pdev, SpoolRecord::EndPage); }

void EndDocCommand(PDEV* pdev) { WriteRecordName(pdev, SpoolRecord::EndDoc); }

// Sends no page geometry; that follows with the next StartPageCommand.
void ResetPageCommand(PDEV* pdev) {
  WriteRecordName(pdev, SpoolRecord::ResetPage);
  WriteDevmode(pdev);
}
