/*
 * Turns the driver's output into something tests can compare. ReadStream parses the bytes and
 * keeps them beside the records, whose offsets point into them; the accessors then pick records by
 * id and copy payloads into structures. BlankBands and Append build the expected lists to hold
 * against Names.
 */
#include "stream_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qdtest {

std::vector<std::string> RecordStream::Names() const {
  std::vector<std::string> names;
  for (const auto& r : parsed.records) {
    // Id 0 marks printer data, shown by its size: 20 bytes become "<data:20>".
    names.push_back(r.id == 0 ? "<data:" + std::to_string(r.payloadBytes) + ">" : r.name);
  }
  return names;
}

std::vector<qd5293::SpoolStreamRecord> RecordStream::All(LONG id) const {
  std::vector<qd5293::SpoolStreamRecord> out;
  for (const auto& r : parsed.records) {
    if (r.id == id) out.push_back(r);
  }
  return out;
}

// The span views this stream's own bytes and must not outlive them.
std::span<const BYTE> RecordStream::Payload(const qd5293::SpoolStreamRecord& r) const {
  return std::span<const BYTE>(bytes).subspan(r.payloadOffset, r.payloadBytes);
}

PaperInfo RecordStream::Paper(size_t index) const {
  PaperInfo paper{};
  auto all = All(SpoolRecord::PaperInfo);
  // ASSERT_LT needs a function returning void, so a bad index fails the test here and yields a
  // zeroed structure.
  EXPECT_LT(index, all.size());
  if (index < all.size()) std::memcpy(&paper, Payload(all[index]).data(), sizeof paper);
  return paper;
}

DriverDevmode RecordStream::Devmode(size_t index) const {
  DriverDevmode record{};
  auto all = All(SpoolRecord::Devmode);
  EXPECT_LT(index, all.size());
  if (index < all.size()) std::memcpy(&record, Payload(all[index]).data(), sizeof record);
  return record;
}

RecordStream ReadStream(const std::vector<BYTE>& bytes) {
  RecordStream s{bytes, qd5293::ParseSpoolStream(bytes)};
  // The message is evaluated only on failure, when error holds a value.
  EXPECT_FALSE(s.parsed.error.has_value())
      << "at " << s.parsed.error->offset << ": " << s.parsed.error->message;
  size_t covered = 0;
  for (const auto& r : s.parsed.records) {
    // covered is the end of the previous record, where this one must begin.
    EXPECT_EQ(r.offset, covered) << "a gap before " << r.name;
    covered = r.payloadOffset + r.payloadBytes;
  }
  EXPECT_EQ(covered, bytes.size()) << "every byte belongs to a record";
  return s;
}

// Needs at least one band; bands - 1 would wrap to a huge count for zero.
std::vector<std::string> BlankBands(int bands) {
  std::vector<std::string> names(static_cast<size_t>(bands - 1), "NEXTBAND**");
  names.push_back("ENDPAGE***");
  names.push_back("NEXTBAND**");
  return names;
}

void Append(std::vector<std::string>* a, const std::vector<std::string>& b) {
  a->insert(a->end(), b.begin(), b.end());
}

}  // namespace qdtest
