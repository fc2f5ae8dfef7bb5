/*
 * Cuts a stream into lexemes: a whole command checked byte by byte against its template, or a run
 * of bytes that starts no command. The byte behind the escape picks the template, whose literals
 * and field classes then decide whether each position fits. Nothing is kept between calls, so
 * reading goes on at the lexeme's offset plus its length.
 */
#include "printer_stream/command_lexer.h"

#include <cstdio>
#include <string>

namespace printer_stream {
namespace {

bool IsPaperCharacter(uint8_t b) {
  return (b >= '0' && b <= '8') || b == ':' || b == '<' || b == '>' || b == '?' || b == 0xFF;
}

std::string Expectation(char fieldClass, uint8_t templateByte) {
  switch (fieldClass) {
    case 'd': return "a digit";
    case 'b': return "\"0\" or \"1\"";
    case '2':
    case '3':
    case '5': return std::string("a digit from \"0\" to \"") + fieldClass + "\"";
    case 'p': return "a paper-size character (\"0\" to \"8\", \":\", \"<\", \">\", \"?\" or 0xFF)";
    default: return DescribeByte(templateByte);
  }
}

// An escape counts only with a known command letter behind it, so an escape as the last byte, or
// before another letter, stays pass-through data. `i` must lie inside the stream.
bool StartsCommand(std::span<const uint8_t> s, size_t i) {
  if (s[i] == kFormFeed) return true;
  return s[i] == kEscape && i + 1 < s.size() && FindEscapeCommand(s[i + 1]) != nullptr;
}

}  // namespace

std::string DescribeByte(unsigned char byte) {
  char text[16];
  if (byte >= 0x20 && byte < 0x7F) {
    std::snprintf(text, sizeof text, "'%c' (0x%02X)", byte, byte);
  } else {
    std::snprintf(text, sizeof text, "0x%02X", byte);
  }
  return text;
}

bool FieldClassAllows(char fieldClass, uint8_t byte) {
  switch (fieldClass) {
    case 'd': return byte >= '0' && byte <= '9';
    case 'b': return byte == '0' || byte == '1';
    case '2':
    case '3':
    // The class character is itself the highest digit allowed: class '3' takes '0' to '3' and
    // refuses '4'.
    case '5': return byte >= '0' && byte <= static_cast<uint8_t>(fieldClass);
    case 'p': return IsPaperCharacter(byte);
    case 't': return true;
    default: return false;
  }
}

bool ReadLexeme(std::span<const uint8_t> stream, size_t offset, Lexeme& lexeme,
                StreamError& error) {
  lexeme = Lexeme{};
  lexeme.offset = offset;
  if (!StartsCommand(stream, offset)) {
    // Starting one byte on gives a run a length of at least 1, so a reader that steps by lengths
    // cannot stall.
    size_t end = offset + 1;
    while (end < stream.size() && !StartsCommand(stream, end)) ++end;
    lexeme.kind = LexemeKind::PassThrough;
    lexeme.length = end - offset;
    return true;
  }
  const CommandTemplate* t = stream[offset] == kFormFeed ? &TemplateOf(CommandId::FormFeed)
                                                         : FindEscapeCommand(stream[offset + 1]);
  const size_t available = stream.size() - offset;
  for (size_t p = 0; p < t->length; ++p) {
    // Tested at each position, not once up front, so a wrong byte ahead of the cut is reported
    // first. With "\eE0" ending the stream, 3 of 5 bytes are there and position 3 fails.
    if (p >= available) {
      error.offset = stream.size();
      error.message = "the stream ends " + std::to_string(available) + " bytes into the " +
                      t->name + " command " + TemplateText(t->id) + " at offset " +
                      std::to_string(offset) + ", which takes " + std::to_string(t->length) +
                      " bytes";
      return false;
    }
    const uint8_t b = stream[offset + p];
    const char c = t->classes[p];
    bool fits = c == '.' ? b == static_cast<uint8_t>(t->bytes[p]) : FieldClassAllows(c, b);
    if (!fits) {
      error.offset = offset + p;
      error.message = DescribeByte(b) + " at position " + std::to_string(p) + " of the " + t->name +
                      " command " + TemplateText(t->id) + " at offset " + std::to_string(offset) +
                      ": expected " + Expectation(c, t->bytes[p]);
      return false;
    }
  }
  lexeme.kind = LexemeKind::Command;
  lexeme.length = t->length;
  lexeme.command = t;
  return true;
}

}  // namespace printer_stream
