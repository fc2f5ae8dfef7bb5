// Reading one record of the colour look-up file (user mode: the file lies beside the printer
// driver's data file).
#include <cstring>

#include "platform/kernel32.h"
#include "shared/colour_math.h"
#include "shared/driver_services.h"

namespace {

void ClearLut(ColourLut* lut) { std::memset(lut, 0, sizeof *lut); }

}  // namespace

BOOL ReadLut(HANDLE printer, LONG mode, const EpdInfo* epd, LONG* lAxis, LONG* aAxis, LONG* bAxis,
             BYTE* grid) {
  // Only the low byte of mode selects the record; a negative offset means there is none, and no
  // file is opened.
  LONG offset = LutRecordOffset(static_cast<BYTE>(mode & 0xFF));
  if (offset < 0 || epd == nullptr) return FALSE;
  const WCHAR* name = EpdModuleFileName(epd, EpdModule::ColorLutModule);
  if (name == nullptr || name[0] == 0) return FALSE;
  WCHAR path[FILE_NAME_UNITS];
  if (!CreateFileName(printer, path, name)) return FALSE;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;

  static_assert(sizeof(LONG) * COLOR_GRID_POINTS == LUT_AXIS_SIZE);
  void* parts[] = {lAxis, aAxis, bAxis, grid};
  const DWORD sizes[] = {LUT_AXIS_SIZE, LUT_AXIS_SIZE, LUT_AXIS_SIZE, COLOR_TABLE_SIZE};
  // With no high part passed, the call returns the new position or 0xFFFFFFFF on failure, which a
  // non-negative offset never equals.
  BOOL complete = SetFilePointer(file, offset, nullptr, FILE_BEGIN) == static_cast<DWORD>(offset);
  // The three axes and the grid lie back to back, so one seek serves all four reads. ReadFile also
  // succeeds at the end of the file with fewer bytes, hence the count check.
  for (int i = 0; complete && i < 4; ++i) {
    DWORD read = 0;
    complete = ReadFile(file, parts[i], sizes[i], &read, nullptr) && read == sizes[i];
  }
  CloseHandle(file);
  return complete;
}

BOOL LoadColourLut(HANDLE printer, BYTE mode, const EpdInfo* epd, ColourLut* lut) {
  ClearLut(lut);
  // Equal neighbouring breakpoints, say 10 and 10, would make LowerWeight divide by zero.
  if (!ReadLut(printer, mode, epd, lut->L, lut->a, lut->b, lut->grid) ||
      !LutAxisAscending(lut->L) || !LutAxisAscending(lut->a) || !LutAxisAscending(lut->b)) {
    // A failed read may have filled some parts already.
    ClearLut(lut);
    return FALSE;
  }
  return TRUE;
}
