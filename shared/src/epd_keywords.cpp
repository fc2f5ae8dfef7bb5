// The six keyword tables of the EPD parser, each built by a two-call builder.
#include <cstring>

#include "shared/epd_parser.h"

namespace {

// Ids start at 1 in each table, because LookupKeyword returns 0 for an unknown word. The numbering
// is private to a table: "PaperSize" is 1 in kLogical and 2 in kDefaults.
struct KeywordSpec {
  const char* name;
  LONG id;
};

// The id also picks the bit that FillEpdInfo tests in its flags, 1 << (id - 1), so "Physical:"
// answers to 8. The colon belongs to the name, as the token is compared whole.
constexpr KeywordSpec kSections[] = {
    {"Module:", 1}, {"Logical:", 2}, {"Default:", 3}, {"Physical:", 4}};

// clang-format off
constexpr KeywordSpec kModules[] = {
    {"DeviceName", 1},          {"GrafixDriver", 2},        {"InterfaceDriver", 3},
    {"UserModePrinterDriver", 4}, {"HelpModule", 5},        {"RenderingModule", 6},
    {"ResourceModule", 7},      {"CommandModule", 8},       {"RegistStampModule", 9},
    {"RegistColorModule", 10},  {"GammaTableModule", 11},   {"ColorLutModule", 12},
    {"16MPreviewBitmap01", 13}, {"16MPreviewBitmap02", 14}, {"16MPreviewBitmap03", 15},
    {"16MPreviewBitmap04", 16}, {"256PreviewBitmap01", 17}, {"256PreviewBitmap02", 18},
    {"256PreviewBitmap03", 19}, {"256PreviewBitmap04", 20}, {"ColorBalance", 21}};

// GetSection keeps both colons in the prefix it returns, so they are part of the names here.
constexpr KeywordSpec kSubBlocks[] = {{"List::", 1}, {"Edit::", 2}};

// LogicalList and LogicalRange share these ids between them: an id belongs either to a list or to
// a range. DestroyEpdInfo walks ids 1 to 30, so a new list with a higher id needs that bound
// raised. Spellings must equal those in the EPD file, letter for letter.
constexpr KeywordSpec kLogical[] = {
    {"PaperSize", 1},      {"PrintPaper", 2},     {"PrintSource", 3},  {"PaperMedia", 4},
    {"Copies", 5},         {"WidthMm", 6},        {"LengthMm", 7},     {"WidthInch", 8},
    {"LengthInch", 9},     {"Layout", 10},        {"LineType", 11},    {"Binding", 12},
    {"Preview", 13},       {"BaseColor", 14},     {"Lightness", 15},   {"Satruration", 16},
    {"Contrast", 17},      {"Red", 18},           {"Green", 19},       {"Blue", 20},
    {"Black", 21},         {"Cyan", 22},          {"Magenta", 23},     {"Yellow", 24},
    {"FontSize", 25},      {"Density", 26},       {"Angle", 27},       {"StampStyle", 28},
    {"StampPosition", 29}, {"StampColor", 30}};

// Each id is matched to its place in the settings record by kDefaultFields in epd_model.cpp, so a
// new keyword needs a row there as well.
constexpr KeywordSpec kDefaults[] = {
    {"Orientation", 1},           {"PaperSize", 2},
    {"Color", 3},                 {"Copies", 4},
    {"PaperWidth", 5},            {"PaperLength", 6},
    {"Resolution", 7},            {"Duplex", 8},
    {"Source", 9},                {"PrintPaper", 10},
    {"PaperMedia", 11},           {"SizeUnit", 12},
    {"CustomPaperWidthMm", 13},   {"CustomPaperLengthMm", 14},
    {"CustomPaperWidthInch", 15}, {"CustomPaperLengthInch", 16},
    {"Layout", 17},               {"Layout2Order", 18},
    {"Layout4Order", 19},         {"LayoutFrame", 20},
    {"Binding", 21},              {"BindingValue", 22},
    {"ColorMode", 23},            {"CustomColorMode", 24},
    {"ColorLevel", 25},           {"BGUCR", 26},
    {"Stamp", 27},                {"StampText", 28},
    {"Smoothing", 29},            {"TonerSave", 30},
    {"WhitePaper", 31},           {"WakeUp", 32},
    {"EMFSpool", 33},             {"SpecialText", 34},
    {"TagPaper", 35},             {"TagPaperSource", 36},
    {"PaperChange", 37},          {"PaperChangeMessage", 38},
    {"UserInfomation", 39},       {"UserInfomationMessage", 40},
    {"DuplexUnit", 41},           {"Fine", 42},
    {"Compress", 43}};
// clang-format on

constexpr KeywordSpec kPhysical[] = {{"PaperSize", 1}};

// A null table asks for the size; a second call with a block of that size fills it. The extra
// entry beyond N stays zero, and its empty name is what stops LookupKeyword.
template <size_t N>
DWORD BuildTable(const KeywordSpec (&specs)[N], EpdKeyword* table) {
  const DWORD bytes = static_cast<DWORD>((N + 1) * sizeof(EpdKeyword));
  if (table == nullptr) return bytes;
  // Clearing first also ends a name that strncpy cuts at EPD_TOKEN_SIZE - 1 characters.
  std::memset(table, 0, bytes);
  for (size_t i = 0; i < N; ++i) {
    std::strncpy(table[i].name, specs[i].name, EPD_TOKEN_SIZE - 1);
    table[i].id = specs[i].id;
  }
  return bytes;
}

}  // namespace

DWORD CreateSectionTable(EpdKeyword* table) { return BuildTable(kSections, table); }
DWORD CreateModuleTable(EpdKeyword* table) { return BuildTable(kModules, table); }
DWORD CreateSubBlockTable(EpdKeyword* table) { return BuildTable(kSubBlocks, table); }
DWORD CreateLogicalTable(EpdKeyword* table) { return BuildTable(kLogical, table); }
DWORD CreateDefaultTable(EpdKeyword* table) { return BuildTable(kDefaults, table); }
DWORD CreatePhysicalTable(EpdKeyword* table) { return BuildTable(kPhysical, table); }

// The match is exact and case-sensitive, and the first equal name wins. An empty keyword finds
// nothing, since the loop stops at the empty name before comparing.
LONG LookupKeyword(const EpdKeyword* table, const char* keyword) {
  if (table == nullptr || keyword == nullptr) return 0;
  for (; table->name[0] != 0; ++table) {
    if (std::strcmp(table->name, keyword) == 0) return table->id;
  }
  return 0;
}
