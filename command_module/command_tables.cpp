// The seven command tables. "\033" is the escape byte (octal, so that a following digit or
// letter is never taken into the escape).
#include "command_tables.h"

namespace {

// N counts the literal's closing zero, which must not reach the printer: "\033Z0" is an array of
// four, so its length is 3.
template <size_t N>
constexpr CommandEntry Entry(DWORD type, const char (&command)[N]) {
  return {type, static_cast<DWORD>(N - 1), command};
}

// The null command is what stops WalkCommandTable; it does not look at the type to find the end.
constexpr CommandEntry End() { return {CommandType::EndOfTable, 0, nullptr}; }

}  // namespace

// clang-format off
// The document and page setup: both tables hold these seventeen entries in this order.
#define QD_PAGE_SETUP_COMMANDS                                      \
  Entry(CommandType::PrinterId, "\033VQD5293"),                     \
  Entry(CommandType::TonerSave, "\033Z0"),                          \
  Entry(CommandType::WakeUp, "\033a0"),                             \
  Entry(CommandType::Copies, "\033E000"),                           \
  Entry(CommandType::WhitePaper, "\033F0"),                         \
  Entry(CommandType::PaperSize, "\033A0"),                          \
  Entry(CommandType::PaperChange, "\033Q0,    ,"),                  \
  Entry(CommandType::UserInformation, "\033R0,                ,"),  \
  Entry(CommandType::PaperSource, "\033B0"),                        \
  Entry(CommandType::Orientation, "\033C0"),                        \
  Entry(CommandType::Media, "\033D0"),                              \
  Entry(CommandType::PrintMode, "\033O000"),                        \
  Entry(CommandType::LayoutSize, "\033S0,00000,00000,"),            \
  Entry(CommandType::Binding, "\033T0,000,"),                       \
  Entry(CommandType::LayoutOrder, "\033b0"),                        \
  Entry(CommandType::TagPaper, "\033h0,0,0,255,255,255,"),          \
  Entry(CommandType::Duplex, "\033j0")
// clang-format on

const CommandEntry StartDocCommandTable[] = {QD_PAGE_SETUP_COMMANDS, End()};
// Unlike the start-of-document table, this one is walked without a skip rule, so the duplex
// command goes out for simplex jobs too, with '0'.
const CommandEntry StartPageCommnadTable[] = {QD_PAGE_SETUP_COMMANDS, End()};
#undef QD_PAGE_SETUP_COMMANDS

// Walked straight after either setup table. FillColourBalance writes at fixed offsets into the
// first entry, so its four commands must keep their order and five-byte length.
const CommandEntry ColorCommnadTable[] = {
    Entry(CommandType::ColourBalance, "\033H000\033H100\033H200\033H300"),
    Entry(CommandType::ColourMode, "\033I0"),
    Entry(CommandType::ColourJ, "\033J0"),
    Entry(CommandType::BlackGeneration, "\033K0"),
    Entry(CommandType::Smoothing, "\033L0"),
    Entry(CommandType::Fine, "\033i0"),
    Entry(CommandType::ColourLevel, "\033Y0,000,000,000,000,"),
    End(),
};

// QueryImageCommand fills this by offsets from the start of the buffer, so it must stay the first
// entry and keep its 28 bytes, the value of IMAGE_COMMAND_SIZE.
const CommandEntry DumpCommnadTable[] = {
    Entry(CommandType::Image, "\033P0,0,00000,000000,00,00000,"),
    End(),
};

// For print modes 8, 10, 12 and 26 the first entry is skipped and the form feed goes out alone.
const CommandEntry EndPageCommnadTable[] = {
    Entry(CommandType::PlanesUsed, "\033U0000"),
    Entry(CommandType::FormFeed, "\f"),
    End(),
};

const CommandEntry EndDocCommnadTable[] = {
    Entry(CommandType::EndJob, "\033G"),
    End(),
};

// Must not be given to WalkCommandTable, which would run past the second entry looking for a null
// command.
const CommandEntry SpecialCommnadTable[SPECIAL_COMMAND_COUNT] = {
    Entry(CommandType::ColourDownload, "\033W"),
    Entry(CommandType::LayoutFrame, "\033c0,2,0,1,0,0,0,0,"),
};
