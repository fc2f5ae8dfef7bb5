// IPP keywords for the driver's choices. Paper sizes get their PWG self-describing names
// (the registered name of the size when there is one, else one made from the label and the
// size); sources and media types get keywords made from their labels, with the registered
// names where a label means one ("Auto Select" is 'auto', "Plain Paper" is 'stationery').
#pragma once

#include <string>
#include <string_view>

namespace qdpappl {

// Lower-case letters and digits of the label, every other run of characters one '-':
// "Tray 1" → "tray-1", "B5 (JIS)" → "b5-jis".
std::string KeywordOf(std::string_view label);

// The dimensions part of a PWG size name, in millimetres: "329x483mm", "104.78x241.3mm".
std::string PwgDimensions(int width, int length);

// The PWG media size name of a sheet of width × length hundredths of a millimetre.
std::string MediaSizeName(std::string_view label, int width, int length);

// The media-source keyword of a paper source (its platform bin code and label).
std::string MediaSourceKeyword(int binCode, std::string_view label);

// The media-type keyword of a media label.
std::string MediaTypeKeyword(std::string_view label);

}  // namespace qdpappl
