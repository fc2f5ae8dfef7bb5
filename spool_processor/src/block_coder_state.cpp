#include "block_coders.h"

BlockCoderState& BlockCoderCaches() {
  static BlockCoderState state{};
  return state;
}
