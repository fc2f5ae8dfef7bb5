/*
 * Records a message unless error is null, and returns false so callers can fail in one statement.
 */
#include "document_input/input_error.h"

namespace docinput {

bool Fail(InputError* error, std::string message) {
  if (error) error->message = std::move(message);
  return false;
}

}  // namespace docinput
