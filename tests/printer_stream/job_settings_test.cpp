// The start commands through the whole decoder: every field decoded into the job settings,
// field values that the command does not take, and the order of the commands.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "page_capture.h"
#include "printer_stream/decode_report.h"
#include "stream_builder.h"

namespace {

using decodertest::Decode;
using decodertest::EndJob;
using decodertest::kEsc;
using decodertest::PageCapture;
using decodertest::Start;
using decodertest::StartCommands;
using nlohmann::json;

// One start command put in place of the default one, and one setting it must decode to. `letter`
// is the key in Start::replace; an empty `command` leaves the command out, so that row pins the
// value reported when nothing was sent.
struct FieldCase {
  char letter;
  std::string command;
  const char* pointer;  // into the job's settings
  json expected;
};

TEST(JobSettings, EveryStartCommandFieldIsDecoded) {
  // Some values are converted on the way. Colour balance values are shifted by 11: H001 gives
  // yellow 1 - 11 = -10, H111 magenta 0 and H221 cyan 10, while the 00 of H300 gives null. The
  // messages of Q and R lose the spaces that pad them, and the byte E9 arrives as the UTF-8 pair
  // C3 A9. K and L are inverted: K0 is true, K1 and L1 are false.
  const FieldCase cases[] = {
      {'Z', kEsc + "Z1", "/toner_save", true},
      {'a', kEsc + "a1", "/wake_up", true},
      {'E', kEsc + "E999", "/copies", 999},
      {'E', kEsc + "E001", "/copies", 1},
      {'F', kEsc + "F1", "/white_paper", true},
      {'A', kEsc + "A6", "/paper", {{"code", 1}, {"name", "Letter"}}},
      {'A', kEsc + "A2", "/paper/name", "A3"},
      {'A', kEsc + "A\xFF", "/paper/code", 256},
      {'A', kEsc + "A:", "/paper/code", 280},
      {'A', kEsc + "A0", "/paper/name", "other"},
      {'Q', kEsc + "Q1,ab  ,", "/paper_change", {{"on", true}, {"message", "ab"}}},
      {'Q', kEsc + "Q1,\xE9   ,", "/paper_change/message", "\xC3\xA9"},
      {'R', kEsc + "R1,Jo Bloggs       ,", "/user_information/message", "Jo Bloggs"},
      {'B', kEsc + "B2", "/source_tray", 2},
      {'C', kEsc + "C1", "/orientation", "landscape"},
      {'D', kEsc + "D3", "/media/name", "transparency"},
      {'O', kEsc + "O042", "/print_mode/resolution", 600},
      {'O', kEsc + "O042", "/print_mode/black_text_plane", true},
      {'O', kEsc + "O120", "/print_mode/colour_blocks", "four-colour 4 x 4"},
      {'O', kEsc + "O201", "/print_mode/colour_blocks", nullptr},
      {'S', kEsc + "S2,00064,00024,", "/pages_per_sheet", 4},
      {'S', kEsc + "S1,00064,00024,", "/image_size", {{"width", 64}, {"length", 24}}},
      {'T', kEsc + "T2,025,", "/binding", {{"edge", 2}, {"margin", 25}}},
      {'b', kEsc + "b3", "/layout_order", 3},
      {'h', kEsc + "h2,3,0,255,255,255,", "/tag_paper", {{"kind", 2}, {"source_tray", 3}}},
      {'j', "", "/duplex", false},
      {'j', kEsc + "j1", "/duplex", true},
      {'H',
       kEsc + "H001" + kEsc + "H111" + kEsc + "H221" + kEsc + "H300",
       "/colour_balance",
       {{"yellow", -10}, {"magenta", 0}, {"cyan", 10}, {"gamma", nullptr}}},
      {'I', kEsc + "I3", "/colour_mode", "photo"},
      {'I', "", "/colour_mode", nullptr},
      {'J', kEsc + "J0", "/command_j", false},
      {'K', kEsc + "K0", "/black_generation", true},
      {'K', kEsc + "K1", "/black_generation", false},
      {'L', kEsc + "L1", "/smoothing", false},
      {'i', kEsc + "i1", "/fine", true},
      {'Y',
       kEsc + "Y1,255,000,000,000,",
       "/colour_level",
       {{"on", true}, {"levels", {255, 0, 0, 0}}}},
  };
  for (const FieldCase& c : cases) {
    Start start;
    start.replace[c.letter] = c.command;
    PageCapture capture;
    auto report = Decode(StartCommands(start) + EndJob(), capture);
    // A failed decode ends the test here, before jobs[0] is read from a report that may hold no
    // job.
    ASSERT_TRUE(report.complete()) << c.command << ": " << report.error.message;
    // Writing the report as text and parsing it again gives plain json, which compares objects
    // without regard to the order of their keys.
    json settings = json::parse(printer_stream::ReportJson(report).dump())["jobs"][0]["settings"];
    // at() throws when the pointer leads nowhere, so a row that expects null still proves that the
    // field is there.
    EXPECT_EQ(settings.at(json::json_pointer(c.pointer)), c.expected) << c.command;
  }
}

struct ValueCase {
  char letter;
  std::string command;
  // Counted in bytes, with the escape character as 0. In \eS0,00033,00016, the width begins at 4
  // and the length at 4 + 5 + 1 = 10; in \eH022 the channel is at 2 and the value at 3.
  size_t position;  // of the error within the command
  const char* message;
};

TEST(JobSettings, RefusesValuesTheCommandDoesNotTake) {
  // The image sizes fail for different reasons: 33 and 15 are not multiples, 0 is not positive,
  // and 32768 = 1024 x 32 is a multiple but too large. Q0 and R0 switch their command off, so the
  // text after them is refused at its first character.
  const ValueCase cases[] = {
      {'O', kEsc + "O111", 2, "print mode \"111\" is none of"},
      {'S', kEsc + "S0,00033,00016,", 4, "image width 33 is not a positive multiple of 32"},
      {'S', kEsc + "S0,00000,00016,", 4, "image width 0"},
      {'S', kEsc + "S0,00032,00015,", 10, "image length 15 is not a positive multiple of 8"},
      {'S', kEsc + "S0,32768,00016,", 4, "exceeds the largest image"},
      {'Q', kEsc + "Q0,ab  ,", 4, "the paper change command is off"},
      {'R', kEsc + "R0,x               ,", 4, "the user information command is off"},
      {'H', kEsc + "H022" + kEsc + "H100" + kEsc + "H200" + kEsc + "H300", 3,
       "value 22 is outside 01 to 21"},
      {'Y', kEsc + "Y1,256,000,000,000,", 4, "colour level 256 is above 255"},
  };
  for (const ValueCase& c : cases) {
    Start start;
    start.replace[c.letter] = c.command;
    std::string stream = StartCommands(start) + EndJob();
    PageCapture capture;
    auto report = Decode(stream, capture);
    ASSERT_FALSE(report.complete()) << c.command;
    // The decoder counts from the start of the stream, so the place of the command is added.
    // find() gives the first match, which has to be the replaced command itself.
    EXPECT_EQ(report.error.offset, stream.find(c.command) + c.position)
        << c.command << ": " << report.error.message;
    EXPECT_NE(report.error.message.find(c.message), std::string::npos) << report.error.message;
  }
}

// A stream with a command missing, misplaced or cut off. `offset` is where the decoder must notice
// it: at the command found instead of the expected one, or at the size of the stream when nothing
// follows.
struct OrderCase {
  const char* name;
  std::string stream;
  size_t offset;
  const char* message;
};

TEST(JobSettings, StartCommandsComeInTheirOrder) {
  Start noCopies;
  noCopies.replace['E'] = "";
  Start swappedBalance;
  swappedBalance.replace['H'] = kEsc + "H100" + kEsc + "H000" + kEsc + "H200" + kEsc + "H300";
  // \ej1 is moved into the slot of I. Both commands are optional, so the error comes from the
  // position of j and not from a gap.
  Start duplexLate;
  duplexLate.replace['j'] = "";
  duplexLate.replace['I'] = kEsc + "j1";
  const std::string full = StartCommands({});
  // The set-up cut just before S, which makes S the next command expected. Three cases add
  // nothing, a form feed or a second set-up to it, and each must fail at upToMode.size().
  const std::string upToMode = full.substr(0, full.find(kEsc + "S"));
  const OrderCase cases[] = {
      {"a missing command", StartCommands(noCopies) + EndJob(),
       StartCommands(noCopies).find(kEsc + "F"),
       "expected the copies command \\eE000 (start command 4 of the job set-up), found the white "
       "paper "
       "command \\eF0"},
      {"colour balance channels out of order", StartCommands(swappedBalance),
       StartCommands(swappedBalance).find(kEsc + "H1"),
       "the colour balance command \\eH000 (start command 17 of the job set-up), found the colour "
       "balance command \\eH100"},
      {"an optional command out of its place", StartCommands(duplexLate),
       StartCommands(duplexLate).find(kEsc + "j"),
       "expected the colour mode command \\eI0 or the J setting"},
      {"the stream ends inside them", upToMode, upToMode.size(),
       "the stream ends inside the start commands: expected the layout and image size command"},
      {"a start command before the printer identification", kEsc + "Z0" + full, 0,
       "the toner save command \\eZ0 outside the start commands, which begin with \\eVQD5293"},
      {"page data before they end", upToMode + "\f", upToMode.size(),
       "expected the layout and image size command \\eS0,00000,00000, (start command 13"},
      {"a second identification before they end", upToMode + full, upToMode.size(),
       "found the printer identification command \\eVQD5293"},
      {"page data before any job", "\f", 0, "the form feed command \\f before the start commands"},
      {"no job at all", "PJL only", 8, "the stream holds no job"},
      {"nothing", "", 0, "the stream is empty"},
      {"a job without its end", full, full.size(), "before the end-of-job command \\eG of job 1"},
      {"an end of job without a job", kEsc + "G", 0, "without a job"},
  };
  for (const OrderCase& c : cases) {
    PageCapture capture;
    auto report = Decode(c.stream, capture);
    ASSERT_FALSE(report.complete()) << c.name;
    EXPECT_EQ(report.error.offset, c.offset) << c.name << ": " << report.error.message;
    EXPECT_NE(report.error.message.find(c.message), std::string::npos)
        << c.name << ": " << report.error.message;
  }
}

TEST(JobSettings, OptionalCommandsMayBeLeftOutAndBothMayBeSent) {
  Start start;
  start.replace['j'] = kEsc + "j0";
  start.replace['I'] = kEsc + "I1";
  PageCapture capture;
  auto report = Decode(StartCommands(start) + EndJob(), capture);
  EXPECT_TRUE(report.complete()) << report.error.message;
  ASSERT_EQ(report.jobs.size(), 1u);
  EXPECT_TRUE(report.jobs[0].ended);
  // \ej0 turns duplex off but still counts as sent, which the duplex value alone would not show.
  EXPECT_TRUE(report.jobs[0].settings.duplexSent);
  EXPECT_EQ(report.jobs[0].settings.colourTable, 1);
}

}  // namespace
