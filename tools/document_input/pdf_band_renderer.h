// Rasterizing a recorded PDF page (a MuPDF display list) into a bitmap band by band, the
// bands shared out among worker contexts on their own threads.
#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

#include <string>
#include <vector>

#include "document_input/bitmap.h"

namespace docinput {

// Rows of one band: small enough to share a page out among threads, large enough that
// walking the display list once per band costs little.
constexpr int32_t kBandRows = 256;

// `contexts[0]` works on the calling thread, each further context on a thread of its own;
// all are clones of one context with locks. Renders `list` through `ctm` onto white.
// Grey bitmaps are rendered in RGB and converted, which MuPDF does faster than drawing in
// grey itself. On failure `failure` holds MuPDF's message.
bool RenderBands(const std::vector<fz_context*>& contexts, fz_display_list* list, fz_matrix ctm,
                 Bitmap* bitmap, std::string* failure);

}  // namespace docinput
