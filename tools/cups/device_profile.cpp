/*
 * Turns what a printer answers into lists of codes, labels and unique PPD keywords.
 * ReadDeviceProfile drives it: Capabilities asks the printer interface for a count and then for
 * the items, ListChoices walks the linked lists of the EPD model, and StampTable reads the stamp
 * file. Each finished list goes through AssignKeywords as a whole, because a keyword can only be
 * unique among its neighbours. Names and codes that differ in number end in CommandError, while
 * stamps that cannot be read just leave their list empty.
 */
#include "device_profile.h"

#include <cstring>

#include "platform/printer_interface.h"
#include "platform/text.h"
#include "ppd_keywords.h"
#include "printer_access/printer_interface_module.h"
#include "shared/job_settings.h"
#include "shared/registration_files.h"
#include "tool_support/json_text.h"
#include "tool_support/tool_error.h"

namespace qdcups {
namespace {

using qd5293::CommandError;
using qd5293::FieldText;

// The DWORD form of -1. It is larger than any real count and not zero, so it must be ruled out
// before an answer is compared, converted or taken as yes.
constexpr DWORD kNotAnswered = 0xFFFFFFFFu;
constexpr DWORD kStampEntries = 20;
// More items than any answer may hold: a list of the EPD file has far fewer.
constexpr DWORD kMostItems = 4096;

class Capabilities {
 public:
  Capabilities(HANDLE printer, const std::string& description)
      : module_(printer, description),
        ask_(module_.Entry<PFN_DrvDeviceCapabilities>("DrvDeviceCapabilities")),
        printer_(printer),
        description_(description) {}

  // Without an output buffer the interface returns just its number: the count of a list, or the
  // value itself for a capability such as DC_COPIES.
  DWORD Value(WORD index) const { return ask_(printer_, nullptr, index, nullptr, nullptr); }

  // The items an index writes, itemBytes each.
  std::vector<BYTE> Items(WORD index, size_t itemBytes, DWORD* count) const {
    *count = Value(index);
    // A capability that is not answered becomes an empty list. This has to come before the limit,
    // which the raw value would exceed.
    if (*count == kNotAnswered) *count = 0;
    if (*count > kMostItems) {
      throw CommandError(description_ + ": the printer interface answers " +
                         std::to_string(*count) + " items for capability " + std::to_string(index));
    }
    // The spare item keeps the buffer from being empty: for a count of 0, data() could be null,
    // which would turn the next call into another request for the count. Three paper codes of 2
    // bytes get 8 bytes.
    std::vector<BYTE> buffer((*count + 1) * itemBytes);
    ask_(printer_, nullptr, index, buffer.data(), nullptr);
    return buffer;
  }

  std::vector<int> Codes(WORD index) const {
    DWORD count = 0;
    std::vector<BYTE> buffer = Items(index, sizeof(WORD), &count);
    std::vector<int> codes(count);
    for (DWORD i = 0; i < count; ++i) {
      WORD code = 0;
      std::memcpy(&code, buffer.data() + i * sizeof code, sizeof code);
      // The codes are read as signed 16-bit values, as dmPaperSize holds them: 0x0100 stays 256,
      // while 0xFFFF becomes -1 rather than 65535.
      codes[i] = static_cast<SHORT>(code);
    }
    return codes;
  }

  std::vector<std::string> Names(WORD index, size_t units) const {
    DWORD count = 0;
    std::vector<BYTE> buffer = Items(index, units * sizeof(WCHAR), &count);
    std::vector<std::string> names(count);
    std::vector<WCHAR> slot(units);
    for (DWORD i = 0; i < count; ++i) {
      // Names lie in slots of fixed width, whatever their length. With 64 units of 2 bytes, name 2
      // starts at byte 256. A name may fill its slot without a closing zero, so the slot's size is
      // passed along.
      std::memcpy(slot.data(), buffer.data() + i * units * sizeof(WCHAR), units * sizeof(WCHAR));
      names[i] = FieldText(slot.data(), units);
    }
    return names;
  }

