// Files a user names for a program's output (`-o FILE`). What is there decides how the output
// gets in:
// - a regular file, or nothing yet, is replaced atomically: the output goes to a temporary
//   file beside it, which is renamed over it when complete, so no reader ever sees half;
// - a FIFO, a device (a printer port such as /dev/usb/lp0, /dev/null) or anything else that
//   is not a regular file is written straight into: replacing it would leave its reader or
//   device with nothing;
// - a symbolic link is followed to what it names, which then gets the output as above; the
//   link stays.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

struct OutputFile {
  std::string path;  // where the output goes: the named path with its links followed
  bool replace;      // written beside path and renamed over it; else written straight in
};

// Where output named by path goes. False with a message naming the path when its links do
// not end (a loop) or cannot be read.
QD_PLATFORM_API bool ResolveOutputFile(const std::string& path, OutputFile* file,
                                       std::string* error);

// Writes bytes as the output named by path, as above. False with a message naming the file.
QD_PLATFORM_API bool WriteOutputFile(const std::string& path, const void* data, size_t bytes,
                                     std::string* error);

}  // namespace platform
