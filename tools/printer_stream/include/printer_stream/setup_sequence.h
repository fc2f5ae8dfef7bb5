// The order of the start commands that open a job and, after a change of settings, a page:
// the printer identification, the page and job set-up, then the colour set-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "printer_stream/command_templates.h"
#include "printer_stream/stream_error.h"

namespace printer_stream {

class SetupSequence {
 public:
  // Whether the command belongs to the start commands.
  static bool IsStartCommand(CommandId id);

  // Starts a sequence; the printer identification has been read.
  void Begin() { next_ = 1; }
  void Reset() { next_ = 0; }
  bool active() const { return next_ != 0; }
  bool complete() const;
  // Takes the next start command of an active sequence; fails when the order expects another.
  bool Take(const CommandTemplate& command, const uint8_t* bytes, size_t offset,
            StreamError& error);
  // The commands the order allows next, for messages.
  std::string Expected() const;
  // The error for a command that comes where the order expects another.
  StreamError Unexpected(const CommandTemplate& command, const uint8_t* bytes, size_t offset) const;

 private:
  size_t next_ = 0;
};

}  // namespace printer_stream
