// Reading a spool record stream as a file holds it: the graphics driver's writes one after
// the other, without the boundaries between them. Records are found by their names and
// their payloads by their kinds: fixed sizes, the size an "IMAGESIZE*" record announces for
// the image after it, and for "JOBNAME***" (and printer data of the pass-through escape,
// which has no name) everything up to the next record name.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"
#include "shared/spool_records.h"

namespace qd5293 {

struct SpoolStreamRecord {
  size_t offset = 0;  // of the record's name, or of the printer data
  LONG id = 0;        // the record kind; 0 for pass-through printer data
  std::string name;   // the 10-character name; empty for printer data
  size_t payloadOffset = 0;
  size_t payloadBytes = 0;
  // Image records: the lines that follow, as the "IMAGESIZE*" before them announced.
  LONG imageRows = 0;
  LONG lineBytes = 0;
};

struct SpoolStreamError {
  size_t offset = 0;
  std::string message;  // what was found there and what was expected
};

struct SpoolStream {
  std::vector<SpoolStreamRecord> records;  // the records up to the error, if any
  std::optional<SpoolStreamError> error;
};

// A stream is whole when every byte belongs to a record or to printer data, every image is
// announced by "IMAGESIZE*", has its lines and its end record, and the last record is
// "ENDDOC****".
SpoolStream ParseSpoolStream(std::span<const BYTE> data);

// The record's payload decoded, when it is "PAPERINFO*" or "IMAGESIZE*".
std::optional<PaperInfo> PaperInfoOf(std::span<const BYTE> data, const SpoolStreamRecord& r);
std::optional<ImageSizeRecord> ImageSizeOf(std::span<const BYTE> data, const SpoolStreamRecord& r);

}  // namespace qd5293
