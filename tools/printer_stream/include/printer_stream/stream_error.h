#pragma once

#include <cstddef>
#include <string>

namespace printer_stream {

// Where the stream stops making sense, and what was expected there.
struct StreamError {
  size_t offset = 0;
  std::string message;
};

// A byte as a message shows it: 'A' (0x41) when printable, else 0x1B.
std::string DescribeByte(unsigned char byte);

}  // namespace printer_stream
