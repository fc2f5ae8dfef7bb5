/*
 * Opens a printer and reads its device description, either from the printer store or straight from
 * a driver directory. Both ways in the constructor end with an open handle, a name and the EPD
 * path; the description is then read through the handle, and the path serves to explain a failure.
 * ReadDriverModules reads just the module section, and also works without a session.
 */
#include "printer_access/printer_session.h"

#include <unistd.h>

#include <filesystem>

#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "shared/driver_services.h"
#include "tool_support/driver_directory.h"
#include "tool_support/json_text.h"
#include "tool_support/tool_error.h"

namespace qd5293 {

namespace fs = std::filesystem;

namespace {
constexpr const char* kEpdFile = "QD5293.epd";
}

std::string DescribeEpdFault(const EpdInfo& model, const std::string& path) {
  if (model.Fault.Line == 0) return {};
  const std::string field = model.Fault.Field;
  // The field picks limit and unit together: "Width" or "Length" is checked against
  // EPD_PAPER_SIZE_MAX in tenths of a millimetre, other fields against EPD_PAPER_PIXELS_MAX in
  // pixels.
  const bool size = field == "Width" || field == "Length";
  return path + ": line " + std::to_string(model.Fault.Line) + ": paper " + field + " " +
         std::to_string(model.Fault.Value) + " is outside 0 to " +
         std::to_string(size ? EPD_PAPER_SIZE_MAX : EPD_PAPER_PIXELS_MAX) +
         (size ? " (tenths of a millimetre)" : " (pixels at 300 dpi)");
}

namespace {

// The fault of the device description in an EPD file, or empty.
std::string EpdFaultOf(const std::string& path) {
  std::u16string wide = platform::ToUtf16(path);
  HANDLE text = OpenTextFile(wide.c_str());
  if (text == nullptr) return {};
  EpdInfo* model = FillEpdInfo(text, EPD_READ_PHYSICAL);
  CloseTextFile(text);
  if (model == nullptr) return {};
  std::string out = DescribeEpdFault(*model, path);
  DestroyEpdInfo(model);
  return out;
}

}  // namespace

DriverModules ReadDriverModules(const std::string& driverDirectory) {
  DriverModules m;
  std::error_code ec;
  fs::path dir = fs::absolute(driverDirectory.empty() ? DriverDirectory() : driverDirectory, ec);
  m.directory = fs::weakly_canonical(dir, ec).string();
  // weakly_canonical returns an empty path on error; the absolute path then stands in.
  if (m.directory.empty()) m.directory = dir.string();
  m.epdFile = kEpdFile;
  const std::string path = m.directory + "/" + m.epdFile;
  std::u16string wide = platform::ToUtf16(path);
  HANDLE text = OpenTextFile(wide.c_str());
  if (text == nullptr) {
    throw CommandError(path + ": cannot be read (is " + m.directory + " a driver directory?)");
  }
  EpdInfo* model = FillEpdInfo(text, EPD_READ_MODULE);
  CloseTextFile(text);
  if (model == nullptr) throw CommandError("out of memory reading " + path);
  m.deviceName = FieldText(model->DeviceName, EPD_DEVICE_NAME_UNITS);
  // The names are copied into strings here because the model they come from is destroyed before
  // the function returns.
  auto module = [&](LONG id) {
    return FieldText(EpdModuleFileName(model, id), EPD_MODULE_NAME_UNITS);
  };
  m.grafixDriver = module(EpdModule::GrafixDriver);
  m.interfaceDriver = module(EpdModule::InterfaceDriver);
  m.userModePrinterDriver = module(EpdModule::UserModePrinterDriver);
  DestroyEpdInfo(model);
  // Only GrafixDriver is required; the other names may stay empty for the caller to judge. The
  // model is already released, so throwing leaks nothing.
  if (m.grafixDriver.empty()) {
    throw CommandError(path + ": its Module section names no GrafixDriver");
  }
  return m;
}

PrinterSession::PrinterSession(const std::string& printerName, const std::string& driverDirectory) {
  std::u16string name;
  std::string epd;
  if (!printerName.empty()) {
    description_ = "printer '" + printerName + "'";
    auto record = platform::LoadPrinter(printerName);
    if (!record) throw CommandError("no printer named '" + printerName + "'");
    epd = record->driverDirectory + "/" + record->dataFile;
    // Checked before the printer is opened, so the message can name the file and no handle is left
    // to close.
    if (::access(epd.c_str(), R_OK) != 0) {
      throw CommandError(description_ + ": its data file " + epd + " cannot be read");
    }
    name = platform::ToUtf16(printerName);
    if (!OpenPrinterW(name.data(), &handle_, nullptr)) {
      throw CommandError(description_ + " cannot be opened");
    }
  } else {
    DriverModules m = ReadDriverModules(driverDirectory);
    epd = m.directory + "/" + m.epdFile;
    description_ = "driver directory " + m.directory;
    // The device name is passed twice, as the printer's name and as its device name, since an
    // unlisted printer has no name of its own.
    handle_ = platform::OpenUnlistedPrinter(
        {m.deviceName, m.deviceName, m.directory, m.epdFile, m.grafixDriver, m.interfaceDriver});
    name = platform::ToUtf16(m.deviceName);
  }
  model_ = CreateEpdInfo(handle_, name.c_str(), EPD_READ_ALL);
  if (model_ == nullptr) {
    // The destructor does not run when a constructor throws, so the handle must be closed here.
    ClosePrinter(handle_);
    // A null model does not tell why, so the file is read again for a paper fault; without one,
    // memory is blamed.
    const std::string fault = EpdFaultOf(epd);
    if (!fault.empty()) throw CommandError(fault + "; the device is refused");
    throw CommandError("out of memory reading the device description of " + description_);
  }
}

PrinterSession::~PrinterSession() {
  DestroyEpdInfo(model_);
  ClosePrinter(handle_);
}

}  // namespace qd5293
