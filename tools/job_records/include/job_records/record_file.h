// Job settings records in files: read whole and checked, written atomically, shown by field.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/types.h"

namespace qd5293 {

// The bytes of a record file. Throws CommandError naming the file when it cannot be read,
// is shorter than the record's header, or does not hold exactly the dmSize + dmDriverExtra
// bytes that its header declares.
std::vector<BYTE> ReadRecordFile(const std::string& path);

// Writes the bytes as the output file path (platform/output_file.h): a regular file is
// replaced, never left partial; a FIFO or a device is written into; a link is followed.
// Throws CommandError.
void WriteOutputFile(const std::string& path, const std::vector<BYTE>& bytes);

// Every field of a record by name (public fields only as far as its dmSize reaches; the
// private fields when the private part is this driver's, else its bytes in hex).
nlohmann::ordered_json RecordJson(const std::vector<BYTE>& record);
// The same, one "name value" line per field.
void PrintRecordText(const std::vector<BYTE>& record);

}  // namespace qd5293
