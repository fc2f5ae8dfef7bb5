// The printer data of a job, written to the printer's PAPPL device (a file, socket or USB
// printer) as the driver set produces it.
#pragma once

#include <pappl/pappl.h>

#include <memory>

#include "platform/print_job.h"

namespace qdpappl {

// The device stays PAPPL's; it must stay open while the output is used.
std::unique_ptr<platform::JobOutput> DeviceJobOutput(pappl_device_t* device);

}  // namespace qdpappl
