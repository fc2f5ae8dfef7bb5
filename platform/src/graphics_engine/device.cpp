// The engine's device: it ties a document to its printer, the printer's data file and the
// graphics driver enabled for it.
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../spooler/printer_handle.h"
#include "engine_internal.h"
#include "platform/text.h"
#include "platform/winddi.h"
#include "platform/winspool.h"

namespace {

// An HDEV is the address of one of these. It counts as a device only while it is in g_devices, so
// functions here look the handle up before reading through it.
struct Device {
  HANDLE printer = nullptr;
  std::u16string dataFile;
  DHPDEV dhpdev = nullptr;
  std::vector<DRVFN> functions;
  LONG styleX = 1;
  LONG styleY = 1;
  LONG styleDen = 1;
};

std::mutex g_mutex;
std::set<Device*> g_devices;

Device* AsDevice(HDEV h) {
  std::lock_guard lock(g_mutex);
  auto* d = static_cast<Device*>(h);
  return g_devices.count(d) != 0 ? d : nullptr;
}

// Asks for the size first, then for the data. The name is copied into a string because pDataFile
// points into the local buffer.
std::u16string DataFileOf(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) return {};
  auto* info = reinterpret_cast<DRIVER_INFO_2W*>(buffer.data());
  return info->pDataFile != nullptr ? std::u16string(info->pDataFile) : std::u16string();
}

}  // namespace

namespace platform {

HDEV CreateDevice(HANDLE printer) {
  if (PrinterFromHandle(printer) == nullptr) return nullptr;
  auto* d = new Device{};
  d->printer = printer;
  d->dataFile = DataFileOf(printer);
  std::lock_guard lock(g_mutex);
  g_devices.insert(d);
  return d;
}

void DeleteDevice(HDEV device) {
  std::lock_guard lock(g_mutex);
  auto* d = static_cast<Device*>(device);
  // Only a handle still in the set is deleted, so null, foreign or already deleted handles do
  // nothing.
  if (g_devices.erase(d) != 0) delete d;
}

HANDLE PrinterOfDevice(HDEV device) {
  Device* d = AsDevice(device);
  return d != nullptr ? d->printer : nullptr;
}

// Copies the function table, replacing any earlier one. A null driver leaves the device without
// functions, and DriverFunction then returns null for every index.
BOOL SetDeviceDriver(HDEV device, DHPDEV dhpdev, const DRVENABLEDATA* driver) {
  std::lock_guard lock(g_mutex);
  auto* d = static_cast<Device*>(device);
  if (g_devices.count(d) == 0) return FALSE;
  d->dhpdev = dhpdev;
  d->functions.clear();
  if (driver != nullptr && driver->pdrvfn != nullptr) {
    d->functions.assign(driver->pdrvfn, driver->pdrvfn + driver->c);
  }
  return TRUE;
}

BOOL SetDeviceStyleSteps(HDEV device, LONG x, LONG y, LONG den) {
  std::lock_guard lock(g_mutex);
  auto* d = static_cast<Device*>(device);
  if (g_devices.count(d) == 0) return FALSE;
  // The three values form one ratio and are accepted together: steps of 2 and 0 over 1 become 1, 1
  // and 1, not a mix of given and default values.
  const bool usable = x > 0 && y > 0 && den > 0;
  d->styleX = usable ? x : 1;
  d->styleY = usable ? y : 1;
  d->styleDen = usable ? den : 1;
  return TRUE;
}

}  // namespace platform

namespace engine {

// Unknown devices get steps of 1 over 1, so callers need no failure path.
void StyleStepsOfDevice(HDEV device, LONG* x, LONG* y, LONG* den) {
  *x = *y = *den = 1;
  std::lock_guard lock(g_mutex);
  auto* d = static_cast<Device*>(device);
  if (g_devices.count(d) == 0) return;
  *x = d->styleX;
  *y = d->styleY;
  *den = d->styleDen;
}

bool IsDevice(HDEV device) { return AsDevice(device) != nullptr; }

DHPDEV PdevOfDevice(HDEV device) {
  std::lock_guard lock(g_mutex);
  auto* d = static_cast<Device*>(device);
  return g_devices.count(d) != 0 ? d->dhpdev : nullptr;
}

PFN DriverFunction(HDEV device, ULONG index) {
  std::lock_guard lock(g_mutex);
  auto* d = static_cast<Device*>(device);
  if (g_devices.count(d) == 0) return nullptr;
  for (const DRVFN& f : d->functions) {
    if (f.iFunc == index) return f.pfn;
  }
  return nullptr;
}

}  // namespace engine

// The pointer leads into the device's own string, which is set once in CreateDevice. It stays
// valid until DeleteDevice, and the caller must not free it.
LPWSTR EngGetPrinterDataFileName(HDEV device) {
  Device* d = AsDevice(device);
  if (d == nullptr || d->dataFile.empty()) return nullptr;
  return d->dataFile.data();
}
