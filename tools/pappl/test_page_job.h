// PAPPL's "Print Test Page": the driver set's built-in test page (both pages, drawn with the
// application drawing API) printed with the printer's default settings. PAPPL prints a file
// that the test page callback names; that file holds only a marker that the MIME callback
// types as kTestPageFormat, and the test page filter draws the pages.
#pragma once

#include <pappl/pappl.h>

#include <cstddef>

namespace qdpappl {

inline constexpr const char* kTestPageFormat = "application/vnd.qd5293-test-page";

// PAPPL's test page callback: makes the marker file in the spool directory.
const char* MakeTestPageFile(pappl_printer_t* printer, char* buffer, size_t size);

// PAPPL's MIME callback: kTestPageFormat for the marker, else null (PAPPL's own typing).
const char* TestPageMimeType(const unsigned char* header, size_t size, void* data);

// The filter from kTestPageFormat to the printer's data; data is the PrinterApp.
bool PrintTestPageJob(pappl_job_t* job, pappl_device_t* device, void* data);

}  // namespace qdpappl
