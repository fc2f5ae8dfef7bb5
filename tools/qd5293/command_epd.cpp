// qd5293 epd [FILE] [--sections module,logical,default,physical] [--json]
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "argument_parser.h"
#include "command_error.h"
#include "commands.h"
#include "job_records/devmode_fields.h"
#include "last_error_text.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "printer_access/printer_session.h"
#include "shared/driver_services.h"
#include "shared/epd.h"
#include "shared/epd_parser.h"
#include "tool_support/driver_directory.h"
#include "tool_support/json_text.h"

namespace qd5293 {
namespace {

using nlohmann::ordered_json;

// One of the EPD parser's keyword tables, without the empty entry that closes it.
std::vector<EpdKeyword> KeywordTable(DWORD (*create)(EpdKeyword*)) {
  // With nullptr the function returns the table's size in bytes, which the division turns into an
  // entry count; the second call fills the vector. A table of five entries gives a vector of five,
  // and pop_back then leaves the four real keywords.
  std::vector<EpdKeyword> table(create(nullptr) / sizeof(EpdKeyword));
  create(table.data());
  if (!table.empty()) table.pop_back();
  return table;
}

// "Default:" keywords and the record fields they seed.
struct DefaultName {
  const char* keyword;
  const char* field;
};
// The order here is the order of the report. A field name that FindDevmodeField does not know
// makes its row vanish without an error, so spellings such as UserInfomation have to match the
// record's field table letter for letter.
constexpr DefaultName kDefaults[] = {{"Orientation", "dmOrientation"},
                                     {"PaperSize", "dmPaperSize"},
                                     {"Color", "dmColor"},
                                     {"Copies", "dmCopies"},
                                     {"PaperWidth", "dmPaperWidth"},
                                     {"PaperLength", "dmPaperLength"},
                                     {"Resolution", "dmPrintQuality"},
                                     {"Duplex", "dmDuplex"},
                                     {"Source", "dmDefaultSource"},
                                     {"PrintPaper", "PrintPaper"},
                                     {"PaperMedia", "PaperMedia"},
                                     {"SizeUnit", "SizeUnit"},
                                     {"CustomPaperWidthMm", "CustomPaperWidthMm"},
                                     {"CustomPaperLengthMm", "CustomPaperLengthMm"},
                                     {"CustomPaperWidthInch", "CustomPaperWidthInch"},
                                     {"CustomPaperLengthInch", "CustomPaperLengthInch"},
                                     {"Layout", "Layout"},
                                     {"Layout2Order", "Layout2Order"},
                                     {"Layout4Order", "Layout4Order"},
                                     {"LayoutFrame", "LayoutFrame"},
                                     {"Binding", "Binding"},
                                     {"BindingValue", "BindingValue"},
                                     {"ColorMode", "ColorMode"},
                                     {"CustomColorMode", "CustomColorMode"},
                                     {"ColorLevel", "ColorLevel"},
                                     {"BGUCR", "BGUCR"},
                                     {"Stamp", "Stamp"},
                                     {"StampText", "StampText"},
                                     {"Smoothing", "Smoothing"},
                                     {"TonerSave", "TonerSave"},
                                     {"WhitePaper", "WhitePaper"},
                                     {"WakeUp", "WakeUp"},
                                     {"EMFSpool", "EMFSpool"},
                                     {"SpecialText", "SpecialText"},
                                     {"TagPaper", "TagPaper"},
                                     {"TagPaperSource", "TagPaperSource"},
                                     {"PaperChange", "PaperChange"},
                                     {"PaperChangeMessage", "PaperChangeMessage"},
                                     {"UserInfomation", "UserInfomation"},
                                     {"UserInfomationMessage", "UserInfomationMessage"},
                                     {"DuplexUnit", "DuplexUnit"},
                                     {"Fine", "Fine"},
                                     {"Compress", "Compress"}};

// DeviceName is read straight from the model with its own length limit. The file names are fetched
// by keyword id, so a keyword added to the module table appears in the report without a change
// here.
ordered_json ModuleJson(const EpdInfo& m) {
  ordered_json j;
  j["DeviceName"] = FieldText(m.DeviceName, EPD_DEVICE_NAME_UNITS);
  for (const EpdKeyword& k : KeywordTable(CreateModuleTable)) {
    if (k.id == 1) continue;  // DeviceName, above
    j[k.name] = FieldText(EpdModuleFileName(&m, k.id), EPD_MODULE_NAME_UNITS);
  }
  return j;
}

// Sorts the logical keywords by what the model holds for them: LogicalList is asked first,
// LogicalRange only when that gives null, and a keyword with neither is left out.
ordered_json LogicalJson(EpdInfo& m) {
  ordered_json lists = ordered_json::object();
  ordered_json ranges = ordered_json::object();
  for (const EpdKeyword& l : KeywordTable(CreateLogicalTable)) {
    // The double pointer separates two cases: a null head means that the keyword is no list, while
    // a head that points to null is an empty list and is reported as an empty array.
    if (ListItem** head = LogicalList(&m, l.id)) {
      ordered_json items = ordered_json::array();
      for (const ListItem* i = *head; i != nullptr; i = i->next) {
        items.push_back({{"label", FieldText(i->Label, 64)}, {"value", i->Value}});
      }
      lists[l.name] = items;
    } else if (EditRange* r = LogicalRange(&m, l.id)) {
      ranges[l.name] = {{"min", r->Min}, {"max", r->Max}};
    }
  }
  return {{"lists", lists}, {"ranges", ranges}};
}

// Reads the model's DefaultDevmode through the same field lookup that the devmode command uses.
// Text fields become JSON strings and the others numbers, a difference PrintText relies on.
ordered_json DefaultJson(const EpdInfo& m) {
  ordered_json j;
  for (const DefaultName& d : kDefaults) {
    const DevmodeField* f = FindDevmodeField(d.field);
    if (f == nullptr) continue;
    if (f->kind == FieldKind::Text) {
      j[d.keyword] = ReadText(m.DefaultDevmode, *f);
    } else {
      j[d.keyword] = ReadNumber(m.DefaultDevmode, *f);
    }
  }
  return j;
}

ordered_json PhysicalJson(const EpdInfo& m) {
  ordered_json j = ordered_json::array();
  for (const PhysicalPaper* p = m.PaperInfoList; p != nullptr; p = p->next) {
    j.push_back({{"PaperId", p->PaperId},
                 {"Width", p->Width},
                 {"Length", p->Length},
                 {"PrintableWidth", p->PrintableWidth},
                 {"PrintableLength", p->PrintableLength},
                 {"Layout2Width", p->Layout2Width},
                 {"Layout2Length", p->Layout2Length},
                 {"Layout4Width", p->Layout4Width},
                 {"Layout4Length", p->Layout4Length}});
  }
  return j;
}

// Formats the same JSON that --json prints, so both outputs draw on one set of values. The
// contains tests are needed because j is const: reading a missing key with [] is not allowed
// there, and a section left out by --sections has no key.
void PrintText(const ordered_json& j) {
  if (j.contains("module")) {
    std::printf("Module:\n");
    for (auto& [k, v] : j["module"].items()) {
      std::printf("  %-22s %s\n", k.c_str(), v.get<std::string>().c_str());
    }
  }
  if (j.contains("logical")) {
    std::printf("Logical:\n");
    for (auto& [k, items] : j["logical"]["lists"].items()) {
      std::printf("  %s:\n", k.c_str());
      for (auto& i : items) {
        std::printf("    %6d  %s\n", i["value"].get<int>(), i["label"].get<std::string>().c_str());
      }
    }
    for (auto& [k, r] : j["logical"]["ranges"].items()) {
      std::printf("  %-14s %d .. %d\n", k.c_str(), r["min"].get<int>(), r["max"].get<int>());
    }
  }
  if (j.contains("default")) {
    std::printf("Default:\n");
    for (auto& [k, v] : j["default"].items()) {
      // dump() would put a string in quotes, so strings are taken with get and the numbers with
      // dump. The temporaries live until printf returns.
      std::printf("  %-22s %s\n", k.c_str(),
                  v.is_string() ? v.get<std::string>().c_str() : v.dump().c_str());
    }
  }
  if (j.contains("physical")) {
    // The blank headings stand over the second column of a pair: 1-up covers printable width and
    // length, 2-up and 4-up the same for the two layouts.
    std::printf("Physical:\n  %5s %6s %6s  %5s %5s  %5s %5s  %5s %5s\n", "id", "width", "length",
                "1-up", "", "2-up", "", "4-up", "");
    for (auto& p : j["physical"]) {
      std::printf("  %5d %6d %6d  %5d %5d  %5d %5d  %5d %5d\n", p["PaperId"].get<int>(),
                  p["Width"].get<int>(), p["Length"].get<int>(), p["PrintableWidth"].get<int>(),
                  p["PrintableLength"].get<int>(), p["Layout2Width"].get<int>(),
                  p["Layout2Length"].get<int>(), p["Layout4Width"].get<int>(),
                  p["Layout4Length"].get<int>());
    }
  }
}

void Help(FILE* out) {
  std::fprintf(out,
               "usage: qd5293 epd [FILE] [--sections LIST] [--json]\n"
               "Reads an EPD device description file (the shipped one when FILE is omitted)\n"
               "and prints the model built from it.\n"
               "  --sections LIST  comma-separated: module,logical,default,physical (all)\n"
               "  --json           machine-readable output\n");
}

// The sections of the model that --sections names.
LONG SectionFlags(const std::string& sections) {
  // Flags are combined with |=, so "module,default" sets two and a repeated name changes nothing.
  // Spaces are not trimmed, and "module,,default" fails on its empty middle name. A trailing comma
  // yields no further item, and an empty list gives 0, which leaves just the file name in the
  // JSON.
  LONG flags = 0;
  std::stringstream list(sections);
  for (std::string s; std::getline(list, s, ',');) {
    if (s == "module")
      flags |= EPD_READ_MODULE;
    else if (s == "logical")
      flags |= EPD_READ_LOGICAL;
    else if (s == "default")
      flags |= EPD_READ_DEFAULT;
    else if (s == "physical")
      flags |= EPD_READ_PHYSICAL;
    else
      throw UsageError("unknown section '" + s + "' (module, logical, default, physical)");
  }
  return flags;
}

int Run(const Arguments& args) {
  std::vector<std::string> files;
  std::string sections = "module,logical,default,physical";
  bool json = false;
  ArgumentParser parser;
  parser.Flag({"--json"}, &json);
  parser.Option({"--sections"}, &sections);
  parser.Operands("FILE", 0, 1, &files);
  parser.Parse(args);
  // Done before the file is opened, so a misspelled section is reported as a usage error even when
  // the file cannot be read either.
  const LONG flags = SectionFlags(sections);
  const std::string file = files.empty() || files[0].empty() ? ShippedEpdFile() : files[0];
  std::u16string path = platform::ToUtf16(file);
  HANDLE text = OpenTextFile(path.c_str());
  if (text == nullptr) {
    throw CommandError("cannot read " + file + ": " + LastErrorText(GetLastError()));
  }
  EpdInfo* model = FillEpdInfo(text, flags);
  // Closed before the result is looked at, so the error paths below need not do it.
  CloseTextFile(text);
  if (model == nullptr) throw CommandError("out of memory reading " + file);
  if (const std::string fault = DescribeEpdFault(*model, file); !fault.empty()) {
    // model is a raw pointer that nothing else here releases, so it has to be destroyed by hand
    // before the throw. fault is a string of its own and outlives it.
    DestroyEpdInfo(model);
    throw CommandError(fault);
  }
  ordered_json j;
  j["file"] = file;
  if (flags & EPD_READ_MODULE) j["module"] = ModuleJson(*model);
  if (flags & EPD_READ_LOGICAL) j["logical"] = LogicalJson(*model);
  if (flags & EPD_READ_DEFAULT) j["default"] = DefaultJson(*model);
  if (flags & EPD_READ_PHYSICAL) j["physical"] = PhysicalJson(*model);
  // The JSON holds its own copies of the strings and numbers, so the model can go before anything
  // is printed.
  DestroyEpdInfo(model);
  if (json) {
    std::printf("%s\n", j.dump(2).c_str());
  } else {
    PrintText(j);
  }
  return 0;
}

}  // namespace

// The lambda captures args by reference, which holds because the body runs before
// RunReportingErrors returns.
int RunEpd(const Arguments& args) {
  return RunReportingErrors("epd", Help, args, [&] { return Run(args); });
}

}  // namespace qd5293
