// The printing side of the CUPS filter: a printer of the driver set in a platform home of the
// filter's own, and the print document its pages go into. Each raster page is mapped to job
// settings (a settings change between pages resets the device), drawn, and sent through the
// whole driver set; the printer data go to standard output.
#pragma once

#include <cups/raster.h>

#include <memory>
#include <string>

#include "device_profile.h"
#include "page_settings.h"
#include "platform/drawing_api.h"
#include "printer_access/printer_session.h"
#include "private_home.h"
#include "raster_input.h"

namespace qdcups {

class FilterJob {
 public:
  // Sets up the printer from the driver directory. Throws qd5293::CommandError.
  FilterJob(const std::string& driverDirectory, JobOptions job, std::string title);
  ~FilterJob();
  FilterJob(const FilterJob&) = delete;
  FilterJob& operator=(const FilterJob&) = delete;

  // Reads, draws and prints the page whose header was just read. False with a message when the
  // page cannot be printed; a page whose lines ran out is printed with the rest left white and
  // reported through incomplete().
  bool PrintPage(RasterInput& input, const cups_page_header2_t& header, std::string* error);
  // Ends the document (a job without pages has none). False with a message when the driver
  // set could not finish the printer data.
  bool Finish(std::string* error);

  int pages() const { return pages_; }
  bool incomplete() const { return incomplete_; }

 private:
  bool Settle(const PageSettings& page, std::string* error);

  PrivateHome home_;
  std::unique_ptr<qd5293::PrinterSession> session_;
  DeviceProfile profile_;
  JobOptions job_;
  std::string title_;
  std::unique_ptr<platform::PrintDocument> document_;
  DriverDevmode current_{};
  int pages_ = 0;
  bool incomplete_ = false;
};

// Where the filter finds the driver directory: $QD5293_DRIVER_DIR, else beside the build's
// programs, else the installed one next to the CUPS filter directory, else the directory
// the build installs into.
std::string FilterDriverDirectory();

}  // namespace qdcups
