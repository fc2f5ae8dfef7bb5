/*
 * Logs a job's failure and sets its message; "%s" keeps percent signs in the reason literal.
 */
#include "job_messages.h"

namespace qdpappl {

bool FailJob(pappl_job_t* job, const std::string& reason) {
  papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", reason.c_str());
  papplJobSetMessage(job, "%s", reason.c_str());
  return false;
}

}  // namespace qdpappl
