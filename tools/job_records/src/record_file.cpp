/*
 * Reads a job settings record from a file, checks its lengths and shows it as JSON or as text.
 * ReadRecordFile refuses a file whose declared sizes disagree with its length, and the later steps
 * index by those sizes without checking again. RecordJson overlays the bytes on the driver's own
 * layout through RecordView and picks out the fields the record really holds. PrintRecordText
 * formats that same JSON, so both outputs show the same fields.
 */
#include "job_records/record_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "job_records/devmode_fields.h"
#include "platform/devmode.h"
#include "platform/output_file.h"
#include "platform/printer_store.h"
#include "shared/devmode.h"
#include "shared/devmode_conversion.h"
#include "shared/job_settings.h"
#include "tool_support/tool_error.h"

namespace qd5293 {
namespace {

using nlohmann::ordered_json;

// The largest record a header can declare.
constexpr size_t kLargestRecord = 2 * 0xFFFF;

// Gives two digits for each byte, high half first, so the byte 0x3f becomes "3f" and n bytes give
// 2n characters.
std::string Hex(const BYTE* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
  return out;
}

// The record as the driver lays it out (bytes beyond the given record zero) and whether its
// private part is this driver's.
struct RecordView {
  // The copy stops at the shorter of the two sizes, so a short record leaves zeros and a long one
  // is cut at the driver's layout. The vector is held by reference and must outlive the view.
  explicit RecordView(const std::vector<BYTE>& bytes) : bytes(bytes) {
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
    // The private part counts as this driver's by its sizes alone; RecordJson checks the
    // signatures separately.
    ours = record.dmPublic.dmSize == DRIVER_PUBLIC_SIZE &&
           record.dmPublic.dmDriverExtra >= DRIVER_PRIVATE_SIZE;
  }
  bool Shows(const DevmodeField& f) const {
    // With a shorter public part, the private bytes start where later public fields would lie, so
    // a field must end within dmSize. A 4-byte field at offset 100 needs a dmSize of at least 104.
    if (f.offset < DRIVER_PUBLIC_SIZE) return f.offset + f.size <= record.dmPublic.dmSize;
    return ours;
  }
  const std::vector<BYTE>& bytes;
  DriverDevmode record{};
  bool ours = false;
};

bool ShownInHex(const std::string& name) {
  return name == "dmSpecVersion" || name == "dmDriverVersion" || name == "dmFields" ||
         name == "Signature" || name == "SignatureEnd" || name == "DevHTInfo.HTFlags";
}

}  // namespace

std::vector<BYTE> ReadRecordFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw CommandError(path + ": cannot be read");
  auto size = static_cast<size_t>(in.tellg());
  // The size is checked before the buffer is allocated, so a huge file costs no memory. Both
  // lengths in the header are 16 bits wide, hence the limit of 131070 bytes.
  if (size > kLargestRecord) {
    throw CommandError(path + ": " + std::to_string(size) +
                       " bytes is more than any job settings record holds");
  }
  in.seekg(0);
  std::vector<BYTE> bytes(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (!in) throw CommandError(path + ": cannot be read");
  // The header must be complete before it is copied out and its two lengths are read.
  if (size < DEVMODE_HEADER_SIZE) {
    throw CommandError(path + ": " + std::to_string(size) +
                       " bytes is too short for a job settings record (its header alone is " +
                       std::to_string(DEVMODE_HEADER_SIZE) + " bytes)");
  }
  DEVMODEW header{};
  std::memcpy(&header, bytes.data(), DEVMODE_HEADER_SIZE);
  if (header.dmSize < DEVMODE_HEADER_SIZE) {
    throw CommandError(path + ": dmSize " + std::to_string(header.dmSize) +
                       " is smaller than the record's header (" +
                       std::to_string(DEVMODE_HEADER_SIZE) + " bytes)");
  }
  // An exact match is required: a dmSize of 220 with a dmDriverExtra of 100 needs a file of 320
  // bytes. This keeps the private bytes, which start at dmSize, inside the vector.
  const size_t declared = size_t{header.dmSize} + header.dmDriverExtra;
  if (declared != size) {
    throw CommandError(path + ": the record declares " + std::to_string(declared) +
                       " bytes (dmSize " + std::to_string(header.dmSize) + " + dmDriverExtra " +
                       std::to_string(header.dmDriverExtra) + ") but the file holds " +
                       std::to_string(size));
  }
  return bytes;
}

void WriteOutputFile(const std::string& path, const std::vector<BYTE>& bytes) {
  std::string error;
  if (!platform::WriteOutputFile(path, bytes.data(), bytes.size(), &error)) {
    throw CommandError("cannot write " + error);
  }
}

// Expects bytes that have passed the checks in ReadRecordFile, because the private bytes are
// addressed by the lengths in the record itself.
ordered_json RecordJson(const std::vector<BYTE>& bytes) {
  RecordView view(bytes);
  const DEVMODEW& pub = view.record.dmPublic;
  ordered_json j;
  j["bytes"] = bytes.size();
  j["specVersion"] = CheckDevmodeVersion(&pub);
  if (view.ours) {
    j["privatePart"] =
        IsPrivateDevmodeValid(&view.record.dmPrivate) ? "valid" : "signatures invalid";
  } else {
    j["privatePart"] = "not this driver's";
    // A foreign private part has no known fields, so it is given raw, taken from the given bytes
    // and not from the view, which may have cut it.
    j["privateBytes"] = Hex(bytes.data() + pub.dmSize, pub.dmDriverExtra);
  }
  ordered_json fields = ordered_json::object();
  for (const DevmodeField& f : DevmodeFields()) {
    if (!view.Shows(f)) continue;
    if (f.kind == FieldKind::Text) {
      fields[f.name] = ReadText(view.record, f);
    } else if (f.kind == FieldKind::Bytes) {
      fields[f.name] = Hex(reinterpret_cast<const BYTE*>(&view.record) + f.offset, f.size);
    } else {
      fields[f.name] = ReadNumber(view.record, f);
    }
  }
  j["fields"] = fields;
  return j;
}

void PrintRecordText(const std::vector<BYTE>& bytes) {
  ordered_json j = RecordJson(bytes);
  std::printf("%zu bytes, dmSpecVersion 0x%04X, private part %s\n", bytes.size(),
              j["specVersion"].get<unsigned>(), j["privatePart"].get<std::string>().c_str());
  for (auto& [name, value] : j["fields"].items()) {
    if (value.is_string()) {
      std::printf("  %-40s \"%s\"\n", name.c_str(), value.get<std::string>().c_str());
    } else if (ShownInHex(name)) {
      std::printf("  %-40s 0x%llX\n", name.c_str(), value.get<unsigned long long>());
    } else {
      std::printf("  %-40s %lld\n", name.c_str(), value.get<long long>());
    }
  }
  // The private bytes stand beside "fields" in the JSON, so the loop above does not meet them.
  if (j.contains("privateBytes")) {
    std::printf("  %-40s %s\n", "(private bytes)", j["privateBytes"].get<std::string>().c_str());
  }
}

}  // namespace qd5293
