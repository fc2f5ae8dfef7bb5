// Printer data values: named, typed byte strings kept with the printer's record.
#include <cstring>

#include "platform/kernel32.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "printer_handle.h"

using platform::PrinterFromHandle;
using platform::PrinterObject;

// Writes to the store first and to the handle's own record second, so a failed write leaves the
// handle's copy as it was. A zero-length value is accepted, even with a null data pointer.
DWORD SetPrinterDataW(HANDLE printer, LPWSTR valueName, DWORD type, LPBYTE data, DWORD bytes) {
  PrinterObject* object = PrinterFromHandle(printer);
  if (object == nullptr) return ERROR_INVALID_HANDLE;
  if (valueName == nullptr || valueName[0] == 0 || (data == nullptr && bytes > 0)) {
    return ERROR_INVALID_PARAMETER;
  }
  // A handle of OpenUnlistedPrinter has no store entry to write to and is refused here whatever
  // its access.
  if (!object->listed || (object->access & PRINTER_ACCESS_ADMINISTER) == 0) {
    return ERROR_ACCESS_DENIED;
  }
  platform::PrinterDataValue value{type, std::vector<BYTE>(data, data + bytes)};
  std::string name = platform::ToUtf8(valueName);
  if (!platform::SetPrinterDataValue(object->record.name, name, value, nullptr)) {
    return ERROR_ACCESS_DENIED;
  }
  object->record.data[name] = std::move(value);
  return ERROR_SUCCESS;
}

DWORD GetPrinterDataW(HANDLE printer, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD bufferSize,
                      LPDWORD needed) {
  PrinterObject* object = PrinterFromHandle(printer);
  if (object == nullptr) return ERROR_INVALID_HANDLE;
  if (valueName == nullptr || needed == nullptr) return ERROR_INVALID_PARAMETER;
  // A listed printer's values are read from the store, so that a change through another
  // handle or process is seen.
  std::optional<platform::PrinterRecord> fresh;
  if (object->listed) fresh = platform::LoadPrinter(object->record.name);
  const platform::PrinterRecord& record = fresh ? *fresh : object->record;
  auto it = record.data.find(platform::ToUtf8(valueName));
  if (it == record.data.end()) return ERROR_FILE_NOT_FOUND;
  const platform::PrinterDataValue& value = it->second;
  if (type != nullptr) *type = value.type;
  *needed = static_cast<DWORD>(value.bytes.size());
  if (data == nullptr || bufferSize < value.bytes.size()) return ERROR_MORE_DATA;
  if (!value.bytes.empty()) std::memcpy(data, value.bytes.data(), value.bytes.size());
  return ERROR_SUCCESS;
}
