/*
 * Maps known error codes to short phrases for messages. A code without a phrase keeps its number,
 * so 1234 gives "error 1234" and nothing is lost to the user.
 */
#include "last_error_text.h"

namespace qd5293 {

std::string LastErrorText(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return "no such file";
    case ERROR_PATH_NOT_FOUND: return "no such directory";
    case ERROR_ACCESS_DENIED: return "access denied (or not a regular file)";
    case ERROR_NOT_ENOUGH_MEMORY: return "out of memory";
    case ERROR_INVALID_PARAMETER: return "invalid argument";
    case ERROR_INSUFFICIENT_BUFFER: return "buffer too small";
    case ERROR_INVALID_PRINTER_NAME: return "no such printer";
    default: return "error " + std::to_string(error);
  }
}

}  // namespace qd5293
