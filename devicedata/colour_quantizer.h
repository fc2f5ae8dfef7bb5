// Turns a 24-bit sample picture into a 256-colour one: a palette by median cut (boxes of the
// picture's colours split at the median of their widest channel until there are 256), each
// colour the mean of its box, then every pixel mapped to the nearest palette colour with
// Floyd–Steinberg error diffusion. A picture of 256 colours or fewer keeps its colours exactly.
#pragma once

#include "bmp_file.h"
#include "sample_canvas.h"

IndexedPicture QuantizeTo256(const Canvas& picture);
