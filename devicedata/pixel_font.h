// A 5 × 7 pixel font for the text of the sample pictures: letters, digits and a little
// punctuation.
#pragma once

// The glyph of c as 35 characters, 7 rows of 5 from the top left, '#' for ink; null when the
// font has no glyph for c.
const char* GlyphOf(char c);
