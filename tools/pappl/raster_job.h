// PAPPL's raster callbacks of the driver: each page arrives line by line at the job's
// resolution over the whole sheet, is collected in strips and drawn as bitmaps through the
// driver set, which writes the printer data to the printer's device. PAPPL makes these pages
// from PWG and Apple raster documents and from JPEG and PNG pictures.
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

// Lets go of what a raster job still holds of the driver set (its document is abandoned):
// for a job that PAPPL ends without calling EndRasterJob. Nothing for other jobs.
void ReleaseRasterJob(pappl_job_t* job);

}  // namespace qdpappl
