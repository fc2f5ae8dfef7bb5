// The printer application's driver "qd5293": PAPPL's driver data (media sizes with their
// margins, sources, media types, colour modes, resolutions, duplex, the raster callbacks)
// filled from the printer's profile, so that what the printer offers over IPP is what the
// driver set prints.
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <vector>

#include "printer_app.h"

namespace qdpappl {

inline constexpr const char* kDriverName = "qd5293";
// The printer's own data, as the driver set writes it; jobs in it go to the device as they are.
inline constexpr const char* kPrinterFormat = "application/vnd.qd5293";

// The application's driver list (the one driver). With the app, the driver carries the
// printer's device ID.
pappl_pr_driver_t* DriverList(int* count, const PrinterApp* app = nullptr);

// PAPPL's auto-add callback: the driver for a device whose ID names this printer, else null.
const char* AutoAddDriver(const char* deviceInfo, const char* deviceUri, const char* deviceId,
                          void* data);

// The media names of the profile: its papers' PWG names, then the custom size limits
// ("custom_min_..." and "custom_max_...") when the printer takes custom sizes.
std::vector<std::string> MediaNames(const PrinterProfile& profile);

// PAPPL's driver callback; data is the PrinterApp.
bool DriverCallback(pappl_system_t* system, const char* driverName, const char* deviceUri,
                    const char* deviceId, pappl_pr_driver_data_t* driverData,
                    ipp_t** driverAttributes, void* data);

}  // namespace qdpappl
