// Jobs already in the printer's own data (application/vnd.qd5293, as `qd5293 print` writes
// it) go to the job's output as they are. A cancel or a server stopping does not cut such a
// stream short (the application cannot end it cleanly); it takes effect before the copy.
#pragma once

#include <pappl/pappl.h>

namespace qdpappl {

bool PrintRawJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

}  // namespace qdpappl
