/*
 * Holds the table that defines the syntax of the printer commands: the bytes of each, a class for
 * each byte position, the length and a printable spelling. Lookup goes two ways: by CommandId as a
 * direct index, and by the letter behind the escape as a linear search. The direct index works
 * only while the rows stand in the enum's order, which is checked at compile time. The table has
 * static storage, so the references and pointers handed out stay valid.
 */
#include "printer_stream/command_templates.h"

#include <cstring>

namespace printer_stream {
namespace {

struct Entry {
  CommandTemplate t;
  const char* text;
};

// `sizeof(bytes) - 1` leaves out the closing NUL, so "\x1bZ0" has length 3. `classes` needs one
// character per byte, '.' where the byte must match exactly. A hex escape swallows the hex digits
// after it, so before a letter from a to f or A to F the literal is split, as in "\x1b" "a0".
#define QD_CMD(id, name, bytes, classes, text) \
  Entry { {CommandId::id, name, bytes, classes, sizeof(bytes) - 1}, text }

// clang-format off
constexpr Entry kTemplates[kCommandCount] = {
    QD_CMD(PrinterId, "printer identification", "\x1bVQD5293", "........", "\\eVQD5293"),
    QD_CMD(TonerSave, "toner save", "\x1bZ0", "..b", "\\eZ0"),
    QD_CMD(WakeUp, "wake-up", "\x1b" "a0", "..b", "\\ea0"),
    QD_CMD(Copies, "copies", "\x1b" "E000", "..ddd", "\\eE000"),
    QD_CMD(WhitePaper, "white paper", "\x1b" "F0", "..b", "\\eF0"),
    QD_CMD(PaperSize, "paper size", "\x1b" "A0", "..p", "\\eA0"),
    QD_CMD(PaperChange, "paper change", "\x1bQ0,    ,", "..b.tttt.", "\\eQ0,    ,"),
    QD_CMD(UserInformation, "user information", "\x1bR0,                ,",
           "..b.tttttttttttttttt.", "\\eR0,                ,"),
    QD_CMD(PaperSource, "paper source", "\x1b" "B0", "..3", "\\eB0"),
    QD_CMD(Orientation, "orientation", "\x1b" "C0", "..b", "\\eC0"),
    QD_CMD(Media, "media", "\x1b" "D0", "..5", "\\eD0"),
    QD_CMD(PrintMode, "print mode", "\x1bO000", "..ddd", "\\eO000"),
    QD_CMD(ImageSize, "layout and image size", "\x1bS0,00000,00000,", "..2.ddddd.ddddd.",
           "\\eS0,00000,00000,"),
    QD_CMD(Binding, "binding", "\x1bT0,000,", "..3.ddd.", "\\eT0,000,"),
    QD_CMD(LayoutOrder, "layout order", "\x1b" "b0", "..3", "\\eb0"),
    QD_CMD(TagPaper, "tag paper", "\x1bh0,0,0,255,255,255,", "..3.3...............",
           "\\eh0,0,0,255,255,255,"),
    QD_CMD(Duplex, "duplex", "\x1bj0", "..b", "\\ej0"),
    QD_CMD(ColourBalance, "colour balance", "\x1bH000", "..3dd", "\\eH000"),
    QD_CMD(ColourTable, "colour mode", "\x1bI0", "..3", "\\eI0"),
    QD_CMD(CommandJ, "J setting", "\x1bJ0", "..b", "\\eJ0"),
    QD_CMD(BlackGeneration, "black generation", "\x1bK0", "..b", "\\eK0"),
    QD_CMD(Smoothing, "smoothing", "\x1bL0", "..b", "\\eL0"),
    QD_CMD(Fine, "fine", "\x1bi0", "..b", "\\ei0"),
    QD_CMD(ColourLevel, "colour level", "\x1bY0,000,000,000,000,", "..b.ddd.ddd.ddd.ddd.",
           "\\eY0,000,000,000,000,"),
    QD_CMD(Image, "image", "\x1bP0,0,00000,000000,00,00000,", "..b.b.ddddd.dddddd.dd.ddddd.",
           "\\eP0,0,00000,000000,00,00000,"),
    QD_CMD(PlaneUse, "end-of-page planes", "\x1bU0000", "..bbbb", "\\eU0000"),
    QD_CMD(FormFeed, "form feed", "\f", ".", "\\f"),
    QD_CMD(EndOfJob, "end of job", "\x1bG", "..", "\\eG"),
    QD_CMD(ColourDownload, "colour table download", "\x1bW", "..", "\\eW"),
    QD_CMD(LayoutFrame, "layout frame", "\x1b" "c0,2,0,1,0,0,0,0,", "..b...b...........",
           "\\ec0,2,0,1,0,0,0,0,"),
};
// clang-format on

#undef QD_CMD

// A row moved or inserted without the same change in CommandId stops the build, instead of making
// TemplateOf return another command's template.
constexpr bool TemplatesInOrder() {
  for (size_t i = 0; i < kCommandCount; ++i) {
    if (static_cast<size_t>(kTemplates[i].t.id) != i) return false;
  }
  return true;
}
static_assert(TemplatesInOrder());
// Guards against a miscounted blank or digit in a literal: the image command is escape and letter,
// then fields with their commas of 2, 2, 6, 7, 3 and 6 bytes, 28 in all.
static_assert(kTemplates[static_cast<size_t>(CommandId::Image)].t.length == 28);
static_assert(kTemplates[static_cast<size_t>(CommandId::PaperChange)].t.length == 9);
static_assert(kTemplates[static_cast<size_t>(CommandId::UserInformation)].t.length == 21);
static_assert(kTemplates[static_cast<size_t>(CommandId::PrinterId)].t.length == 8);

}  // namespace

const CommandTemplate& TemplateOf(CommandId id) { return kTemplates[static_cast<size_t>(id)].t; }

const char* TemplateText(CommandId id) { return kTemplates[static_cast<size_t>(id)].text; }

// The length test passes over the one-byte form feed. Case matters: 'A' finds paper size, 'a'
// wake-up. Null when no command has the letter.
const CommandTemplate* FindEscapeCommand(uint8_t letter) {
  for (const Entry& e : kTemplates) {
    if (e.t.length >= 2 && static_cast<uint8_t>(e.t.bytes[0]) == kEscape &&
        static_cast<uint8_t>(e.t.bytes[1]) == letter) {
      return &e.t;
    }
  }
  return nullptr;
}

}  // namespace printer_stream
