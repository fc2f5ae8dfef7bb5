#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace printer_stream {

// UTF-8 form of text bytes taken as Latin-1 (each byte is the code point of its value), so
// that every byte of a message field shows and none is lost.
std::string Latin1ToUtf8(const uint8_t* bytes, size_t count);

}  // namespace printer_stream
