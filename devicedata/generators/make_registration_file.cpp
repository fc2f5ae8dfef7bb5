// Builds a registration file of the set from its readable source:
//   make_registration_file stamp SOURCE.json OUTPUT   (20 StampInfo entries, 5760 bytes)
//   make_registration_file color SOURCE.json OUTPUT   (17 CustomColorData entries, 2652 bytes)
// Entry i gets Number i (entry 16 of the colour file 255); entries the source does not supply
// stay empty. The output is replaced atomically, so a failed run leaves no partial file.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/printer_store.h"
#include "platform/text.h"
#include "shared/devmode.h"
#include "shared/registration_files.h"

namespace {

using nlohmann::json;

// Turns a JSON source into a fixed-size table of records and copies the table's memory out as the
// file, so the layout of StampInfo and CustomColorData is the file format. main picks the builder
// by its first argument; the builder zeroes each record, then fills it through an EntryReader,
// which checks the values and remembers the keys asked for. Refusals are thrown as SourceError,
// which main prints before it returns 1. Writing comes last, after the whole source has passed.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the fields of one entry, refusing unknown keys so that a misspelt field is caught.
class EntryReader {
 public:
  // Keeps a reference to the entry, so the parsed document must outlive the reader.
  EntryReader(const json& entry, std::string where) : entry_(entry), where_(std::move(where)) {
    // The parameter where has been moved from by now, hence where_ in the message.
    if (!entry.is_object()) throw SourceError(where_ + ": an entry must be an object");
  }

  // N is deduced from the record's array, so the length limit follows the field's declaration. An
  // absent optional text leaves the field as it was.
  template <size_t N>
  void Text(const char* key, WCHAR (&out)[N], bool required) {
    used_.insert(key);
    auto it = entry_.find(key);
    if (it == entry_.end()) {
      if (required) throw SourceError(where_ + ": " + key + " is missing");
      return;
    }
    if (!it->is_string()) throw SourceError(where_ + ": " + key + " must be a text");
    std::u16string wide = platform::ToUtf16(it->get<std::string>());
    if (wide.empty() && required) throw SourceError(where_ + ": " + key + " is empty");
    // The 1 keeps room for the closing zero: an array of 32 takes 31 units. Units are UTF-16, so a
    // character outside the basic plane uses two.
    if (wide.size() + 1 > N) {
      throw SourceError(where_ + ": " + key + " holds at most " + std::to_string(N - 1) +
                        " characters");
    }
    // No terminator is copied; it comes from the zeroing of the record before the read.
    std::memcpy(out, wide.data(), wide.size() * sizeof(WCHAR));
  }

  // An absent key gives the fallback, which is not checked against min and max.
  long Number(const char* key, long min, long max, long fallback) {
    used_.insert(key);
    auto it = entry_.find(key);
    if (it == entry_.end()) return fallback;
    // JSON true and 1.0 are refused too, so a flag such as Bold must be written 0 or 1.
    if (!it->is_number_integer()) {
      throw SourceError(where_ + ": " + key + " must be a whole number");
    }
    long v = it->get<long>();
    if (v < min || v > max) {
      throw SourceError(where_ + ": " + key + " " + std::to_string(v) + " is outside " +
                        std::to_string(min) + ".." + std::to_string(max));
    }
    return v;
  }

  std::string Word(const char* key) {
    used_.insert(key);
    auto it = entry_.find(key);
    if (it == entry_.end() || !it->is_string()) {
      throw SourceError(where_ + ": " + key + " must be given as a text");
    }
    return it->get<std::string>();
  }

  // Call this after the last read: a key counts as known once a read has asked for it, whether or
  // not it was present.
  void CheckAllUsed() const {
    for (const auto& [key, value] : entry_.items()) {
      if (used_.count(key) == 0) throw SourceError(where_ + ": unknown field " + key);
    }
  }

  const std::string& where() const { return where_; }

