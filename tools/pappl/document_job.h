// PDF and PNG jobs: PAPPL hands a job in application/pdf or image/png to this filter, which
// opens it with the document input library (MuPDF, libpng), places each page of the job's
// page ranges in the area the job's media-col margins leave, by its print-scaling and
// orientation-requested, and prints it through the driver set to the job's output, rendered
// in strips just ahead of the driver set's replay as `qd5293 print` does; the printer makes
// the copies. A cancelled job (or a server stopping) ends after the page in progress, with
// its printer stream ended there.
#pragma once

#include <pappl/pappl.h>

namespace qdpappl {

// The filter callback; data is the PrinterApp. (PAPPL's own PNG filter loops forever on a
// damaged file, so PNG pictures come here too.)
bool PrintDocumentJob(pappl_job_t* job, pappl_device_t* device, void* data);

}  // namespace qdpappl
