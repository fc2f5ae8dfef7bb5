// Every field of the job settings record by name: public fields by their dm... names, private
// ones by theirs, nested ones as StampData.Position or CustomColor1.Lightness.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "shared/devmode.h"

namespace qd5293 {

enum class FieldKind { Int8, UInt8, Int16, UInt16, Int32, UInt32, Text, Bytes };

struct DevmodeField {
  std::string name;
  size_t offset;  // from the start of the record
  size_t size;    // bytes; Text fields hold size / 2 UTF-16 units
  FieldKind kind;
};

const std::vector<DevmodeField>& DevmodeFields();
const DevmodeField* FindDevmodeField(const std::string& name);

// The field's value as a number (Int/UInt kinds only).
long long ReadNumber(const DriverDevmode& record, const DevmodeField& field);
std::string ReadText(const DriverDevmode& record, const DevmodeField& field);

// Sets a field from its text form. Numbers must fit the field's width; a text must fit its
// units with the terminator. Returns an error message, or nothing on success.
std::optional<std::string> WriteField(DriverDevmode& record, const DevmodeField& field,
                                      const std::string& value);

}  // namespace qd5293
