// Reading back what the graphics driver wrote: the record stream parsed whole, the names of
// its records in order, and their payloads decoded.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "shared/devmode.h"
#include "shared/spool_records.h"
#include "spool_stream/spool_stream.h"

namespace qdtest {

struct RecordStream {
  std::vector<BYTE> bytes;
  qd5293::SpoolStream parsed;

  // Record names in order; printer data as "<data:N>" with its byte count.
  std::vector<std::string> Names() const;
  // The records of one kind, in order.
  std::vector<qd5293::SpoolStreamRecord> All(LONG id) const;
  std::span<const BYTE> Payload(const qd5293::SpoolStreamRecord& r) const;
  PaperInfo Paper(size_t index) const;        // the index-th PAPERINFO*
  DriverDevmode Devmode(size_t index) const;  // the index-th DEVMODE***
};

// Parses the stream; the test fails when it is not whole.
RecordStream ReadStream(const std::vector<BYTE>& bytes);

// The names of a page's bands without images: "NEXTBAND**" per band, "ENDPAGE***" before
// the last one.
std::vector<std::string> BlankBands(int bands);
// Appends b to a.
void Append(std::vector<std::string>* a, const std::vector<std::string>& b);

}  // namespace qdtest
