// Cuts the printer stream into commands and pass-through bytes. A command starts with the
// form feed or with the escape byte followed by one of the language's command letters, and
// every byte of its template must hold what the template allows there. Any other bytes, up
// to the next command, are pass-through data that the printer receives as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "printer_stream/command_templates.h"
#include "printer_stream/stream_error.h"

namespace printer_stream {

enum class LexemeKind : uint8_t { Command, PassThrough };

struct Lexeme {
  LexemeKind kind = LexemeKind::PassThrough;
  size_t offset = 0;
  size_t length = 0;  // the template's length for a command (data behind it not included)
  const CommandTemplate* command = nullptr;
};

// Reads the item at `offset` (below the stream's size). Fails, naming the byte offset and
// what was expected, when a command is malformed or the stream ends inside its template.
bool ReadLexeme(std::span<const uint8_t> stream, size_t offset, Lexeme& lexeme, StreamError& error);

// Whether `byte` may stand at a template position of class `fieldClass`.
bool FieldClassAllows(char fieldClass, uint8_t byte);

}  // namespace printer_stream
