// What went wrong while reading, placing or rendering a document: one line that names the
// file (or the option) and the fault, ready to be shown to the user.
#pragma once

#include <string>

namespace docinput {

struct InputError {
  std::string message;
};

// Sets error->message when there is an error record; returns false for the caller to pass on.
bool Fail(InputError* error, std::string message);

}  // namespace docinput