 private:
  const json& entry_;
  std::string where_;
  std::set<std::string> used_;
};

// The stamp colours in the record's byte order blue, green, red.
struct StampColour {
  const char* name;
  BYTE blue, green, red;
};
constexpr StampColour kStampColours[] = {
    {"black", 0, 0, 0},      {"red", 0, 0, 255},       {"green", 0, 255, 0},
    {"blue", 255, 0, 0},     {"cyan", 255, 255, 0},    {"magenta", 255, 0, 255},
    {"yellow", 0, 255, 255}, {"white", 255, 255, 255},
};

// Returns a reference into source, not a copy. The checks run in this order because looking up a
// missing key in a const JSON object is not allowed. An empty list passes.
const json& EntryList(const json& source, const std::string& file, size_t most) {
  if (!source.is_object() || !source.contains("entries") || !source["entries"].is_array()) {
    throw SourceError(file + ": needs an \"entries\" list");
  }
  const json& entries = source["entries"];
  if (entries.size() > most) {
    throw SourceError(file + ": at most " + std::to_string(most) + " entries are supplied");
  }
  return entries;
}

void CheckTopLevel(const json& source, const std::string& file,
                   std::initializer_list<const char*> keys) {
  for (const auto& [key, value] : source.items()) {
    // A field named about is accepted in both kinds of source, and its content is ignored.
    bool known = key == "about";
    for (const char* k : keys) known = known || key == k;
    if (!known) throw SourceError(file + ": unknown field " + key);
  }
}

std::vector<BYTE> BuildStampFile(const json& source, const std::string& file) {
  CheckTopLevel(source, file, {"entries"});
  const json& entries = EntryList(source, file, SUPPLIED_STAMP_ENTRIES);
  std::vector<StampInfo> table(STAMP_ENTRY_COUNT);
  for (size_t i = 0; i < table.size(); ++i) {
    StampInfo& s = table[i];
    // Zeroing the whole record also clears any padding, which would otherwise reach the file as
    // stray bytes.
    std::memset(&s, 0, sizeof s);
    s.Number = static_cast<BYTE>(i);
    // With 3 entries supplied, records 3 to 19 hold nothing but their Number.
    if (i >= entries.size()) continue;
    EntryReader r(entries[i], file + ": entry " + std::to_string(i));
    r.Text("Text", s.Text, true);
    r.Text("FaceName", s.FaceName, true);
    s.FontSize = r.Number("FontSize", 1, 1000, 72);
    s.Bold = r.Number("Bold", 0, 1, 0);
    s.Italic = r.Number("Italic", 0, 1, 0);
    s.Density = static_cast<SHORT>(r.Number("Density", 0, 15, 15));
    s.Angle = static_cast<SHORT>(r.Number("Angle", -90, 90, 0));
    s.Position = static_cast<BYTE>(r.Number("Position", 1, 7, 1));
    std::string colour = r.Word("Color");
    const StampColour* found = nullptr;
    for (const StampColour& c : kStampColours) {
      if (colour == c.name) found = &c;
    }
    if (found == nullptr) {
      // These names are written out separately from kStampColours, so a new colour has to be added
      // in both places.
      throw SourceError(r.where() + ": Color " + colour +
                        " is not one of black, red, green, blue, cyan, magenta, yellow, white");
    }
    s.ColorBlue = found->blue;
    s.ColorGreen = found->green;
    s.ColorRed = found->red;
    r.CheckAllUsed();
  }
  std::vector<BYTE> bytes(STAMP_FILE_SIZE);
  // The size comes from the file constant, so the table must span at least that much: 20 records
  // of 288 bytes make 5760.
  std::memcpy(bytes.data(), table.data(), bytes.size());
  return bytes;
}

// Fills everything but Number, which stays with the caller, and closes with the unknown-field
// check. Numbered entries and the unregistered one share it, so both obey the same ranges.
void ReadColour(EntryReader& r, CustomColorData& c) {
  r.Text("Name", c.Name, true);
  c.BaseColor = static_cast<BYTE>(r.Number("BaseColor", 1, 5, 1));
  c.Preview = static_cast<BYTE>(r.Number("Preview", 1, 4, 1));
  c.Lightness = static_cast<SHORT>(r.Number("Lightness", -10, 10, 0));
  c.Satruration = static_cast<SHORT>(r.Number("Satruration", -10, 10, 0));
  c.Contrast = static_cast<SHORT>(r.Number("Contrast", -10, 10, 0));
  c.Red = static_cast<SHORT>(r.Number("Red", -10, 10, 0));
  c.Green = static_cast<SHORT>(r.Number("Green", -10, 10, 0));
  c.Blue = static_cast<SHORT>(r.Number("Blue", -10, 10, 0));
  c.GammaEnable = r.Number("GammaEnable", 0, 1, 0);
  c.GammaStep = static_cast<SHORT>(r.Number("GammaStep", -10, 10, 0));
  c.Cyan = static_cast<SHORT>(r.Number("Cyan", -10, 10, 0));
  c.Magenta = static_cast<SHORT>(r.Number("Magenta", -10, 10, 0));
  c.Yellow = static_cast<SHORT>(r.Number("Yellow", -10, 10, 0));
  r.CheckAllUsed();
}

std::vector<BYTE> BuildColorFile(const json& source, const std::string& file) {
  CheckTopLevel(source, file, {"entries", "unregistered"});
  const json& entries = EntryList(source, file, SUPPLIED_COLOR_ENTRIES);
  // Checked before the const lookup further down, which needs the key to exist.
  if (!source.contains("unregistered")) throw SourceError(file + ": needs \"unregistered\"");
  std::vector<CustomColorData> table(COLOR_ENTRY_COUNT);
  for (size_t i = 0; i < table.size(); ++i) {
    CustomColorData& c = table[i];
    std::memset(&c, 0, sizeof c);
    c.Number = static_cast<BYTE>(i);
    if (i < entries.size()) {
      EntryReader r(entries[i], file + ": entry " + std::to_string(i));
      ReadColour(r, c);
    }
  }
  CustomColorData& last = table[UNREGISTERED_COLOR_ENTRY];
  EntryReader r(source["unregistered"], file + ": unregistered");
  ReadColour(r, last);
  // Replaces the index that the loop gave this record, so it has to follow the loop.
  last.Number = UNREGISTERED_COLOR_NUMBER;
  std::set<std::u16string> names;
  for (const CustomColorData& c : table) {
    // Unfilled records have an empty name and would otherwise clash with each other. Filled ones
    // cannot be empty, since ReadColour requires a name.
    if (c.Name[0] == 0) continue;
    // The comparison is exact, so names differing in case count as different. The unregistered
    // entry takes part as well.
    if (!names.insert(std::u16string(c.Name)).second) {
      throw SourceError(file + ": the name " + platform::ToUtf8(c.Name) + " is given twice");
    }
  }
  std::vector<BYTE> bytes(COLOR_FILE_SIZE);
  std::memcpy(bytes.data(), table.data(), bytes.size());
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "stamp") != 0 && std::strcmp(argv[1], "color") != 0)) {
    std::fprintf(stderr, "usage: make_registration_file stamp|color SOURCE.json OUTPUT\n");
    return 2;
  }
  const std::string file = argv[2];
  try {
    std::ifstream in(file);
    if (!in) throw SourceError(file + ": cannot be read");
    // With exceptions switched off, bad JSON comes back as a discarded value; a parse exception
    // would slip past the handler below, which catches SourceError alone.
    json source = json::parse(in, nullptr, false);
    if (source.is_discarded()) throw SourceError(file + ": not valid JSON");
    std::vector<BYTE> bytes = std::strcmp(argv[1], "stamp") == 0 ? BuildStampFile(source, file)
                                                                 : BuildColorFile(source, file);
    std::string error;
    // A failed write joins the same error path as a bad source and also ends in status 1; status 2
    // is kept for wrong arguments.
    if (!platform::WriteFileAtomically(argv[3], bytes.data(), bytes.size(), &error)) {
      throw SourceError(error);
    }
  } catch (const SourceError& e) {
    std::fprintf(stderr, "make_registration_file: %s\n", e.what());
    return 1;
  }
  return 0;
}
