// What a printer tells about itself beyond its capabilities: its supplies (the toners of the
// colours it prints, whose levels the printer does not report: unknown), its device's state
// (an unreachable network printer or an unplugged USB printer is 'offline'), and how it
// identifies itself (its panel shows a message: the printer's user information command).
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <vector>

namespace qdpappl {

// The toners: cyan, magenta, yellow and black for a colour printer, else black.
std::vector<pappl_supply_t> PrinterSupplies(bool colour);

// A printer job of its own that shows the message (at most sixteen characters of printable
// ASCII; others become '?') on the printer's panel: the printer identification, the user
// information command and the end of the job.
std::string PanelMessageJob(const std::string& message);

// Gives the printer its toners.
void SetPrinterSupplies(pappl_printer_t* printer, bool colour);

// PAPPL's status callback: the 'offline' reason from whether the device opens (file devices
// are not tried; nor is the device of a printer with a job printing or waiting to print).
bool UpdatePrinterStatus(pappl_printer_t* printer);

// PAPPL's Identify-Printer callback: the message (or the printer's name) on the panel, when
// no job of the printer is printing or waiting to print.
void IdentifyPrinter(pappl_printer_t* printer, pappl_identify_actions_t actions,
                     const char* message);

}  // namespace qdpappl
