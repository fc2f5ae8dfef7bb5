// A job's IPP options (as PAPPL combines them: media and its source and type, colour mode,
// resolution, sides, copies) put into the driver's job settings record. The record starts
// as the printer's default job settings; the graphics driver settles it further as an
// application's record.
#pragma once

#include <pappl/pappl.h>

#include <string>

#include "printer_profile.h"
#include "shared/devmode.h"

namespace qdpappl {

// Who makes a job's copies: PAPPL, which repeats the pages of the raster jobs it makes from
// pictures, or the printer, asked by the job settings.
enum class Copies { kByPappl, kByPrinter };

// False with a message naming the option and value when the printer has no such choice.
// The page is always portrait: landscape documents arrive turned onto the portrait sheet.
bool MapJobOptions(const PrinterProfile& profile, const pappl_pr_options_t& options, Copies copies,
                   DriverDevmode* record, std::string* error);

// The paper of a media size (hundredths of a millimetre, either orientation) and PWG name:
// a paper of the printer by name, else by size within a millimetre, else the custom size when
// the printer takes it; null otherwise. *custom tells which.
const Paper* FindMediaPaper(const PrinterProfile& profile, const std::string& name, int width,
                            int length, bool* custom);

}  // namespace qdpappl
