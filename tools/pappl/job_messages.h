// How a job's failure reaches its users: the reason goes into the job's state message (what
// IPP clients show) and the job's log.
#pragma once

#include <pappl/pappl.h>

#include <string>

namespace qdpappl {

// Returns false, for the callback to hand back to PAPPL.
bool FailJob(pappl_job_t* job, const std::string& reason);

}  // namespace qdpappl
