/*
 * Finds the entry for a paper's code character by a linear search of a small constant table. The
 * pointer returned refers to static data and stays valid; an unlisted character gives null.
 */
#include "printer_stream/paper_codes.h"

namespace printer_stream {
namespace {

constexpr PaperCode kPaperCodes[] = {
    {'0', 0, "other"},         {'1', 4, "Ledger"},         {'2', 8, "A3"},
    {'3', 12, "B4 (JIS)"},     {'4', 5, "Legal"},          {'5', 9, "A4"},
    {'6', 1, "Letter"},        {'7', 7, "Executive"},      {'8', 13, "B5 (JIS)"},
    {':', 280, "12 x 18 in"},  {'<', 43, "Postcard"},      {'>', 27, "Envelope DL"},
    {'?', 20, "Envelope #10"}, {0xFF, 256, "custom size"},
};

}  // namespace

const PaperCode* FindPaperCode(uint8_t character) {
  for (const PaperCode& p : kPaperCodes) {
    if (p.character == character) return &p;
  }
  return nullptr;
}

}  // namespace printer_stream
