// qd5293 caps [--printer NAME | --driver DIR] [INDEX|all] [--devmode FILE] [--json]
// Asks the printer interface for device capabilities, as an application does.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "argument_parser.h"
#include "command_error.h"
#include "commands.h"
#include "job_records/record_file.h"
#include "platform/printer_interface.h"
#include "platform/text.h"
#include "printer_access/printer_interface_module.h"
#include "printer_access/printer_session.h"
#include "tool_support/json_text.h"

namespace qd5293 {
namespace {

using nlohmann::ordered_json;

// What an index writes into the caller's buffer, per item.
enum class Items { None, Codes, Sizes, Extent, BinNames, PaperNames };

// Ties an index to its printed name and to the layout of the data it writes, which decides whether
// Answer makes a second call.
struct Capability {
  WORD index;
  const char* name;
  Items items;
};

// The order here is the output order when no index is given. Names serve as input spellings and as
// JSON keys, so each must be unique. A row marked Items::None reports its answer alone, and
// DC_FIELDS also gets its bits named.
constexpr Capability kCapabilities[] = {
    {DC_FIELDS, "DC_FIELDS", Items::None},
    {DC_PAPERS, "DC_PAPERS", Items::Codes},
    {DC_PAPERSIZE, "DC_PAPERSIZE", Items::Sizes},
    {DC_MINEXTENT, "DC_MINEXTENT", Items::Extent},
    {DC_MAXEXTENT, "DC_MAXEXTENT", Items::Extent},
    {DC_BINS, "DC_BINS", Items::Codes},
    {DC_DUPLEX, "DC_DUPLEX", Items::None},
    {DC_SIZE, "DC_SIZE", Items::None},
    {DC_EXTRA, "DC_EXTRA", Items::None},
    {DC_VERSION, "DC_VERSION", Items::None},
    {DC_DRIVER, "DC_DRIVER", Items::None},
    {DC_BINNAMES, "DC_BINNAMES", Items::BinNames},
    {DC_ENUMRESOLUTIONS, "DC_ENUMRESOLUTIONS", Items::None},
    {DC_FILEDEPENDENCIES, "DC_FILEDEPENDENCIES", Items::None},
    {DC_TRUETYPE, "DC_TRUETYPE", Items::None},
    {DC_PAPERNAMES, "DC_PAPERNAMES", Items::PaperNames},
    {DC_ORIENTATION, "DC_ORIENTATION", Items::None},
    {DC_COPIES, "DC_COPIES", Items::None},
    {DC_BINADJUST, "DC_BINADJUST", Items::None},
    {DC_EMF_COMPLIANT, "DC_EMF_COMPLIANT", Items::None},
    {DC_DATATYPE_PRODUCED, "DC_DATATYPE_PRODUCED", Items::None},
    {DC_COLLATE, "DC_COLLATE", Items::None},
};

// The dmFields bits, for DC_FIELDS.
constexpr std::pair<DWORD, const char*> kFieldBits[] = {
    {DM_ORIENTATION, "DM_ORIENTATION"},
    {DM_PAPERSIZE, "DM_PAPERSIZE"},
    {DM_PAPERLENGTH, "DM_PAPERLENGTH"},
    {DM_PAPERWIDTH, "DM_PAPERWIDTH"},
    {DM_SCALE, "DM_SCALE"},
    {DM_COPIES, "DM_COPIES"},
    {DM_DEFAULTSOURCE, "DM_DEFAULTSOURCE"},
    {DM_PRINTQUALITY, "DM_PRINTQUALITY"},
    {DM_COLOR, "DM_COLOR"},
    {DM_DUPLEX, "DM_DUPLEX"},
    {DM_YRESOLUTION, "DM_YRESOLUTION"},
    {DM_TTOPTION, "DM_TTOPTION"},
    {DM_COLLATE, "DM_COLLATE"},
    {DM_FORMNAME, "DM_FORMNAME"},
};

// The failure answer, -1, as it looks in an unsigned DWORD. Answer compares against it and reports
// -1 rather than 4294967295.
constexpr DWORD kNotAnswered = 0xFFFFFFFFu;

void Help(FILE* out) {
  std::fprintf(out,
               "usage: qd5293 caps [--printer NAME | --driver DIR] [INDEX|all] [--devmode FILE]\n"
               "                   [--json]\n"
               "Asks the printer's interface module for device capabilities, as an application\n"
               "does (through DrvDeviceCapabilities).\n"
               "  INDEX           a capability by name (DC_PAPERS) or number (2); all of them\n"
               "                  when none is given\n"
               "  --printer NAME  a printer of the store (default: the shipped driver directory,\n"
               "                  or the one --driver names, used directly)\n"
               "  --devmode FILE  the job settings record the application passes\n"
               "  --json          machine-readable output, keyed by capability name\n");
}

// Empty strings stand for options that were not given, and an unset index stands for the whole
// table.
struct Options {
  std::string printer;
  std::string driver;
  std::string devmode;
  std::optional<WORD> index;
  bool json = false;
};

// Tries the table names first, ignoring case, then a decimal number: "dc_papers" and "DC_PAPERS"
// give the same index, and "2" gives 2. A number need not be in the table, so an index without a
// row can still be asked.
WORD ParseIndex(const std::string& text) {
  for (const Capability& c : kCapabilities) {
    if (strcasecmp(text.c_str(), c.name) == 0) return c.index;
  }
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test, since strtol returns 0 for it with end at the terminator. The
  // test on end refuses trailing characters such as "2x" or "0x2". Numbers too large for a long
  // are clamped by strtol and then fail the range test.
  if (text.empty() || *end != 0 || n < 0 || n > 0xFFFF) {
    throw UsageError("'" + text +
                     "' is not a capability (a name such as DC_PAPERS, a number "
                     "0 to 65535, or all)");
  }
  return static_cast<WORD>(n);
}

Options Parse(const Arguments& args) {
  Options o;
  std::vector<std::string> index;
  ArgumentParser parser;
  parser.Flag({"--json"}, &o.json);
  parser.Option({"--printer"}, &o.printer);
  parser.Option({"--driver"}, &o.driver);
  parser.Option({"--devmode"}, &o.devmode);
  parser.Operands("INDEX", 0, 1, &index);
  parser.Parse(args);
  // The word "all" leaves the index unset, just as giving no operand does.
  if (!index.empty() && index[0] != "all") o.index = ParseIndex(index[0]);
  if (!o.printer.empty() && !o.driver.empty()) {
    throw UsageError("--printer and --driver cannot be given together");
  }
  return o;
}

// Returns null for a number without a row, which ParseIndex lets through, so callers must test the
// result.
const Capability* Find(WORD index) {
  for (const Capability& c : kCapabilities) {
    if (c.index == index) return &c;
  }
  return nullptr;
}

// Falls back to the decimal digits, so an index without a row still gets a key in the output.
std::string NameOf(WORD index) {
  const Capability* c = Find(index);
  return c != nullptr ? c->name : std::to_string(index);
}

// Gives the bytes one item takes in the caller's buffer. Names sit in slots of fixed width, so
// item i starts at i times this size whatever the length of the names before it.
size_t ItemBytes(Items items) {
  switch (items) {
    case Items::Codes: return sizeof(WORD);
    case Items::Sizes:
    case Items::Extent: return 2 * sizeof(LONG);
    case Items::BinNames: return CCHBINNAME * sizeof(WCHAR);
    case Items::PaperNames: return CCHPAPERNAME * sizeof(WCHAR);
    case Items::None: return 0;
  }
  return 0;
}

// Reads two LONGs, width first. They are copied out because p points into a plain byte buffer and
// need not be aligned for a LONG.
ordered_json Extent(const BYTE* p) {
  LONG pair[2];
  std::memcpy(pair, p, sizeof pair);
  return {{"width", pair[0]}, {"length", pair[1]}};
}

// Decodes what the index wrote for count items.
void DecodeItems(Items items, const std::vector<BYTE>& buffer, DWORD count, ordered_json& j) {
  const size_t size = ItemBytes(items);
  ordered_json list = ordered_json::array();
  // Extents skip the loop: their answer is no item count, and the single pair is decoded in the
  // switch below.
  for (DWORD i = 0; i < count && items != Items::Extent; ++i) {
    const BYTE* p = buffer.data() + i * size;
    if (items == Items::Codes) {
      WORD code = 0;
      std::memcpy(&code, p, sizeof code);
      list.push_back(code);
    } else if (items == Items::Sizes) {
      list.push_back(Extent(p));
    } else {
      // The slot length goes along with the pointer, so the text is bounded by its slot and need
      // not rely on a terminator.
      std::vector<WCHAR> slot(size / sizeof(WCHAR));
      std::memcpy(slot.data(), p, size);
      list.push_back(FieldText(slot.data(), slot.size()));
    }
  }
  switch (items) {
    case Items::Codes: j["codes"] = list; break;
    case Items::Sizes: j["sizes"] = list; break;
    // Needs room for one pair, which holds because Answer returns early when the answer is 0.
    case Items::Extent: j["extent"] = Extent(buffer.data()); break;
    case Items::BinNames:
    case Items::PaperNames: j["names"] = list; break;
    case Items::None: break;
  }
}

// Asks in two steps: a call without a buffer gets the answer, and a second call fetches the items
// for indexes that write some. The result always has "index" and "answer"; the decoded keys are
// added only where they apply.
ordered_json Answer(PFN_DrvDeviceCapabilities capabilities, HANDLE printer, LPWSTR name, WORD index,
                    DEVMODEW* devmode) {
  const DWORD answer = capabilities(printer, name, index, nullptr, devmode);
  ordered_json j = {{"index", index},
                    {"answer", answer == kNotAnswered ? -1 : static_cast<long long>(answer)}};
  const Capability* c = Find(index);
  // Without a row the layout of the data is unknown, so only the number is reported. A failed
  // answer must stop here too, or 4294967295 would be taken as a bit mask or an item count.
  if (c == nullptr || answer == kNotAnswered) return j;
  // For this index the answer is itself the bit mask. Bits missing from kFieldBits get no name but
  // still show in "answer".
  if (c->index == DC_FIELDS) {
    ordered_json names = ordered_json::array();
    for (const auto& [bit, field] : kFieldBits) {
      if ((answer & bit) != 0) names.push_back(field);
    }
    j["fields"] = names;
  }
  if (c->items == Items::None || answer == 0) return j;
  // Sized by the answer, as an application sizes it; the extents write one pair.
  std::vector<BYTE> buffer(ItemBytes(c->items) * answer, 0);
  // Decoding goes by the count from the first call. An answer of 3 for DC_PAPERS gives a buffer of
  // 3 * 2 = 6 bytes, and whatever the module leaves unwritten reads as zero.
  capabilities(printer, name, index, buffer.data(), devmode);
  DecodeItems(c->items, buffer, answer, j);
  return j;
}

// Turns the decoded part of one answer into a line of text, working from the JSON so that both
// outputs show the same values. It is empty when the answer has no decoded items.
std::string ItemsText(const ordered_json& j) {
  std::string text;
  auto add = [&](const std::string& s) { text += (text.empty() ? "" : " ") + s; };
  if (j.contains("fields")) {
    for (const auto& f : j["fields"]) add(f.get<std::string>());
  }
  if (j.contains("codes")) {
    for (const auto& c : j["codes"]) add(std::to_string(c.get<int>()));
  }
  auto size = [](const ordered_json& e) {
    return std::to_string(e["width"].get<long>()) + "x" + std::to_string(e["length"].get<long>());
  };
  if (j.contains("sizes")) {
    for (const auto& e : j["sizes"]) add(size(e));
  }
  if (j.contains("extent")) add(size(j["extent"]));
  // Names are quoted because they may contain spaces, which also separate the items.
  if (j.contains("names")) {
    for (const auto& n : j["names"]) add("\"" + n.get<std::string>() + "\"");
  }
  return text;
}

int Run(const Options& o) {
  std::vector<BYTE> record;
  if (!o.devmode.empty()) record = ReadRecordFile(o.devmode);
  PrinterSession session(o.printer, o.driver);
  // The module is given the session's handle, so it is declared after the session and thus
  // destroyed before it.
  PrinterInterfaceModule module(session.handle(), session.description());
  auto capabilities = module.Entry<PFN_DrvDeviceCapabilities>("DrvDeviceCapabilities");
  // The device name an application passes: the printer's name.
  std::u16string name =
      platform::ToUtf16(o.printer.empty() ? ReadDriverModules(o.driver).deviceName : o.printer);
  // Points into record, which must therefore stay alive and keep its size until the last Answer
  // call. Without a settings file the module gets null.
  auto* devmode = record.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(record.data());

  std::vector<WORD> indexes;
  if (o.index) {
    indexes.push_back(*o.index);
  } else {
    for (const Capability& c : kCapabilities) indexes.push_back(c.index);
  }
  // An ordered object keeps insertion order, so the output follows the table rather than the
  // alphabet.
  ordered_json answers = ordered_json::object();
  for (WORD index : indexes) {
    answers[NameOf(index)] = Answer(capabilities, session.handle(), name.data(), index, devmode);
  }
  if (o.json) {
    ordered_json j = {
        {"printer", session.description()}, {"module", module.path()}, {"capabilities", answers}};
    std::printf("%s\n", j.dump(2).c_str());
    return 0;
  }
  for (const auto& [key, j] : answers.items()) {
    std::string items = ItemsText(j);
    // The column is 21 wide because the longest name, DC_DATATYPE_PRODUCED, has 20 characters.
    std::printf("%-21s %lld%s%s\n", key.c_str(), j["answer"].get<long long>(),
                items.empty() ? "" : "  ", items.c_str());
  }
  return 0;
}

}  // namespace

int RunCaps(const Arguments& args) {
  // Parsing happens inside the body, so a UsageError from it passes through RunReportingErrors
  // like errors from the run itself.
  return RunReportingErrors("caps", Help, args, [&] { return Run(Parse(args)); });
}

}  // namespace qd5293
