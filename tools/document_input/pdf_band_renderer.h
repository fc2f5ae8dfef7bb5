// Rasterizing a recorded PDF page (a MuPDF display list) into a bitmap band by band, the
// bands shared out among worker contexts on their own threads.
#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

#include <string>
#include <vector>

#include "document_input/bitmap.h"
#include "document_input/document.h"
#include "picture_decoding.h"

namespace docinput {

// `contexts[0]` works on the calling thread, each further context on a thread of its own;
// all are clones of one context with locks. Renders `list` through `ctm` onto white.
// Grey bitmaps are rendered in RGB (into `scratch`, one buffer per context, kept by the
// caller from page to page) and converted, which is faster than MuPDF drawing in grey.
// `rendered` (may be empty) is told each time the bands from the top that are done grow.
// With `flattenGroups` the groups that change nothing are drawn straight onto the bands
// (for lists without blending); the page's decoded pictures (may be null) are drawn as
// RenderStrip draws them. On failure `failure` holds MuPDF's message.
bool RenderBands(const std::vector<fz_context*>& contexts,
                 std::vector<std::vector<uint8_t>>* scratch, fz_display_list* list, fz_matrix ctm,
                 bool flattenGroups, const DecodedPictures* pictures, Bitmap* bitmap,
                 const Document::RowsRendered& rendered, std::string* failure);

// Rows of room a strip's buffer needs above and below its rows for RenderStrip in `format`.
int32_t StripMargin(PixelFormat format);

// Rows [top, top + rows) of a page of width × height pixels, drawn through `ctm` onto white
// into `pixels` (`format`, rows `stride` apart): drawn in RGB with the rows around it that
// bands overlap by, and cut, so that strips meet without seams as bands do. Colour strips
// are drawn where they lie, their margins (StripMargin rows above and below) in the caller's
// buffer; grey ones into `scratch` and converted. The page's decoded pictures are drawn
// from their pixels (NewPageFilter).
bool RenderStrip(fz_context* ctx, std::vector<uint8_t>* scratch, fz_display_list* list,
                 fz_matrix ctm, bool flattenGroups, const DecodedPictures* pictures, int32_t width,
                 int32_t height, int32_t top, int32_t rows, PixelFormat format, uint8_t* pixels,
                 ptrdiff_t stride, std::string* failure);

}  // namespace docinput
