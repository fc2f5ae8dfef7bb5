// Transparency groups that change nothing, drawn straight onto the page. A group composited
// normally at full opacity gives what its contents drawn one by one give, yet MuPDF draws it
// into a band-sized buffer of its own, clears it and paints it back; Cairo wraps every page
// in such a group. MuPDF draws every group isolated, so the contents of a group that blends
// in another mode see only what the groups around it hold: a page with such a group keeps
// all of its groups.
#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

#include "picture_decoding.h"

namespace docinput {

// True when some group of the list blends in a mode other than normal (and when the list
// cannot be read through).
bool ListHasBlending(fz_context* ctx, fz_display_list* list);

// A device that passes everything on to `target` except the begin and end of groups that
// change nothing: normal, opaque, without knockout, in RGB or no colour space of their own,
// and outside soft masks and tiles. For lists without blending. Keeps a reference to the
// target. Throws as MuPDF does.
fz_device* NewGroupFlattener(fz_context* context, fz_device* target);

// The same with the flattening of groups chosen (`flattenGroups`, for lists without
// blending), and, with `pictures`, the pictures filled from their decoded pixels, those
// drawn at least at their own size (and not asking for /Interpolate) by their nearest
// pixels.
fz_device* NewPageFilter(fz_context* context, fz_device* target, bool flattenGroups,
                         const DecodedPictures* pictures);

}  // namespace docinput
