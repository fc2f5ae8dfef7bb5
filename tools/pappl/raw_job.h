// Jobs already in the printer's own data (application/vnd.qd5293, as `qd5293 print` writes
// it) go to the printer's device as they are.
#pragma once

#include <pappl/pappl.h>

namespace qdpappl {

bool PrintRawJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

}  // namespace qdpappl
