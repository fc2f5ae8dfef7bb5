// PAPPL's raster callbacks of the driver: each page arrives line by line at the job's
// resolution over the whole sheet and is replayed by the driver set while its lines arrive
// (a page at another resolution is collected in strips and drawn stretched); the driver set
// writes the printer data to the job's output. PAPPL makes these pages from PWG and Apple
// raster documents and from JPEG pictures. A cancelled job ends with the page PAPPL ends (it
// fills the rest of a page with white), a server stopping with the page in progress; the
// printer stream is ended there.
#pragma once

#include <pappl/pappl.h>

namespace qdpappl {

bool StartRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
bool StartRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned page);
bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned y, const unsigned char* line);
bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                   unsigned page);
bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

}  // namespace qdpappl
