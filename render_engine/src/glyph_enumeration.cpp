// The glyph positions of a string: all at once when the string object carries them,
// otherwise from the graphics engine in batches.
#include "text_out.h"

void BeginGlyphRender(STROBJ* string) {
  if (string->pgp == nullptr) STROBJ_vEnumStart(string);
}

ULONG QueryGlyphPosition(STROBJ* string, GLYPHPOS** positions, ULONG* count) {
  if (string->pgp != nullptr) {
    *positions = string->pgp;
    *count = string->cGlyphs;
    return 0;
  }
  *positions = nullptr;
  *count = 0;
  BOOL more = STROBJ_bEnum(string, count, positions);
  if (*positions == nullptr) *count = 0;
  return more ? 1 : 0;
}
