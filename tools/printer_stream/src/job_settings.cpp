/*
 * Applies the start commands of a print job, one at a time, to a JobSettings and writes the
 * collected settings as JSON. ApplySettingCommand chooses by command id, reads fields at fixed
 * byte positions and leaves some layouts to helpers; a refused value comes back as false with a
 * stream offset and a message. Digits are converted without a check, so the bytes must already
 * have the command's form. The "sent" and "set" flags let the JSON tell a colour table or balance
 * that was not given from one that was.
 */
#include "printer_stream/job_settings.h"

#include "printer_stream/latin1_text.h"

namespace printer_stream {
namespace {

bool Flag(const uint8_t* bytes, size_t position) { return bytes[position] == '1'; }
int Digit(const uint8_t* bytes, size_t position) { return bytes[position] - '0'; }

bool Fail(StreamError& error, size_t offset, std::string message) {
  error.offset = offset;
  error.message = std::move(message);
  return false;
}

// A message field: its text when the command's switch is on, else it must be blank.
bool ReadMessage(const CommandTemplate& t, const uint8_t* bytes, size_t offset, size_t count,
                 bool on, std::string& text, StreamError& error) {
  // Trailing blanks are padding and are cut; blanks before or inside the text stay. A field of
  // nothing but blanks ends with `used` at 0.
  size_t used = count;
  while (used > 0 && bytes[4 + used - 1] == ' ') --used;
  if (!on && used > 0) {
    return Fail(
        error, offset + 4,
        std::string("the ") + t.name + " command is off (position 2 is \"0\") but carries text");
  }
  text = Latin1ToUtf8(bytes + 4, used);
  return true;
}

bool ReadImageSize(const uint8_t* bytes, size_t offset, JobSettings& s, StreamError& error) {
  s.pagesPerSheet = bytes[2] == '0' ? 1 : bytes[2] == '1' ? 2 : 4;
  int width = DigitsValue(bytes + 4, 5);
  int length = DigitsValue(bytes + 10, 5);
  if (width == 0 || width % 32 != 0) {
    return Fail(
        error, offset + 4,
        "image width " + std::to_string(width) + " is not a positive multiple of 32 pixels");
  }
  if (length == 0 || length % 8 != 0) {
    return Fail(
        error, offset + 10,
        "image length " + std::to_string(length) + " is not a positive multiple of 8 lines");
  }
  if (width > kMaxImagePixels || length > kMaxImagePixels) {
    return Fail(error, offset + 4,
                "image size " + std::to_string(width) + " x " + std::to_string(length) +
                    " exceeds the largest image (" + std::to_string(kMaxImagePixels) +
                    " pixels a side)");
  }
  // Stored only after both numbers have passed, so a refused size leaves the earlier width and
  // length in place; pages per sheet has already changed by then.
  s.imageWidth = width;
  s.imageLength = length;
  return true;
}

bool ReadColourBalance(const uint8_t* bytes, size_t offset, JobSettings& s, StreamError& error) {
  // The digit indexes the two balance arrays directly, so it has to be 0 to 3, in the order of
  // kBalance in SettingsJson.
  int channel = Digit(bytes, 2);
  int value = DigitsValue(bytes + 3, 2);
  if (value > 21) {
    return Fail(error, offset + 3,
                "colour balance value " + std::to_string(value) +
                    " is outside 01 to 21 (00 leaves the balance unchanged)");
  }
  // Codes 01 to 21 are centred on 11: 01 gives -10, 11 gives 0 and 21 gives +10. 00 marks the
  // channel as not set, even if an earlier command had set it.
  s.balanceSet[channel] = value != 0;
  s.balance[channel] = value == 0 ? 0 : value - 11;
  return true;
}

bool ReadColourLevel(const uint8_t* bytes, size_t offset, JobSettings& s, StreamError& error) {
  s.colourLevel = Flag(bytes, 2);
  for (size_t i = 0; i < 4; ++i) {
    // The four levels stand at positions 4, 8, 12 and 16, three digits each with one byte between
    // them. Levels before a refused one have already been stored.
    int level = DigitsValue(bytes + 4 + 4 * i, 3);
    if (level > 255) {
      return Fail(error, offset + 4 + 4 * i,
                  "colour level " + std::to_string(level) + " is above 255");
    }
    s.colourLevels[i] = level;
  }
  return true;
}

}  // namespace

// Builds the number from the left, so "012" goes 0, 1, 12. Nothing checks for digits or overflow;
// up to nine digits fit a 32-bit int, and a count of 0 gives 0.
int DigitsValue(const uint8_t* bytes, size_t count) {
  int value = 0;
  for (size_t i = 0; i < count; ++i) value = value * 10 + (bytes[i] - '0');
  return value;
}

// `b` points at the command's first byte, while `offset` serves the error reports alone. A
// repeated command overwrites what the earlier one stored. A false return can leave `s` partly
// changed, as the switch of a message command is stored before its text is checked.
bool ApplySettingCommand(const CommandTemplate& t, const uint8_t* b, size_t offset, JobSettings& s,
                         StreamError& error) {
  switch (t.id) {
    case CommandId::PrinterId: return true;
    case CommandId::TonerSave: s.tonerSave = Flag(b, 2); return true;
    case CommandId::WakeUp: s.wakeUp = Flag(b, 2); return true;
    case CommandId::Copies: s.copies = DigitsValue(b + 2, 3); return true;
    case CommandId::WhitePaper: s.whitePaper = Flag(b, 2); return true;
    // A null paper is no error here, unlike a null print mode; SettingsJson writes it as null.
    case CommandId::PaperSize: s.paper = FindPaperCode(b[2]); return true;
    case CommandId::PaperChange:
      s.paperChange = Flag(b, 2);
      return ReadMessage(t, b, offset, 4, s.paperChange, s.paperChangeMessage, error);
    case CommandId::UserInformation:
      s.userInformation = Flag(b, 2);
      return ReadMessage(t, b, offset, 16, s.userInformation, s.userInformationMessage, error);
    case CommandId::PaperSource: s.sourceTray = Digit(b, 2); return true;
    case CommandId::Orientation: s.landscape = Flag(b, 2); return true;
    case CommandId::Media: s.media = Digit(b, 2); return true;
    case CommandId::PrintMode:
      // Stored before the check, so an unknown mode also wipes one set earlier.
      s.printMode = FindPrintMode(b + 2);
      if (s.printMode == nullptr) {
        return Fail(error, offset + 2,
                    "print mode \"" + std::string(reinterpret_cast<const char*>(b + 2), 3) +
                        "\" is none of 110, 011, 120, 021, 140, 042, 201, 202");
      }
      return true;
    case CommandId::ImageSize: return ReadImageSize(b, offset, s, error);
    case CommandId::Binding:
      s.bindingEdge = Digit(b, 2);
      s.bindingMargin = DigitsValue(b + 4, 3);
      return true;
    case CommandId::LayoutOrder: s.layoutOrder = Digit(b, 2); return true;
    case CommandId::TagPaper:
      s.tagPaper = Digit(b, 2);
      s.tagPaperSourceTray = Digit(b, 4);
      return true;
    case CommandId::Duplex:
      s.duplexSent = true;
      s.duplex = Flag(b, 2);
      return true;
    case CommandId::ColourBalance: return ReadColourBalance(b, offset, s, error);
    case CommandId::ColourTable:
      s.colourTableSent = true;
      s.colourTable = Digit(b, 2);
      return true;
    case CommandId::CommandJ: s.commandJ = Flag(b, 2); return true;
    // Here and for smoothing the switch is inverted: '1' turns the feature off.
    case CommandId::BlackGeneration: s.blackGeneration = !Flag(b, 2); return true;
    case CommandId::Smoothing: s.smoothing = !Flag(b, 2); return true;
    case CommandId::Fine: s.fine = Flag(b, 2); return true;
    case CommandId::ColourLevel: return ReadColourLevel(b, offset, s, error);
    default:
      return Fail(error, offset, std::string("the ") + t.name + " command is no start command");
  }
}

// The keys come out in the order of the assignments below, because ordered_json keeps insertion
// order.
nlohmann::ordered_json SettingsJson(const JobSettings& s) {
  using nlohmann::ordered_json;
  static constexpr const char* kMedia[] = {"other",        "plain paper", "thick paper",
                                           "transparency", "labels",      "envelope"};
  static constexpr const char* kColourTables[] = {"normal", "graphics", "standard", "photo"};
  static constexpr const char* kBalance[] = {"yellow", "magenta", "cyan", "gamma"};
  ordered_json j;
  j["copies"] = s.copies;
  if (s.paper != nullptr) {
    j["paper"] = {{"code", s.paper->code}, {"name", s.paper->name}};
  } else {
    j["paper"] = nullptr;
  }
  j["source_tray"] = s.sourceTray;
  j["orientation"] = s.landscape ? "landscape" : "portrait";
  // The code is an unchecked index, so media must be 0 to 5 here; likewise colourTable below must
  // be 0 to 3 once it was sent.
  j["media"] = {{"code", s.media}, {"name", kMedia[s.media]}};
  if (s.printMode != nullptr) {
    j["print_mode"] = {
        {"code", s.printMode->code},
        {"description", s.printMode->description},
        {"driver_modes", s.printMode->driverModes},
        {"resolution", s.printMode->resolution},
        {"colour_blocks", s.printMode->colour
                              ? ordered_json(GeometryOf(s.printMode->colourFormat).name)
                              : ordered_json(nullptr)},
        {"black_text_plane", s.printMode->blackTextPlane}};
  } else {
    j["print_mode"] = nullptr;
  }
  j["image_size"] = {{"width", s.imageWidth}, {"length", s.imageLength}};
  j["pages_per_sheet"] = s.pagesPerSheet;
  j["layout_order"] = s.layoutOrder;
  j["binding"] = {{"edge", s.bindingEdge}, {"margin", s.bindingMargin}};
  j["duplex"] = s.duplex;
  j["toner_save"] = s.tonerSave;
  j["wake_up"] = s.wakeUp;
  j["white_paper"] = s.whitePaper;
  j["paper_change"] = {{"on", s.paperChange}, {"message", s.paperChangeMessage}};
  j["user_information"] = {{"on", s.userInformation}, {"message", s.userInformationMessage}};
  j["tag_paper"] = {{"kind", s.tagPaper}, {"source_tray", s.tagPaperSourceTray}};
  ordered_json balance;
  for (size_t i = 0; i < 4; ++i) {
    balance[kBalance[i]] = s.balanceSet[i] ? ordered_json(s.balance[i]) : ordered_json(nullptr);
  }
  j["colour_balance"] = balance;
  j["colour_mode"] =
      s.colourTableSent ? ordered_json(kColourTables[s.colourTable]) : ordered_json(nullptr);
  j["command_j"] = s.commandJ;
  j["black_generation"] = s.blackGeneration;
  j["smoothing"] = s.smoothing;
  j["fine"] = s.fine;
  j["colour_level"] = {{"on", s.colourLevel}, {"levels", s.colourLevels}};
  return j;
}

}  // namespace printer_stream
