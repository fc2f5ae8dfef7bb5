/*
 * Turns the driver's labels, codes and sizes into IPP keywords. KeywordOf does the common work of
 * reducing a label to lower-case words joined by hyphens; the size, source and type functions
 * first or afterwards look for a registered name and fall back to a made-up one when the label
 * yields nothing. The functions keep no state, and they do not check that two labels give
 * different keywords.
 */
#include "ipp_keywords.h"

#include <cups/cups.h>

#include <cstdio>
#include <utility>

namespace qdpappl {
namespace {

// The platform's bin code of automatic source selection.
constexpr int kAutoSelectBin = 7;

// Labels whose keyword names a registered media type under another name.
constexpr std::pair<std::string_view, std::string_view> kRegisteredTypes[] = {
    {"plain-paper", "stationery"},
    {"plain", "stationery"},
    {"thick-paper", "stationery-heavyweight"},
    {"heavy-paper", "stationery-heavyweight"},
    {"transparency", "transparency"},
    {"labels", "labels"},
    {"envelope", "envelope"},
};

// A dimension in millimetres for a size name, without trailing zeros.
std::string Millimetres(int hundredths) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
  // The decimal point stops the stripping, so zeros of the whole number survive: 21000 gives
  // "210.00", then "210." and finally "210", while 24130 gives "241.3".
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::string PwgDimensions(int width, int length) {
  return Millimetres(width) + "x" + Millimetres(length) + "mm";
}

std::string KeywordOf(std::string_view label) {
  std::string keyword;
  bool gap = false;
  for (unsigned char c : label) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    const bool upper = c >= 'A' && c <= 'Z';
    if (alnum || upper) {
      // The hyphen is written only when another letter or digit follows, so a label neither starts
      // nor ends with one. Bytes outside ASCII count as gaps.
      if (gap && !keyword.empty()) keyword += '-';
      keyword += static_cast<char>(upper ? c - 'A' + 'a' : c);
      gap = false;
    } else {
      gap = true;
    }
  }
  return keyword;
}

std::string MediaSizeName(std::string_view label, int width, int length) {
  pwg_media_t* media = pwgMediaForSize(width, length);
  // CUPS also makes up a "custom_" name for a size it does not know; such a name is passed over in
  // favour of one built from the label.
  if (media != nullptr && media->pwg != nullptr &&
      std::string_view(media->pwg).substr(0, 7) != "custom_") {
    return media->pwg;
  }
  std::string name = KeywordOf(label);
  if (name.empty()) name = "sheet";
  return "om_" + name + "_" + PwgDimensions(width, length);
}

std::string MediaSourceKeyword(int binCode, std::string_view label) {
  if (binCode == kAutoSelectBin) return "auto";
  std::string keyword = KeywordOf(label);
  // An empty label with bin code 3 gives "source-3".
  return keyword.empty() ? "source-" + std::to_string(binCode) : keyword;
}

std::string MediaTypeKeyword(std::string_view label) {
  std::string keyword = KeywordOf(label);
  for (const auto& [from, to] : kRegisteredTypes) {
    if (keyword == from) return std::string(to);
  }
  return keyword.empty() ? "media" : keyword;
}

}  // namespace qdpappl
