/*
 * Checks that the start commands of a job arrive in the fixed order of kOrder. `next_` is the
 * index of the first step not yet passed: Take moves it behind the step that matches, skipping
 * optional steps but never a required one. When nothing matches, Unexpected words the error from
 * what Expected lists, and `next_` stays put.
 */
#include "printer_stream/setup_sequence.h"

#include <iterator>

namespace printer_stream {
namespace {

struct Step {
  CommandId id;
  int channel;  // the colour-balance channel, else -1
  bool optional;
};

// The duplex command goes out only for duplex printing at the start of a job, and the
// colour-mode command not for every colour setting.
constexpr Step kOrder[] = {
    {CommandId::PrinterId, -1, false},    {CommandId::TonerSave, -1, false},
    {CommandId::WakeUp, -1, false},       {CommandId::Copies, -1, false},
    {CommandId::WhitePaper, -1, false},   {CommandId::PaperSize, -1, false},
    {CommandId::PaperChange, -1, false},  {CommandId::UserInformation, -1, false},
    {CommandId::PaperSource, -1, false},  {CommandId::Orientation, -1, false},
    {CommandId::Media, -1, false},        {CommandId::PrintMode, -1, false},
    {CommandId::ImageSize, -1, false},    {CommandId::Binding, -1, false},
    {CommandId::LayoutOrder, -1, false},  {CommandId::TagPaper, -1, false},
    {CommandId::Duplex, -1, true},        {CommandId::ColourBalance, 0, false},
    {CommandId::ColourBalance, 1, false}, {CommandId::ColourBalance, 2, false},
    {CommandId::ColourBalance, 3, false}, {CommandId::ColourTable, -1, true},
    {CommandId::CommandJ, -1, false},     {CommandId::BlackGeneration, -1, false},
    {CommandId::Smoothing, -1, false},    {CommandId::Fine, -1, false},
    {CommandId::ColourLevel, -1, false},
};
constexpr size_t kSteps = std::size(kOrder);

std::string StepText(const Step& s) {
  std::string text = std::string("the ") + TemplateOf(s.id).name + " command ";
  if (s.channel >= 0) {
    text += "\\eH" + std::to_string(s.channel) + "00";
  } else {
    text += TemplateText(s.id);
  }
  return text;
}

// The colour-balance command fills four steps that differ only in channel, read from the digit in
// the third byte: '2' - '0' fits channel 2 alone.
bool Matches(const Step& s, const CommandTemplate& t, const uint8_t* bytes) {
  return s.id == t.id && (s.channel < 0 || bytes[2] - '0' == s.channel);
}

}  // namespace

bool SetupSequence::IsStartCommand(CommandId id) {
  for (const Step& s : kOrder) {
    if (s.id == id) return true;
  }
  return false;
}

// The last step is required, so the sequence cannot become complete by skipping.
bool SetupSequence::complete() const { return next_ == kSteps; }

// Names each optional step that may come next and the first required one, where it stops: after
// TagPaper, the duplex command or colour balance \eH000.
std::string SetupSequence::Expected() const {
  std::string text;
  for (size_t i = next_; i < kSteps; ++i) {
    if (!text.empty()) text += " or ";
    text += StepText(kOrder[i]);
    if (!kOrder[i].optional) break;
  }
  return text.empty() ? "no further start command" : text;
}

StreamError SetupSequence::Unexpected(const CommandTemplate& t, const uint8_t* bytes,
                                      size_t offset) const {
  std::string found = t.id == CommandId::ColourBalance
                          ? "\\eH" + std::string(1, static_cast<char>(bytes[2])) + "00"
                          : std::string(TemplateText(t.id));
  return {offset, "expected " + Expected() + " (start command " + std::to_string(next_ + 1) +
                      " of the job set-up), found the " + t.name + " command " + found};
}

// With `next_` at the optional ColourTable, CommandJ fails to match there, matches one step on,
// and `next_` ends up behind it.
bool SetupSequence::Take(const CommandTemplate& t, const uint8_t* bytes, size_t offset,
                         StreamError& error) {
  for (size_t i = next_; i < kSteps; ++i) {
    if (Matches(kOrder[i], t, bytes)) {
      next_ = i + 1;
      return true;
    }
    if (!kOrder[i].optional) break;
  }
  error = Unexpected(t, bytes, offset);
  return false;
}

}  // namespace printer_stream
