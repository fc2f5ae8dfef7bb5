/*
 * Runs the lexer on short byte strings and checks the three outcomes of reading one lexeme: a
 * recognised command, an error with its offset and message, or a stretch of pass-through bytes.
 * Each table case starts with a fresh lexeme and error, so nothing carries over between cases.
 * Offsets in errors count from the start of the stream, while positions named in messages count
 * from the start of the command; the malformed cases begin at offset 2 to tell the two apart.
 */
#include "printer_stream/command_lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "stream_builder.h"

namespace {
namespace command_lexer_test {

using decodertest::kEsc;
using namespace printer_stream;

// A view only: the string has to stay alive while the span is in use.
std::span<const uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct CommandCase {
  std::string bytes;
  CommandId id;
};

TEST(CommandLexer, ReadsEveryCommandOfTheLanguage) {
  // The second paper-change case puts an escape, an A, a zero byte and 0xE9 in the four-character
  // field, so a command start inside a field must be taken as data. The literal is split because
  // \x1bA would be read as one longer hex escape, and the explicit length 4 keeps the zero byte.
  const CommandCase cases[] = {
      {kEsc + "VQD5293", CommandId::PrinterId},
      {kEsc + "Z1", CommandId::TonerSave},
      {kEsc + "a1", CommandId::WakeUp},
      {kEsc + "E999", CommandId::Copies},
      {kEsc + "F1", CommandId::WhitePaper},
      {kEsc + "A?", CommandId::PaperSize},
      {kEsc + "A\xFF", CommandId::PaperSize},
      {kEsc + "Q1,ab  ,", CommandId::PaperChange},
      {kEsc + "Q1," +
           std::string("\x1b"
                       "A\0\xE9",
                       4) +
           ",",
       CommandId::PaperChange},
      {kEsc + "R1,0123456789abcdef,", CommandId::UserInformation},
      {kEsc + "B3", CommandId::PaperSource},
      {kEsc + "C1", CommandId::Orientation},
      {kEsc + "D5", CommandId::Media},
      {kEsc + "O042", CommandId::PrintMode},
      {kEsc + "S2,04992,07016,", CommandId::ImageSize},
      {kEsc + "T2,025,", CommandId::Binding},
      {kEsc + "b3", CommandId::LayoutOrder},
      {kEsc + "h3,2,0,255,255,255,", CommandId::TagPaper},
      {kEsc + "j1", CommandId::Duplex},
      {kEsc + "H321", CommandId::ColourBalance},
      {kEsc + "I3", CommandId::ColourTable},
      {kEsc + "J1", CommandId::CommandJ},
      {kEsc + "K1", CommandId::BlackGeneration},
      {kEsc + "L1", CommandId::Smoothing},
      {kEsc + "i1", CommandId::Fine},
      {kEsc + "Y1,255,000,000,000,", CommandId::ColourLevel},
      {kEsc + "P0,1,00016,009984,02,01234,", CommandId::Image},
      {kEsc + "U1010", CommandId::PlaneUse},
      {"\f", CommandId::FormFeed},
      {kEsc + "G", CommandId::EndOfJob},
      {kEsc + "W", CommandId::ColourDownload},
      {kEsc + "c1,2,1,1,0,0,0,0,", CommandId::LayoutFrame},
  };
  for (const CommandCase& c : cases) {
    Lexeme lexeme;
    StreamError error;
    // The bytes after the command show that the length stops at the end of the template instead of
    // running on to the end of the stream.
    std::string stream = c.bytes + "tail";
    // Must be an ASSERT: the checks below follow the command pointer, which is only meaningful
    // after a successful read.
    ASSERT_TRUE(ReadLexeme(Span(stream), 0, lexeme, error)) << c.bytes << ": " << error.message;
    EXPECT_EQ(lexeme.kind, LexemeKind::Command) << c.bytes;
    EXPECT_EQ(lexeme.command->id, c.id) << c.bytes;
    EXPECT_EQ(lexeme.length, c.bytes.size()) << c.bytes;
  }
}

// The offset is that of the first refused byte, counted from the command's escape byte; the
// message is a fragment the error text must contain. In VQD5294 the escape is byte 0, so the wrong
// 4 is byte 7.
struct MalformedCase {
  std::string bytes;
  size_t offset;
  const char* message;
};

TEST(CommandLexer, RefusesBytesTheTemplateDoesNotAllow) {
  const MalformedCase cases[] = {
      {kEsc + "VQD5294", 7, "expected '3' (0x33)"},
      {kEsc + "Z2", 2, "of the toner save command \\eZ0 at offset 0: expected \"0\" or \"1\""},
      {kEsc + "E0a1", 3, "'a' (0x61) at position 3 of the copies command"},
      {kEsc + "A9", 2, "a paper-size character"},
      {kEsc + "B4", 2, "a digit from \"0\" to \"3\""},
      {kEsc + "D6", 2, "a digit from \"0\" to \"5\""},
      {kEsc + "S3,00032,00008,", 2, "a digit from \"0\" to \"2\""},
      {kEsc + "S0;00032,00008,", 3, "expected ',' (0x2C)"},
      {kEsc + "h0,0,1,255,255,255,", 6, "expected '0' (0x30)"},
      {kEsc + "h0,0,0,255,254,255,", 14, "expected '5'"},
      {kEsc + "H4,0", 2, "a digit from \"0\" to \"3\""},
      {kEsc + "P2,0,00000,000032,01,00032,", 2, "image command"},
      {kEsc + "P0,0,00000,000032,01,0003 ,", 26, "' ' (0x20) at position 26"},
      {kEsc + "U0120", 4, "\"0\" or \"1\""},
      {kEsc + "c0,3,0,1,0,0,0,0,", 4, "layout frame command"},
      {kEsc + "Y0,000,000,000,000;", 19, "expected ','"},
  };
  for (const MalformedCase& c : cases) {
    Lexeme lexeme;
    StreamError error;
    std::string stream = "xy" + c.bytes;
    EXPECT_FALSE(ReadLexeme(Span(stream), 2, lexeme, error)) << c.bytes;
    EXPECT_EQ(error.offset, c.offset + 2) << c.bytes << ": " << error.message;
    std::string message = c.message;
    size_t at = message.find("at offset 0");
    // Only the expectation that spells out the command's offset needs moving by the two prefix
    // bytes; 11 is the length of the text replaced. Fragments with a position stay as they are.
    if (at != std::string::npos) message.replace(at, 11, "at offset 2");
    EXPECT_NE(error.message.find(message), std::string::npos) << c.bytes << ": " << error.message;
  }
}

// The 8 bytes present all fit the 16-byte template, so the fault is put at the end of the stream
// and not at one of them.
TEST(CommandLexer, ACommandCutOffByTheEndOfTheStreamIsAnError) {
  Lexeme lexeme;
  StreamError error;
  std::string stream = kEsc + "S0,0003";
  ASSERT_FALSE(ReadLexeme(Span(stream), 0, lexeme, error));
  EXPECT_EQ(error.offset, stream.size());
  EXPECT_EQ(error.message,
            "the stream ends 8 bytes into the layout and image size command \\eS0,00000,00000, at "
            "offset 0, "
            "which takes 16 bytes");
}

struct PassThroughCase {
  std::string stream;
  size_t length;
};

// Only the first lexeme of each stream is read. An escape that starts no known command is data,
// even as the last byte, unlike a recognised command cut short, which is an error. A form feed
// ends the run without an escape before it, because it is a command by itself: "ab" gives 2.
TEST(CommandLexer, BytesOutsideCommandsArePassThroughUpToTheNextCommand) {
  const PassThroughCase cases[] = {
      {"hello" + kEsc + "VQD5293", 5},
      {kEsc + "%-12345X@PJL\r\n" + kEsc + "G", 15},  // an escape sequence of another language
      {"abc" + kEsc, 4},                             // an escape byte at the very end
      {"ab\fcd", 2},
      {std::string("\0\0\0\0", 4), 4},
  };
  for (const PassThroughCase& c : cases) {
    Lexeme lexeme;
    StreamError error;
    ASSERT_TRUE(ReadLexeme(Span(c.stream), 0, lexeme, error)) << error.message;
    EXPECT_EQ(lexeme.kind, LexemeKind::PassThrough);
    EXPECT_EQ(lexeme.length, c.length);
  }
}

}  // namespace command_lexer_test
}  // namespace
