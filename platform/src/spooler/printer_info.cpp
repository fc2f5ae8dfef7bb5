// The spooler's level-2 queries: the printer's driver information and the printer's own
// information with its stored job settings. Both lay out a record followed by what it points
// to, in one caller's buffer that is first asked for its size.
#include <cstring>
#include <optional>
#include <vector>

#include "platform/devmode.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "printer_handle.h"

using platform::PrinterFromHandle;
using platform::PrinterObject;

namespace {

// Lays out a record followed by the strings and blocks it points to. Every Add reserves room
// whether or not it fits, so Needed() is the size to ask for.
class BufferPacker {
 public:
  // Counting starts behind the fixed record, which leaves the front of the buffer free for Finish
  // to fill.
  BufferPacker(LPBYTE buffer, DWORD size, DWORD recordSize)
      : buffer_(buffer), size_(size), used_(recordSize) {}

  LPWSTR Add(const std::string& text) {
    std::u16string wide = platform::ToUtf16(text);
    // The terminating zero is counted and copied, so an empty string still takes one WCHAR and
    // gives a non-null pointer when it fits.
    return static_cast<LPWSTR>(
        AddBytes(wide.c_str(), (wide.size() + 1) * sizeof(WCHAR), alignof(WCHAR)));
  }

  void* AddBytes(const void* data, size_t bytes, size_t alignment) {
    // Rounds up to a multiple of the alignment, which must be a power of two: with used_ at 13 and
    // alignment 8, (13 + 7) & ~7 = 16. The offset counts from the buffer's start, so the pointer
    // is aligned if the buffer is.
    size_t offset = (used_ + alignment - 1) & ~(alignment - 1);
    used_ = offset + bytes;
    // used_ has grown by now and doesn't shrink, so once a block fails to fit, later ones are not
    // copied either but are still counted.
    if (!Fits()) return nullptr;
    std::memcpy(buffer_ + offset, data, bytes);
    return buffer_ + offset;
  }

  // A total beyond the range of a DWORD is reported as its greatest value instead of wrapping to a
  // small one.
  DWORD Needed() const { return used_ > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(used_); }
  bool Fits() const { return buffer_ != nullptr && used_ <= size_; }

 private:
  LPBYTE buffer_;
  size_t size_;
  size_t used_;
};

std::string JoinPath(const std::string& dir, const std::string& file) {
  // Without a file name there is no path; the bare directory is not reported in its place.
  if (file.empty()) return {};
  return dir.empty() || dir.back() == '/' ? dir + file : dir + "/" + file;
}

PrinterObject* CheckedPrinter(HANDLE printer, DWORD level) {
  PrinterObject* object = PrinterFromHandle(printer);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return nullptr;
  }
  return object;
}

BOOL Finish(const BufferPacker& packer, LPBYTE buffer, const void* record, size_t recordSize,
            LPDWORD needed) {
  // The size is reported on success and on failure alike.
  if (needed != nullptr) *needed = packer.Needed();
  if (!packer.Fits()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // Fits() covers the record too, since used_ started at its size. The record's pointers were
  // filled in by the earlier Add calls, so it is copied last.
  std::memcpy(buffer, record, recordSize);
  return TRUE;
}

}  // namespace

BOOL GetPrinterDriverW(HANDLE printer, LPWSTR, DWORD level, LPBYTE buffer, DWORD bufferSize,
                       LPDWORD needed) {
  PrinterObject* object = CheckedPrinter(printer, level);
  if (object == nullptr) return FALSE;
  const platform::PrinterRecord& r = object->record;
  // The sizing call and the filling call run the same steps, so for an unchanged record they
  // arrive at the same size.
  BufferPacker packer(buffer, bufferSize, sizeof(DRIVER_INFO_2W));
  DRIVER_INFO_2W info{};
  info.cVersion = 2;
  info.pName = packer.Add(r.driverName);
  info.pEnvironment = packer.Add("Linux x86_64");
  info.pDriverPath = packer.Add(JoinPath(r.driverDirectory, r.driverFile));
  info.pDataFile = packer.Add(JoinPath(r.driverDirectory, r.dataFile));
  info.pConfigFile = packer.Add(JoinPath(r.driverDirectory, r.configFile));
  return Finish(packer, buffer, &info, sizeof info, needed);
}

BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed) {
  PrinterObject* object = CheckedPrinter(printer, level);
  if (object == nullptr) return FALSE;
  const platform::PrinterRecord& r = object->record;
  std::optional<std::vector<BYTE>> devmode;
  // The job settings are read from the store at the time of the call, while the names come from
  // the record read at opening. An unlisted printer leaves pDevMode null.
  if (object->listed) devmode = platform::LoadPrinterDevmode(r.name);
  BufferPacker packer(buffer, bufferSize, sizeof(PRINTER_INFO_2W));
  PRINTER_INFO_2W info{};
  if (devmode) {
    info.pDevMode = static_cast<DEVMODEW*>(
        packer.AddBytes(devmode->data(), devmode->size(), alignof(DEVMODEW)));
  }
  info.pPrinterName = packer.Add(r.name);
  info.pShareName = packer.Add("");
  info.pPortName = packer.Add("");
  info.pDriverName = packer.Add(r.driverName);
  info.pComment = packer.Add("");
  info.pLocation = packer.Add("");
  info.pSepFile = packer.Add("");
  info.pPrintProcessor = packer.Add("");
  info.pDatatype = packer.Add("RAW");
  info.pParameters = packer.Add("");
  info.Priority = 1;
  info.DefaultPriority = 1;
  return Finish(packer, buffer, &info, sizeof info, needed);
}
