// Start and end of document and page: the table walks with their skip rules.
#include "command_module/command_module.h"
#include "command_walker.h"
#include "shared/job_settings_values.h"

namespace {

// Without a duplex unit or when printing simplex the duplex command is left out.
bool SkipStartDoc(DWORD type, const DriverDevmode* settings, const PaperInfo*) {
  return (type & 0xFF) == CommandType::Duplex &&
         (settings->dmPrivate.DuplexUnit == 0 || settings->dmPublic.dmDuplex == 1);
}

bool SkipColour(DWORD type, const DriverDevmode* settings, const PaperInfo*) {
  return (type & 0xFF) == CommandType::ColourMode &&
         settings->dmPrivate.ColorMode == COLOR_MODE_AUTOMATIC;
}

bool SkipEndPage(DWORD type, const DriverDevmode*, const PaperInfo* paper) {
  return (type & 0xFF) == CommandType::PlanesUsed && IsBlackOrGrayMode(paper->PrintMode);
}

// "\eU": one character per ink plane (black, cyan, magenta, yellow), "1" when the page used
// it (PlaneFlags bits 8, 4, 2, 1 are set for unused planes). Without black generation a page
// that used black reports all four planes; with a black-text plane black is always reported.
void FillPlanesUsed(BYTE* command, DWORD type, const DriverDevmode* settings, PaperInfo* paper) {
  if ((type & 0xFF) != CommandType::PlanesUsed) return;
  if (settings->dmPrivate.BGUCR == 0 && (paper->PlaneFlags & 8) == 0) paper->PlaneFlags = 0;
  const BYTE flags = paper->PlaneFlags;
  const BYTE bits[4] = {8, 4, 2, 1};
  for (int i = 0; i < 4; ++i) command[2 + i] = (flags & bits[i]) != 0 ? '0' : '1';
  if (IsBlackTextMode(paper->PrintMode)) command[2] = '1';
}

bool HasRecords(const DriverDevmode* settings, const PaperInfo* paper) {
  return settings != nullptr && paper != nullptr;
}

}  // namespace

QD_EXPORT DWORD QueryStartDocCommand(const DriverDevmode* settings, PaperInfo* paper, BYTE* buffer,
                                     DWORD, DWORD* outLength) {
  ReportCommandLength(0, outLength);
  if (!HasRecords(settings, paper)) return 0;
  DWORD length =
      WalkCommandTable(StartDocCommandTable, SkipStartDoc, nullptr, settings, paper, buffer, 0);
  length =
      WalkCommandTable(ColorCommnadTable, SkipColour, nullptr, settings, paper, buffer, length);
  return ReportCommandLength(length, outLength);
}

QD_EXPORT DWORD QueryStartPageCommand(const DriverDevmode* settings, PaperInfo* paper, LONG,
                                      BYTE* buffer, DWORD, DWORD* outLength) {
  ReportCommandLength(0, outLength);
  if (!HasRecords(settings, paper)) return 0;
  DWORD length =
      WalkCommandTable(StartPageCommnadTable, nullptr, nullptr, settings, paper, buffer, 0);
  length =
      WalkCommandTable(ColorCommnadTable, SkipColour, nullptr, settings, paper, buffer, length);
  return ReportCommandLength(length, outLength);
}

QD_EXPORT DWORD QueryEndPageCommand(const DriverDevmode* settings, PaperInfo* paper, BYTE* buffer,
                                    DWORD, DWORD* outLength) {
  ReportCommandLength(0, outLength);
  if (!HasRecords(settings, paper)) return 0;
  DWORD length = WalkCommandTable(EndPageCommnadTable, SkipEndPage, FillPlanesUsed, settings, paper,
                                  buffer, 0);
  return ReportCommandLength(length, outLength);
}

QD_EXPORT DWORD QueryEndDocCommand(const DriverDevmode* settings, PaperInfo* paper, BYTE* buffer,
                                   DWORD, DWORD* outLength) {
  ReportCommandLength(0, outLength);
  if (!HasRecords(settings, paper)) return 0;
  DWORD length = WalkCommandTable(EndDocCommnadTable, nullptr, nullptr, settings, paper, buffer, 0);
  return ReportCommandLength(length, outLength);
}

// An aborted job ends exactly as a finished one.
QD_EXPORT DWORD QueryAbortDocCommand(const DriverDevmode* settings, PaperInfo* paper, BYTE* buffer,
                                     DWORD bufferSize, DWORD* outLength) {
  return QueryEndDocCommand(settings, paper, buffer, bufferSize, outLength);
}
