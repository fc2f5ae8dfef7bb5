/*
 * Turns paper sizes and choice labels into PPD option keywords. Sizes are looked up in a table and
 * labels are reduced to their ASCII letters and digits. Both can give an empty or repeated
 * keyword, which MakeKeywordsUnique settles for a whole option at once.
 */
#include "ppd_keywords.h"

#include <cctype>
#include <cstdlib>
#include <set>

namespace qdcups {
namespace {

// Standard PPD page size names by size.
struct StandardPaper {
  const char* keyword;
  int width, length;  // tenths of a millimetre
};

constexpr StandardPaper kStandardPapers[] = {
    {"Letter", 2159, 2794},    {"Legal", 2159, 3556},    {"Tabloid", 2794, 4318},
    {"Executive", 1841, 2667}, {"A3", 2970, 4200},       {"A4", 2100, 2970},
    {"A5", 1480, 2100},        {"A6", 1050, 1480},       {"B4", 2570, 3640},
    {"B5", 1820, 2570},        {"B6", 1280, 1820},       {"Env10", 1048, 2413},
    {"EnvDL", 1100, 2200},     {"Postcard", 1000, 1480}, {"ARCHB", 3048, 4572},
};

}  // namespace

std::string StandardPaperKeyword(int width, int length) {
  for (const StandardPaper& p : kStandardPapers) {
    // Two tenths of a millimetre of slack absorb rounding: 2160 x 2794 is still Letter. Sides are
    // not swapped, so 2970 x 2100 misses A4 and becomes 297x210mm.
    if (std::abs(p.width - width) <= 2 && std::abs(p.length - length) <= 2) return p.keyword;
  }
  // Other sizes of whole millimetres are named by them, as PPD files name such sizes.
  if (width % 10 == 0 && length % 10 == 0) {
    return std::to_string(width / 10) + "x" + std::to_string(length / 10) + "mm";
  }
  return {};
}

std::string KeywordFromLabel(const std::string& label) {
  std::vector<std::string> words;
  std::string word;
  for (unsigned char c : label) {
    // Bytes of 0x80 and above end a word like spaces and punctuation do, so UTF-8 letters never
    // reach a keyword.
    if (std::isalnum(c) && c < 0x80) {
      word += static_cast<char>(word.empty() ? std::toupper(c) : c);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  // The first letter is already raised here, so "plain paper" loses its last word too; a label
  // that is only "Paper" keeps it.
  if (words.size() > 1 && words.back() == "Paper") words.pop_back();
  std::string keyword;
  for (const std::string& w : words) keyword += w;
  if (keyword.size() > 40) keyword.resize(40);
  return keyword;
}

void MakeKeywordsUnique(std::vector<std::string>* keywords, const std::vector<int>& codes) {
  std::set<std::string> taken;
  for (size_t i = 0; i < keywords->size(); ++i) {
    std::string& k = (*keywords)[i];
    if (k.empty() || taken.count(k) != 0) {
      // The base is copied before k, a reference into the list, is overwritten. With codes 1 and
      // 7, two "Tray" entries become Tray and Tray7; were Tray7 taken, the second would be
      // Tray7_2.
      std::string base = k.empty() ? "Choice" : k;
      k = base + std::to_string(codes[i]);
      for (int n = 2; taken.count(k) != 0; ++n)
        k = base + std::to_string(codes[i]) + "_" + std::to_string(n);
    }
    taken.insert(k);
  }
}

}  // namespace qdcups
