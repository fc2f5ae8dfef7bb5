// The printer's IEEE 1284 device ID: what the printer reports over USB and what its PPD and
// the printer application declare, so that a plugged-in printer finds its driver.
#pragma once

#include <string>

namespace qd5293 {

// The device ID of the printer model (the EPD file's device name).
std::string PrinterDeviceId(const std::string& model);

// Whether a reported device ID names the model (its manufacturer and model keys, short or
// long form, compared as the IEEE 1284 standard does: without regard to case).
bool DeviceIdMatches(const std::string& deviceId, const std::string& model);

}  // namespace qd5293
