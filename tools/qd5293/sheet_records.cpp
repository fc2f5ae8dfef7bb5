/*
 * Gets a job settings record from a printer interface and cuts it to the length it declares.
 * PrinterSettings has the interface fill a buffer and passes that to WrittenRecord, which refuses
 * a record that is too short or claims more than the buffer holds.
 */
#include "sheet_records.h"

#include "command_error.h"
#include "last_error_text.h"
#include "platform/kernel32.h"
#include "platform/winddiui.h"
#include "shared/devmode.h"

namespace qd5293 {

std::vector<BYTE> WrittenRecord(const std::vector<BYTE>& buffer) {
  // The sizes are read before anything is checked, so the buffer must hold at least a record
  // header.
  const auto* record = reinterpret_cast<const DEVMODEW*>(buffer.data());
  const size_t bytes = size_t{record->dmSize} + record->dmDriverExtra;
  if (record->dmSize < DEVMODE_HEADER_SIZE || bytes > buffer.size()) {
    throw CommandError("the printer interface wrote no whole job settings record");
  }
  return std::vector<BYTE>(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(bytes));
}

std::vector<BYTE> PrinterSettings(PFN_DrvDocumentPropertySheets sheets, HANDLE printer,
                                  std::u16string& name) {
  // The zeros matter: if the interface reports success but writes nothing, dmSize is still 0 and
  // WrittenRecord throws.
  std::vector<BYTE> buffer(DRIVER_DEVMODE_SIZE, 0);
  DOCUMENTPROPERTYHEADER header{sizeof header,
                                0,
                                printer,
                                name.data(),
                                nullptr,
                                reinterpret_cast<DEVMODEW*>(buffer.data()),
                                static_cast<DWORD>(buffer.size()),
                                DM_COPY};
  if (sheets(nullptr, reinterpret_cast<LONG_PTR>(&header)) != 1) {
    throw CommandError("the printer interface gave no job settings (" +
                       LastErrorText(GetLastError()) + ")");
  }
  return WrittenRecord(buffer);
}

}  // namespace qd5293
