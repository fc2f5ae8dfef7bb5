// The spool record stream as `qd5293 spool-dump` reads it from a file: any bytes give the
// records up to the first error, each one inside the stream and each following the last, and
// the paper and image-size payloads decode wherever such a record was found.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_support.h"
#include "shared/spool_records.h"
#include "spool_stream/spool_stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const BYTE> stream(data, size);
  const qd5293::SpoolStream parsed = qd5293::ParseSpoolStream(stream);
  size_t next = 0;
  for (const qd5293::SpoolStreamRecord& r : parsed.records) {
    QD_FUZZ_CHECK(r.offset == next);
    QD_FUZZ_CHECK(r.payloadOffset >= r.offset && r.payloadOffset <= size);
    QD_FUZZ_CHECK(r.payloadBytes <= size - r.payloadOffset);
    next = r.payloadOffset + r.payloadBytes;
    if (r.id == SpoolRecord::PaperInfo) QD_FUZZ_CHECK(qd5293::PaperInfoOf(stream, r).has_value());
    if (r.id == SpoolRecord::ImageSize) QD_FUZZ_CHECK(qd5293::ImageSizeOf(stream, r).has_value());
  }
  if (parsed.error) {
    QD_FUZZ_CHECK(parsed.error->offset <= size && !parsed.error->message.empty());
  } else {
    QD_FUZZ_CHECK(next == size);
  }
  return 0;
}