  // DC_MINEXTENT and DC_MAXEXTENT write one pair.
  std::pair<LONG, LONG> Extent(WORD index) const {
    LONG pair[2] = {0, 0};
    // An unanswered extent gives zeros, which the range check in ReadDeviceProfile turns into no
    // custom size.
    if (Value(index) == kNotAnswered) return {0, 0};
    ask_(printer_, nullptr, index, pair, nullptr);
    return {pair[0], pair[1]};
  }

 private:
  qd5293::PrinterInterfaceModule module_;
  PFN_DrvDeviceCapabilities ask_;
  HANDLE printer_;
  std::string description_;
};

std::vector<Choice> ListChoices(const ListItem* head, bool (*keep)(LONG value)) {
  std::vector<Choice> choices;
  for (const ListItem* item = head; item != nullptr; item = item->next) {
    // A null keep takes the whole list; the order of the list is kept either way.
    if (keep != nullptr && !keep(item->Value)) continue;
    Choice c;
    c.code = item->Value;
    c.label = FieldText(item->Label, std::size(item->Label));
    choices.push_back(c);
  }
  return choices;
}

// A template because a vector of PaperChoice cannot be passed as a vector of Choice.
template <typename C>
void AssignKeywords(std::vector<C>* choices) {
  std::vector<std::string> keywords;
  std::vector<int> codes;
  for (const C& c : *choices) {
    // A keyword already set, such as a standard paper's, goes before one made from the label.
    // Keywords and codes must stay in step, since the results are written back by index.
    keywords.push_back(c.keyword.empty() ? KeywordFromLabel(c.label) : c.keyword);
    codes.push_back(c.code);
  }
  MakeKeywordsUnique(&keywords, codes);
  for (size_t i = 0; i < choices->size(); ++i) (*choices)[i].keyword = keywords[i];
}

std::vector<StampInfo> StampTable(HANDLE printer, const EpdInfo* model) {
  // The read is given no length, so the table has its full size beforehand.
  std::vector<StampInfo> table(kStampEntries);
  const WCHAR* file = EpdModuleFileName(model, EpdModule::RegistStampModule);
  if (file == nullptr || file[0] == 0 ||
      !ReadWatermarkData(printer, file, table.data(), STAMP_READ_ALL)) {
    // A failed read may have filled some entries, so the table is dropped whole: callers see
    // either every entry or none.
    table.clear();
  }
  return table;
}

std::vector<Choice> StampChoices(const std::vector<StampInfo>& table) {
  std::vector<Choice> stamps;
  for (DWORD i = 0; i < table.size(); ++i) {
    const StampInfo& s = table[i];
    // Unused entries are skipped, but the code stays the index in the table: with entries 0, 1 and
    // 10 in use, the codes are 0, 1 and 10.
    if (s.Text[0] == 0) continue;
    Choice c;
    c.code = static_cast<int>(i);
    c.label = FieldText(s.Text, std::size(s.Text));
    stamps.push_back(c);
  }
  return stamps;
}

}  // namespace

// Null for an unlisted code, and for kCustomPaper too, which ReadDeviceProfile keeps out of
// papers. The pointer leads into the vector and holds only while that is unchanged.
const PaperChoice* DeviceProfile::FindPaper(int code) const {
  for (const PaperChoice& p : papers) {
    if (p.code == code) return &p;
  }
  return nullptr;
}

const PaperChoice* DeviceProfile::FindPaperKeyword(const std::string& keyword) const {
  for (const PaperChoice& p : papers) {
    if (p.keyword == keyword) return &p;
  }
  return nullptr;
}

DeviceProfile ReadDeviceProfile(HANDLE printer, const EpdInfo* model,
                                const std::string& description) {
  Capabilities caps(printer, description);
  DeviceProfile profile;
  profile.deviceName = FieldText(model->DeviceName, EPD_DEVICE_NAME_UNITS);

  // Paper codes and names come as two lists of the same items; each size is the EPD file's
  // physical paper of its code, which the driver's page geometry is made from. A code without
  // one cannot be printed (the driver refuses it) and is not offered.
  const std::vector<int> paperCodes = caps.Codes(DC_PAPERS);
  const std::vector<std::string> paperNames = caps.Names(DC_PAPERNAMES, CCHPAPERNAME);
  // Codes and names are paired by index alone, so with unequal lengths a label could go to the
  // wrong paper or be read past the end.
  if (paperNames.size() != paperCodes.size()) {
    throw CommandError(description + ": the printer interface names " +
                       std::to_string(paperNames.size()) + " papers but lists " +
                       std::to_string(paperCodes.size()));
  }
  bool custom = false;
  for (size_t i = 0; i < paperCodes.size(); ++i) {
    if (paperCodes[i] == kCustomPaper) {
      custom = true;
      continue;
    }
    const PhysicalPaper* physical = GetPaperInfo(model, paperCodes[i]);
    if (physical == nullptr || physical->Width <= 0 || physical->Length <= 0) continue;
    PaperChoice p;
    p.code = paperCodes[i];
    p.label = paperNames[i];
    p.width = physical->Width;
    p.length = physical->Length;
    // Set from the size before the labels are considered; where it is empty, AssignKeywords makes
    // one from the label.
    p.keyword = StandardPaperKeyword(p.width, p.length);
    profile.papers.push_back(p);
  }
  AssignKeywords(&profile.papers);
  if (custom) {
    // The extents are in tenths of a millimetre, as dmPaperWidth and dmPaperLength.
    auto [minWidth, minLength] = caps.Extent(DC_MINEXTENT);
    auto [maxWidth, maxLength] = caps.Extent(DC_MAXEXTENT);
    // All four limits must make sense together; otherwise customSize keeps its zeros and offered()
    // is false.
    if (minWidth > 0 && minLength > 0 && maxWidth >= minWidth && maxLength >= minLength) {
      profile.customSize = {static_cast<int>(minWidth), static_cast<int>(maxWidth),
                            static_cast<int>(minLength), static_cast<int>(maxLength)};
    }
  }

  const std::vector<int> binCodes = caps.Codes(DC_BINS);
  const std::vector<std::string> binNames = caps.Names(DC_BINNAMES, CCHBINNAME);
  if (binNames.size() != binCodes.size()) {
    throw CommandError(description + ": the printer interface names " +
                       std::to_string(binNames.size()) + " paper sources but lists " +
                       std::to_string(binCodes.size()));
  }
  for (size_t i = 0; i < binCodes.size(); ++i) {
    profile.sources.push_back({binCodes[i], binNames[i], {}});
  }
  AssignKeywords(&profile.sources);

  profile.media = ListChoices(model->PaperMediaList, nullptr);
  AssignKeywords(&profile.media);
  // Base colour 5 is monochrome, chosen through the colour model instead.
  profile.colourPresets =
      ListChoices(model->BaseColorList, [](LONG value) { return value >= 1 && value <= 4; });
  AssignKeywords(&profile.colourPresets);
  profile.stampTable = StampTable(printer, model);
  profile.stamps = StampChoices(profile.stampTable);
  AssignKeywords(&profile.stamps);

  // Compared with 1 exactly, as an unanswered capability is not zero and would pass a plain truth
  // test.
  profile.duplex = caps.Value(DC_DUPLEX) == 1;
  const DWORD copies = caps.Value(DC_COPIES);
  // No answer and 0 both become 1, for which MakesCopies is false. Converted directly, the
  // unanswered value would become -1.
  profile.maxCopies = copies == kNotAnswered || copies < 1 ? 1 : static_cast<int>(copies);
  SetDefaultDEVMODE(&profile.defaults, model, TRUE);
  return profile;
}

}  // namespace qdcups
