// The paper sizes that the paper-size command "\eA" names by one character.
#pragma once

#include <cstdint>

namespace printer_stream {

struct PaperCode {
  uint8_t character;
  int code;  // the paper code of the job settings; 0 for "none of the listed sizes"
  const char* name;
};

// The size of a paper-size character, or none for a character the command does not use.
const PaperCode* FindPaperCode(uint8_t character);

}  // namespace printer_stream
