// PPD option keywords for the driver's choices: the standard PPD names of paper sizes (so that
// CUPS and its clients know the sizes by name), and otherwise a keyword made from the choice's
// label.
#pragma once

#include <string>
#include <vector>

namespace qdcups {

// The standard PPD page size name of a paper size (portrait, in tenths of a millimetre), or
// for other sizes of whole millimetres their "WxHmm" name; empty for the rest.
std::string StandardPaperKeyword(int width, int length);

// The label's letters and digits, each word capitalised ("Tray 2" → "Tray2"); "Paper" as the
// last of several words is left out ("Plain Paper" → "Plain"). At most 40 characters.
std::string KeywordFromLabel(const std::string& label);

// Makes the keywords of one option unique: a keyword that is empty or already taken gets the
// choice's code appended ("Choice7", "Tray7").
void MakeKeywordsUnique(std::vector<std::string>* keywords, const std::vector<int>& codes);

}  // namespace qdcups
